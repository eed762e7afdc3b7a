#pragma once

namespace eng {

/// Sets the SDL render hints and OpenGL attributes every renderer of ours relies on. Call once
/// video has started and before creating a window or a renderer.
/// Batching is switched on explicitly: SDL turns it off when a render driver is chosen by hint.
void applySdlRenderHints();

/// Asks Mesa's software rasteriser for more threads where it would start too few (below),
/// unless the user has chosen a number (LP_NUM_THREADS). It changes the environment, which
/// another thread may be reading, so call it before the process starts any thread.
void chooseSoftwareRasteriserThreads();

/// Names the windows by `appId` (the desktop entry's id): X11's WM class and Wayland's app id,
/// which desktops match to the entry and its icon, unless the user named them
/// (SDL_VIDEO_X11_WMCLASS, SDL_VIDEO_WAYLAND_WMCLASS). SDL reads these from the environment,
/// so like the one above, call it before any thread starts.
void useAppIdForWindows(const char* appId);

/// Rasteriser threads to ask llvmpipe (Mesa's software OpenGL) for on a machine where the
/// process may use `cores` cores, or 0 to keep its own choice of one thread per core. On two
/// or three cores a frame otherwise waits for the thread that the display server or the game's
/// own thread holds up (docs/performance.md); one core keeps the rasteriser on the calling thread.
int softwareRasteriserThreads(int cores);

}  // namespace eng
