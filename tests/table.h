// Tables of cases: a table whose rows are cases of their own, each with a `name`, is a
// parameterised test, and the name becomes the case's test name (Table/Suite.Test/the_row_s_name)
// and what a failure prints for the row. Without these, GoogleTest names a row by its index and
// prints it as a dump of its bytes, pointers included, so the names ctest lists would change from
// build to build. (A list of a few values checked in one test, each failure naming its values,
// stays a loop: its rows are not cases a reader looks for by name.)
//
//   INSTANTIATE_TEST_SUITE_P(Table, Suite, ::testing::ValuesIn(kCases), tables::RowName());
//   void PrintTo(const Case& row, std::ostream* out) { tables::PrintRow(row, out); }
//
// PrintTo has to be declared beside the row's own type, where GoogleTest looks for it.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace tables {

// Letters and digits kept, every other run of characters one underscore: "AltGr: right Alt held"
// becomes AltGr_right_Alt_held. GoogleTest refuses two rows of one table with the same name.
inline std::string TestNameOf(const std::string& text) {
  std::string name;
  for (char ch : text) {
    if (std::isalnum(static_cast<unsigned char>(ch)))
      name += ch;
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P.
struct RowName {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return TestNameOf(info.param.name);
  }
};

template <typename Row>
void PrintRow(const Row& row, std::ostream* out) {
  *out << '"' << row.name << '"';
}

}  // namespace tables
