// The replay tool's key script: one event per line, "F[.Q] down|up|repeat K" or "F[.Q] activate|deactivate",
// '#' starting a comment. Parsing only; nothing runs until the whole script is read.
#pragma once
#include <istream>
#include <string>
#include <vector>

#include "tools/virtual_platform.h"

// Reads every line; on the first malformed one returns false with `error` naming its line number
// and what is wrong.
bool ParseScript(std::istream& in, std::vector<virtual_platform::KeyEvent>& events, std::string& error);
