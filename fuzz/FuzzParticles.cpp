// Particle-system property lists: read, then emitted and moved for a second of frames.
#include "engine/render/ParticleSystem.h"
#include "fuzz/FuzzWorkspace.h"

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFrames = 60;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzWorkspace& workspace = FuzzWorkspace::get();
    const char* file = "lizi/fuzz.plist";
    workspace.write(file, data, size);
    if (eng::ParticleSystem* system = eng::ParticleSystem::create(file)) {
        for (int i = 0; i < kFrames; ++i) system->update(kFrameSeconds);
        workspace.draw(system);
        system->stopSystem();
        system->update(kFrameSeconds);
    }
    workspace.settle();
    return 0;
}
