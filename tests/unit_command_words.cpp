// The Windows command line split into words as the C runtime splits it for main: a table of
// command lines and the words after the program's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/platform/win32/command_words.h"

namespace {

struct Case {
  const wchar_t* line;
  std::vector<std::wstring> words;
};

const Case kCases[] = {
    {L"orvanta.exe", {}},
    {L"orvanta.exe   ", {}},
    {L"orvanta.exe --version", {L"--version"}},
    {L"orvanta.exe\t--record  game.txt ", {L"--record", L"game.txt"}},
    // The program's name may hold blanks inside quotes, and its backslashes are only backslashes.
    {L"\"C:\\Program Files\\Orvanta\\orvanta.exe\" --help", {L"--help"}},
    {L"C:\\games\\\"orvanta.exe\\\" x", {L"x"}},
    // A launcher's line: a quoted name ends at its closing quote, even with a word right after it;
    // an unquoted name keeps the blanks its quotes hold; a quote left open takes the whole line.
    {L"\"orvanta.exe\"--version", {L"--version"}},
    {L"\"C:\\Program Files\\Orvanta\\orvanta.exe\"--record \"a b.rec\"", {L"--record", L"a b.rec"}},
    {L"C:\\\"Program Files\"\\Orvanta\\orvanta.exe --version", {L"--version"}},
    {L"C:\\\"Program Files\"\\\"Orvanta 2\"\\orvanta.exe\t--help x", {L"--help", L"x"}},
    {L"\"orvanta.exe --version", {}},
    {L"C:\\\"Program Files\\orvanta.exe --version", {}},
    // A quoted word keeps its blanks; quotes may open and close inside a word.
    {L"o --record \"C:\\My Games\\a game.txt\"", {L"--record", L"C:\\My Games\\a game.txt"}},
    {L"o a\"b c\"d", {L"ab cd"}},
    {L"o \"\"", {L""}},
    {L"o \"\" \"\"", {L"", L""}},
    // Backslashes count only before a quote: 2n give n and a quote that opens or closes, 2n + 1
    // give n and a quote that is part of the word.
    {L"o a\\b c:\\d\\", {L"a\\b", L"c:\\d\\"}},
    {L"o \"c:\\d\\\\\" e", {L"c:\\d\\", L"e"}},
    {L"o a\\\"b", {L"a\"b"}},
    {L"o a\\\\\\\"b", {L"a\\\"b"}},
    {L"o \"a\\\\\"b", {L"a\\b"}},
    // Two quotes inside a quoted part are one quote, and the part goes on.
    {L"o \"a\"\"b c\"", {L"a\"b c"}},
    // A quoted part left open runs to the end of the line.
    {L"o \"a b", {L"a b"}},
    {L"o \u00e9t\u00e9.txt", {L"\u00e9t\u00e9.txt"}},
};

TEST(CommandWords, SplitsAsTheCRuntimeDoes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
    EXPECT_EQ(CommandWords(c.line), c.words);
  }
}

}  // namespace
