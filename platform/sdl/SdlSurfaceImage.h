#pragma once
#include "engine/platform/Image.h"

struct SDL_Surface;

namespace eng {

/// Copies any SDL surface into straight RGBA pixels; false when it cannot be converted.
/// Does not free `surface`.
bool imageFromSurface(SDL_Surface* surface, Image& out);

}  // namespace eng
