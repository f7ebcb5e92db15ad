// Which rules of play this game plays by, as a recording's header names them: one whole number,
// apart from the program's version, raised whenever any rule changes what a game does (a speed, a
// bounce, a wall, the frame's order; docs/changing-the-rules.md). A recording made under other
// rules is told apart by its header instead of failing at some checkpoint.
#pragma once
#include <cstdint>

// The rules of every game so far. A header without the field was written under these.
constexpr int32_t kFirstRules = 1;
constexpr int32_t kRules = 1;
