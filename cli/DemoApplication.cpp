/*
 * Launches one named demo scene on an 800 by 480 design area. The director gets its design size
 * and frame interval before the scene is built and run.
 */
#include "cli/DemoApplication.h"

#include "cli/EngineDemos.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {
constexpr float kDesignWidth = 800;   // design units
constexpr float kDesignHeight = 480;
constexpr double kFrameInterval = 1.0 / 60.0;  // seconds
}  // namespace

bool DemoApplication::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::getInstance();
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight);
    director.setAnimationInterval(kFrameInterval);
    eng::Scene* scene = createEngineDemo(demo_);
    // An unknown name fails the launch, and no scene is run.
    if (!scene) {
        eng::log("runner: no demo named \"%s\"", demo_.c_str());
        return false;
    }
    director.runWithScene(scene);
    return true;
}
