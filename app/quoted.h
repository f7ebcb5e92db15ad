// How an error line shows a word the user gave (an argument, a script token, a path).
#pragma once
#include <string>
#include <string_view>

// The token between single quotes as the user typed it: at most its first 60 bytes (never half a
// character), with "..." when it goes on. Letters in UTF-8 stay letters (a name like "ünï" reads
// so) and a Windows path keeps its backslashes; only what could break the line or act on the
// terminal is shown as \xHH, byte by byte: control characters (C0, DEL and C1) and bytes that are
// not UTF-8.
std::string Quoted(std::string_view token);
