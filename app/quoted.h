// How an error line shows a word the user gave (an argument, a script token, a path).
#pragma once
#include <string>
#include <string_view>

// The token between single quotes, at most its first 60 bytes with "..." when it goes on, and every
// byte that is not printable ASCII as \xHH, so a line of junk cannot flood the terminal, break the
// line or act on the terminal. The backslash and the quote are shown as \x5c and \x27 too, so the
// text "\x01" never reads like the byte 0x01 and a quote inside never seems to end the token.
std::string Quoted(std::string_view token);
