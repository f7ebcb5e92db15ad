// The tests' changed rule, applied between the game's frames.
#include "tools/changed_rule.h"

#include <cstdlib>

#include "app/quoted.h"

namespace {
constexpr const char* kVariable = "ORVANTA_REPLAY_CHANGED_RULE";
constexpr const char* kLostBallCostsTwo = "lost-ball-costs-two";
}  // namespace

bool ChangedRule::ReadEnvironment(std::string& why) {
  const char* value = std::getenv(kVariable);
  if (value == nullptr || *value == '\0') return true;
  // The whole value has to match, case included.
  if (std::string(value) == kLostBallCostsTwo) {
    lostBallCostsTwo_ = true;
    return true;
  }
  why = std::string(kVariable) + " names no rule the tests change: " + Quoted(value) +
        " (there is " + kLostBallCostsTwo + ")";
  return false;
}

void ChangedRule::AfterFrame(Game& game) const {
  // Relies on the count BeforeFrame took ahead of the same frame: with 3 lives before and 2 after,
  // one more goes and 1 is left. A count that held or rose stays as it is.
  if (lostBallCostsTwo_ && game.lives < livesBefore_) game.lives -= 1;
}
