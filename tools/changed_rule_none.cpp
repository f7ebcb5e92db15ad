// The replay tool as a player gets it: no rule can be changed, whatever the environment says, so a
// recording checked on a player's machine is always checked by the game's own rules. The tests'
// copy, orvanta-replay-changed-rule, links tools/changed_rule.cpp in its place.
#include "tools/changed_rule.h"

bool ChangedRule::ReadEnvironment(std::string&) {
  return true;
}

void ChangedRule::AfterFrame(Game&) const {}
