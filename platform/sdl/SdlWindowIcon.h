#pragma once
#include <string>

struct SDL_Window;

namespace eng {

/// Gives `window` the image asset `name` (found through the file service) as its icon; false,
/// and the window keeps the desktop's default, when the image cannot be read.
bool setWindowIcon(SDL_Window* window, const std::string& name);

}  // namespace eng
