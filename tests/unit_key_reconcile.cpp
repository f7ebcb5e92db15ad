// The keyboard model reconciled with the system's key state: held set x system state -> what is
// still held. The system is a table here, so the Windows cases run anywhere.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/platform/win32/key_reconcile.h"
#include "tests/table.h"

namespace {

struct Case {
  std::string name;
  std::set<int32_t> held;          // the keyboard's keys pressed, never let go there
  std::set<int32_t> systemDown;    // what the system reports down afterwards
  std::set<int32_t> stillHeld;     // by the model's codes
  std::set<int32_t> padHeld = {};  // held by a controller as well, from before the keyboard
};
void PrintTo(const Case& row, std::ostream* out) {
  tables::PrintRow(row, out);
}

const std::vector<Case> kCases = {
    {"nothing held", {}, {37, 39}, {}},
    {"a key the system still has down stays held", {39}, {39}, {39}},
    {"a key-up eaten by the window menu's loop", {39}, {}, {}},
    {"only the key that is up goes", {37, 39}, {37}, {37}},
    {"both shifts held, the first let go without a key-up", {160, 161}, {161}, {161}},
    {"the Windows key after Win+V", {91}, {}, {}},
    {"AltGr: right Alt held, the system's fake left Ctrl changes nothing",
     {165},
     {162, 165},
     {165}},
    {"every key up at once", {13, 27, 37, 39, 255}, {}, {}},
    {"the lowest and highest codes", {1, 255}, {1}, {1}},
    {"a key a controller holds stays held", {39}, {}, {37, 39}, {37, 39}},
    {"A and Left both steer: A's key-up lost, Left still holds the model's Left",
     {'A', 37},
     {37},
     {37}},
    {"D's key-up lost: the model's Right goes", {'D'}, {}, {}},
};

class KeyReconcile : public ::testing::TestWithParam<Case> {};

TEST_P(KeyReconcile, ReleasesWhatTheSystemHasUp) {
  const Case& c = GetParam();
  Keyboard keyboard;
  InputSources sources;
  KeySet pad;
  for (int32_t code : c.padHeld) pad[code] = true;
  sources.Report(keyboard, 1, pad);
  for (int32_t code : c.held) sources.KeyDown(keyboard, code);
  std::set<int32_t> asked;
  ReleaseKeysTheSystemHasUp(sources, keyboard, [&](int32_t code) {
    asked.insert(code);
    return c.systemDown.count(code) > 0;
  });
  std::set<int32_t> pressed = c.padHeld;
  for (int32_t key : c.held) pressed.insert(*sources.keys().GameKey(key));
  for (int32_t code = 0; code < Keyboard::kCodes; ++code) {
    EXPECT_EQ(keyboard.Held(code), c.stillHeld.count(code) > 0) << "code " << code;
    // A release is no press, and takes none away.
    EXPECT_EQ(keyboard.Presses(code), pressed.count(code) > 0 ? 1 : 0) << "code " << code;
  }
  // Only the keyboard's held keys are asked about, by the keyboard's codes: the system's answer
  // costs a call per key, and knows nothing of a controller.
  EXPECT_EQ(asked, c.held);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyReconcile, ::testing::ValuesIn(kCases), tables::RowName());

}  // namespace
