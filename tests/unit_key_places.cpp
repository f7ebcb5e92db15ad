// The typing keys by their place on Windows: scan code -> the US layout's code, and back.
#include <gtest/gtest.h>

#include "app/platform/win32/key_places.h"

namespace {

TEST(KeyPlaces, TypingKeysGoByTheirPlace) {
  struct Row {
    uint32_t scanCode;
    bool extended;
    int32_t key;
  };
  const Row rows[] = {
      {0x1E, false, 'A'},
      {0x20, false, 'D'},
      {0x10, false, 'Q'},
      {0x2C, false, 'Z'},
      {0x24, false, 'J'},
      {0x02, false, '1'},
      {0x0B, false, '0'},
      {0x33, false, 188},
      {0x56, false, 226},
      {0x35, false, 191},
      // Keys the same on every layout are left to Windows' own code.
      {0x35, true, 0},   // keypad /
      {0x39, false, 0},  // Space
      {0x1C, false, 0},  // Enter
      {0x4B, true, 0},   // Left
      {0x1E, true, 0},   // no extended A
      {0x00, false, 0},
      {0xFF, false, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(UsKeyAt(row.scanCode, row.extended), row.key)
        << std::hex << row.scanCode << " " << row.extended;
  }
}

// Every place named goes back to its own scan code, so the system is asked about the key pressed.
TEST(KeyPlaces, EachPlacedKeyGoesBackToItsPlace) {
  int placed = 0;
  for (uint32_t scanCode = 0; scanCode < 0x80; ++scanCode) {
    const int32_t key = UsKeyAt(scanCode, false);
    if (key == 0) continue;
    ++placed;
    EXPECT_EQ(PlaceOfUsKey(key), scanCode) << key;
  }
  EXPECT_EQ(placed, 48);  // the typing keys of an ISO keyboard's four rows
  EXPECT_EQ(PlaceOfUsKey(37), 0u);
  EXPECT_EQ(PlaceOfUsKey(32), 0u);
}

}  // namespace
