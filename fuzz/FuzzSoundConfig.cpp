// The sound configuration file: read into the name-to-file table, each file then preloaded.
#include "app/Music.h"
#include "engine/audio/AudioEngine.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzWorkspace& workspace = FuzzWorkspace::get();
    const char* file = "sround/config/fuzz.xml";
    workspace.write(file, data, size);
    Music* music = Music::getInstance();
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    for (const auto& [name, path] : music->getMusicPath(file)) {
        audio.preloadEffect(path);
        audio.unloadEffect(path);
    }
    workspace.settle();
    return 0;
}
