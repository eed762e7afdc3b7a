#include <cstdio>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/DemoApplication.h"
#include "engine/base/Clock.h"
#include "engine/storage/FileUtils.h"
#include "platform/headless/HeadlessMainLoop.h"
#include "platform/sdl/SdlMainLoop.h"

namespace {
constexpr const char* kDefaultDemo = "sprites";
}

int main(int argc, char** argv) {
    const CommandLine options = CommandLine::parse(argc, argv, std::getenv("RUNNER_DATA_DIR"));
    if (options.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "runner: %s\n%s", options.error.c_str(), CommandLine::usage());
        return 2;
    }
    eng::FileUtils& files = eng::FileUtils::getInstance();
    if (!options.assetsDir.empty()) files.setAssetRoot(options.assetsDir);
    if (!options.dataDir.empty()) files.setWritablePath(options.dataDir);
    if (options.seed) eng::Clock::useVirtual(std::time_t(*options.seed));

    DemoApplication app(options.demo.empty() ? kDefaultDemo : options.demo);
    if (!options.loop.screenshot.empty()) return eng::runSdlOffscreen(app, options.loop);
    if (options.headless) return eng::runHeadless(app, options.loop);
    return eng::runSdlWindow(app, options.loop);
}
