// How error lines show the user's words (app/quoted.h): as typed, letters and backslashes kept,
// only control characters and bytes that are not UTF-8 escaped, cut at 60 bytes on a character's
// edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/quoted.h"
#include "tests/table.h"

namespace {

// Passes each token to Quoted and compares the result byte for byte, quotes included. The rows
// pair valid text with near misses, such as overlong forms, surrogates and cut-off characters, and
// then approach the length limit from both sides.
struct Case {
  std::string name;
  std::string token;
  std::string shown;
};
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

// A hex escape in a literal takes in every hex digit that follows, so some literals are split:
// joined, \x9b and 1m would read as \x9b1. A doubled backslash in the expected text is one printed
// backslash. At the limit, 59 letters and a two-byte character make 61 bytes, so the whole
// character goes and 59 remain; after 58 letters it ends at byte 60 and stays, and only the b is
// cut.
const std::vector<Case> kCases = {
    {"plain ASCII", "game.rec", "'game.rec'"},
    {"a Windows path keeps its backslashes", "C:\\games\\x01.rec", "'C:\\games\\x01.rec'"},
    {"letters beyond ASCII as text", "\xc3\xbcn\xc3\xaf", "'\xc3\xbcn\xc3\xaf'"},
    {"three and four byte characters as text", "\xe2\x82\xac \xf0\x9f\x8e\xae",
     "'\xe2\x82\xac \xf0\x9f\x8e\xae'"},
    {"a quote inside as typed", "it's", "'it's'"},
    {"C0 controls and DEL escaped", "a\nb\x1b[2J\x7f", "'a\\x0ab\\x1b[2J\\x7f'"},
    {"C1 controls escaped byte by byte",
     "a\xc2\x9b"
     "1m\xc2\x85",
     "'a\\xc2\\x9b1m\\xc2\\x85'"},
    {"U+00A0 is no control",
     "a\xc2\xa0"
     "b",
     "'a\xc2\xa0"
     "b'"},
    {"a lone continuation byte and a Latin-1 byte", "\x80x\xe9", "'\\x80x\\xe9'"},
    {"a character cut off at the end", "ab\xe2\x82", "'ab\\xe2\\x82'"},
    {"overlong form of a slash", "\xc0\xaf", "'\\xc0\\xaf'"},
    {"overlong three-byte form", "\xe0\x80\xaf", "'\\xe0\\x80\\xaf'"},
    {"a surrogate written in UTF-8", "\xed\xa0\x80", "'\\xed\\xa0\\x80'"},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},
    {"60 bytes shown whole", std::string(60, 'y'), "'" + std::string(60, 'y') + "'"},
    {"61 bytes: 60 and dots", std::string(61, 'z'), "'" + std::string(60, 'z') + "...'"},
    {"never half a character at the cut", std::string(59, 'a') + "\xc3\xbc",
     "'" + std::string(59, 'a') + "...'"},
    {"a character ending at byte 60 is kept",
     std::string(58, 'a') + "\xc3\xbc"
                            "b",
     "'" + std::string(58, 'a') + "\xc3\xbc...'"},
};

class Quoting : public ::testing::TestWithParam<Case> {};

TEST_P(Quoting, ShowsTheWordAsTyped) {
  const Case& c = GetParam();
  EXPECT_EQ(Quoted(c.token), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Table, Quoting, ::testing::ValuesIn(kCases), tables::RowName());

}  // namespace
