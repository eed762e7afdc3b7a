// The services the engine falls back on when no platform installed its own.
#include <memory>

#include "engine/platform/Platform.h"
#include "platform/headless/HeadlessDialogHost.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "platform/sdl/SdlTextRasterizer.h"

namespace eng {

void installDefaultPlatformServices() {
    // Decoding and text need no display, so headless runs get real sizes and pixels.
    Platform::setMissing(std::make_shared<SdlImageDecoder>(), std::make_shared<SdlTextRasterizer>(),
                         std::make_shared<HeadlessDialogHost>());
}

}  // namespace eng
