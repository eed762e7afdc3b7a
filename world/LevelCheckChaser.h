#pragma once
// The level checker's chaser: the real chaser driven over a segment's boxes.
#include <string>

#include "world/LevelCheckModel.h"

namespace levelcheck {

/// Runs the real chaser over the segment; "" when it reaches the right edge over the terrain.
std::string followChaser(const Model& m, float speed);

}  // namespace levelcheck
