#include "engine/audio/AudioEngine.h"

namespace eng {

// Defined by the headless backend (platform/headless), which is linked into every program.
AudioEngine& defaultAudioEngine();

namespace {
AudioEngine* g_instance = nullptr;
}  // namespace

AudioEngine& AudioEngine::getInstance() { return g_instance ? *g_instance : defaultAudioEngine(); }

void AudioEngine::setInstance(AudioEngine* engine) { g_instance = engine; }

}  // namespace eng
