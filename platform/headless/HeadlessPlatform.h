#pragma once

namespace eng {

/// Installs the services every program starts with, unless one is set already: real image
/// decoding and text rasterising (they need no display), dialogs answered "cancel", the headless audio as
/// the fallback sound backend. Call at
/// start-up, on the main thread, before anything loads; a window's loop then puts in its own
/// dialogs.
void installDefaultPlatformServices();

}  // namespace eng
