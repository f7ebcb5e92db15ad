// Windows hands a program its command line as one string; the C runtime's rules split it into
// words. Pure text work, tested on any platform; the Win32 platform feeds it GetCommandLineW.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// The words after the program's name, the name taken as Windows takes it and the words split as
// Microsoft's C runtime splits them for main:
// - a program's name that starts with a quote ends at the next quote, and the first word may follow
//   right after it (a launcher's "orvanta.exe"--version); CommandLineToArgvW and msvcrt agree;
// - any other name ends at the first blank or tab outside quotes, a quote opening or closing a
//   quoted part that keeps its blanks (C:\"Program Files"\Orvanta\orvanta.exe);
// - backslashes mean nothing in the name: it is a path;
// - elsewhere blanks and tabs outside quotes separate words, and quotes are not part of a word;
// - 2n backslashes before a quote give n backslashes and the quote opens or closes a quoted part;
//   2n + 1 backslashes before a quote give n backslashes and a quote;
// - backslashes before anything else are themselves;
// - inside a quoted part, two quotes give one quote and the part goes on.
std::vector<std::wstring> CommandWords(std::wstring_view line);
