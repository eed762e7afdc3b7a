#include "platform/headless/HeadlessPlatform.h"

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Platform.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessDialogHost.h"
#include "platform/sdl/StbImageDecoder.h"
#include "platform/sdl/SdlTextRasterizer.h"

namespace eng {

void installDefaultPlatformServices() {
    // Decoding and text need no display, so headless runs get real sizes and pixels.
    Platform::setMissing(std::make_shared<StbImageDecoder>(), std::make_shared<SdlTextRasterizer>(),
                         std::make_shared<HeadlessDialogHost>());
    // Silent but recording, so tests can hear what the game played.
    AudioEngine::setFallback(&HeadlessAudio::getDefault());
}

}  // namespace eng
