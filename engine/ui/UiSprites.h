#pragma once
#include <string>

#include "engine/render/Sprite.h"

namespace eng {

/// A sprite for a control or button picture given by name: the cached sprite frame of that name
/// when there is one, else the image file (through FileUtils). nullptr, with one log line, when
/// neither exists. Empty names give nullptr silently (an optional picture left out).
Sprite* createSpriteFromFrameOrFile(const std::string& name);

}  // namespace eng
