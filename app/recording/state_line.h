// The game's state after a frame as one line of JSON, the replay tool's output:
// {"frame":F,"score":S,"level":L,"lives":V,"bat":X,"ball":[x,y,dx,dy,launched],"bricks":N,"angle":A,"end":E}
// with E null, "escape" or "lost"; floats as the shortest text that reads back to the same 32-bit
// float, so two lines are equal exactly when the states are.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "app/game.h"

// Whether the line also lists every brick: "wall":[[x,y,r,g,b,hit,rotation,alpha,spin],...].
enum class WallInLine { kLeftOut, kListed };

// Appends the line for `game` after frame `frame`, ending in a line end.
void AppendStateLine(std::string& out, const Game& game, int32_t frame, FrameEnd end,
                     WallInLine wall);

// Reads a line without the wall and the line end, as AppendStateLine writes it: every field in its
// place and every number in the very text AppendStateLine gives it, so two lines that read are
// equal exactly when the states are. Sets `frame`; false with `why` naming the first field that is
// not as written.
bool ReadStateLine(std::string_view text, int32_t& frame, std::string& why);
