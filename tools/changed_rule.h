// One rule of play changed on purpose, for the tests only: they show that a recording's checkpoints
// catch a game that plays by other rules. Chosen by the environment variable
// ORVANTA_REPLAY_CHANGED_RULE, which only the tests' copy of the replay tool reads
// (orvanta-replay-changed-rule; orvanta-replay itself links tools/changed_rule_none.cpp); the game
// itself has no such switch.
#pragma once
#include <cstdint>
#include <string>

#include "app/game.h"
#include "app/rules.h"

class ChangedRule {
 public:
  // The rule the environment asks for (none when the variable is unset or empty). False with
  // `why` one line when it names no rule the tool knows.
  bool ReadEnvironment(std::string& why);
  // Around each frame: the changed rule acts on what the frame did.
  void BeforeFrame(const Game& game) { livesBefore_ = game.lives; }
  void AfterFrame(Game& game) const;
  // The rules the game plays by: the game's own, or with the changed one the rules that come after
  // them, as the game would name its rules once the change was made for good.
  int32_t Rules() const { return lostBallCostsTwo_ ? kRules + 1 : kRules; }

 private:
  bool lostBallCostsTwo_ = false;  // "lost-ball-costs-two": a lost ball costs two spare balls
  int32_t livesBefore_ = 0;
};
