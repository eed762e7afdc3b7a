#pragma once

namespace eng {

/// Sets the SDL render hints every renderer of ours relies on. Call before creating a renderer.
/// Batching is switched on explicitly: SDL turns it off when a render driver is chosen by hint.
void applySdlRenderHints();

}  // namespace eng
