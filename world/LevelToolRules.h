#pragma once
// The rules the level tools (tools/levels) build segments with, written by the game from its own
// definitions so that the tools keep no copy: `runner --print-rules`.
#include <string>

#include "world/LevelChecker.h"

/// As JSON: the hero's and the chaser's motion, the world's speeds, how deep a standing body may
/// sink into a top, and every enemy kind's size as the game draws it and whether it is a wall.
/// Needs the enemies' armature data loaded (LevelChecker::loadGameData).
std::string levelToolRules(const LevelChecker::Physics& physics);
