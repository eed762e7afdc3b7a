#pragma once
#include <string>

namespace eng {

/// Starts SDL's video for a window and tells whether anyone can see it: "" when so (video stays
/// started for the window), else why not, as the start of a line to show (SDL is stopped
/// again: call it before anything else of SDL starts). Without DISPLAY or WAYLAND_DISPLAY, or when the display they name cannot be
/// reached, SDL falls back to drawing offscreen: a window nobody sees. A driver named in
/// SDL_VIDEODRIVER (kmsdrm on a console, say) counts as chosen.
std::string startVisibleVideo();

}  // namespace eng
