// The typing keys' places: PC/AT (set 1) scan codes and the US layout's virtual-key codes on them.
// Holds no state.
#include "app/platform/win32/key_places.h"

namespace {

struct Place {
  uint32_t scanCode;
  int32_t key;
};

constexpr Place kPlaces[] = {
    {0x02, '1'}, {0x03, '2'}, {0x04, '3'}, {0x05, '4'}, {0x06, '5'}, {0x07, '6'},
    {0x08, '7'}, {0x09, '8'}, {0x0A, '9'}, {0x0B, '0'}, {0x0C, 189},  // - _   VK_OEM_MINUS
    {0x0D, 187},                                                      // = +   VK_OEM_PLUS
    {0x10, 'Q'}, {0x11, 'W'}, {0x12, 'E'}, {0x13, 'R'}, {0x14, 'T'}, {0x15, 'Y'},
    {0x16, 'U'}, {0x17, 'I'}, {0x18, 'O'}, {0x19, 'P'}, {0x1A, 219},  // [ {   VK_OEM_4
    {0x1B, 221},                                                      // ] }   VK_OEM_6
    {0x1E, 'A'}, {0x1F, 'S'}, {0x20, 'D'}, {0x21, 'F'}, {0x22, 'G'}, {0x23, 'H'},
    {0x24, 'J'}, {0x25, 'K'}, {0x26, 'L'}, {0x27, 186},  // ; :   VK_OEM_1
    {0x28, 222},                                         // ' "   VK_OEM_7
    {0x29, 192},                                         // ` ~   VK_OEM_3
    {0x2B, 220},                                         // \ |   VK_OEM_5 (the ISO # ~ too)
    {0x2C, 'Z'}, {0x2D, 'X'}, {0x2E, 'C'}, {0x2F, 'V'}, {0x30, 'B'}, {0x31, 'N'},
    {0x32, 'M'}, {0x33, 188},  // , <   VK_OEM_COMMA
    {0x34, 190},               // . >   VK_OEM_PERIOD
    {0x35, 191},               // / ?   VK_OEM_2 (extended: keypad /)
    {0x56, 226},               // ISO \ | left of Z   VK_OEM_102
};

}  // namespace

int32_t UsKeyAt(uint32_t scanCode, bool extended) {
  if (extended) return 0;
  for (const Place& place : kPlaces)
    if (place.scanCode == scanCode) return place.key;
  return 0;
}

uint32_t PlaceOfUsKey(int32_t key) {
  for (const Place& place : kPlaces)
    if (place.key == key) return place.scanCode;
  return 0;
}
