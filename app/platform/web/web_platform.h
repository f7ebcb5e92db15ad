// What the page's loop asks of the web platform beyond the platform seam: keys from a script, the
// frame the keyboard queries belong to, and whether the last sleep is over. The browser gives the
// game frames through requestAnimationFrame, so the seam's sleep only notes its wake-up tick and
// the loop runs nothing until then.
#pragma once
#include <cstdint>
#include <vector>

#include "app/key_script.h"

namespace web {

// From now on the keyboard model gets the script's events, each at its frame and keyboard query
// as on the virtual platform, and the player's keys are dropped.
void PlayScript(std::vector<KeyEvent> events);
// The page's loop is about to run pass `frame` of the frame loop.
void BeginFrame(int32_t frame);
// Whether the tick of the last platform::SleepUntil is still to come.
bool Sleeping();

}  // namespace web
