#include <cstdio>
#include <cstdlib>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/DemoApplication.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/storage/FileUtils.h"
#include "platform/headless/HeadlessMainLoop.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlMainLoop.h"
#include "world/LevelChecker.h"

#include <filesystem>
#include <memory>

namespace {
/// The asset folder: as given, else "assets" here, else the one beside the build folder.
std::string findAssets(const std::string& given, const char* argv0) {
    if (!given.empty()) return given;
    if (std::filesystem::is_directory("assets")) return "assets";
    std::error_code ignored;
    const auto exe = std::filesystem::canonical(argv0, ignored);
    const auto besideBuild = exe.parent_path().parent_path() / "assets";
    return std::filesystem::is_directory(besideBuild) ? besideBuild.string() : "assets";
}
}  // namespace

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
    files.setAssetRoot(findAssets(options.assetsDir, argv[0]));
    if (!options.dataDir.empty()) files.setWritablePath(options.dataDir);
    if (options.seed) eng::Clock::useVirtual(std::time_t(*options.seed));
    if (options.checkLevels) return LevelChecker::runCommandLine();

    // The engine demos stand in for the game when one is asked for.
    std::unique_ptr<eng::Application> app;
    if (options.demo.empty()) app = std::make_unique<AppDelegate>();
    else app = std::make_unique<DemoApplication>(options.demo);
    if (!options.loop.screenshot.empty()) return eng::runSdlOffscreen(*app, options.loop);
    if (options.headless) return eng::runHeadless(*app, options.loop);
    // A window plays sound; headless and offscreen runs stay on the silent backend.
    static eng::SdlAudio audio;
    eng::AudioEngine::setInstance(&audio);
    return eng::runSdlWindow(*app, options.loop);
}
