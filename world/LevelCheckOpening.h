#pragma once
// The level checker's first seconds of a run: a player who presses nothing.
#include <string>
#include <vector>

#include "world/LevelCheckHero.h"
#include "world/LevelCheckModel.h"
#include "world/LevelChecker.h"

class BaseHero;

namespace levelcheck {

/// How long the hero lives without input from where a run puts it, and what ends that.
struct IdleRun {
    int frames = 0;    ///< steps until the first fall, wall or harmful touch, up to the limit
    std::string what;  ///< the segment and the place; empty when the limit was reached
};

/// The hero where a run puts it, before its first step.
Node runStart();
/// The hero past the right edge of a segment `width` long, at the left of the next one.
void intoNextSegment(Node& s, float width);

/// Walks the checked hero with no input from the run's start place (falling, at the start
/// speed) through `ring` from its first segment on, for at most `limit` steps. `probe` is a real
/// hero used only for its rectangles.
IdleRun idleStart(const std::vector<Model>& ring, const LevelChecker::Physics& physics, BaseHero* probe, int limit);

}  // namespace levelcheck
