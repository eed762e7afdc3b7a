#include <cstdio>
#include <cstdlib>

#include "app/Language.h"
#include "app/PlayerOptions.h"
#include "start/AppDelegate.h"
#include "app/MuteSwitch.h"
#include "cli/AssetSearch.h"
#include "cli/Autopilot.h"
#include "cli/SessionSnapshot.h"
#include "cli/CommandLine.h"
#include "cli/WindowFit.h"
#include "cli/DemoApplication.h"
#include "cli/LabelFont.h"
#include "cli/ProfileFolder.h"
#include "cli/ReplayCheck.h"
#include "cli/StandardOutput.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "engine/platform/Platform.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessMainLoop.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/posix/FileProfileTransfer.h"
#include "platform/posix/FolderLock.h"
#include "platform/record/AssetFingerprint.h"
#include "platform/record/InputRecorder.h"
#include "platform/record/InputReplay.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlHints.h"
#include "platform/sdl/SdlMainLoop.h"
#include "run/CollisionBoxes.h"
#include "world/LevelChecker.h"

#include <climits>
#include <filesystem>
#include <memory>

namespace {
/// The asset folder search for this executable; the build fills in where it installs, and a
/// build tree names its source tree beside the executable.
AssetSearch assetSearch(const std::string& option, const std::filesystem::path& executableDir,
                        const std::filesystem::path& sourceTree) {
    AssetSearch search;
    search.option = option;
    if (const char* env = std::getenv("RUNNER_ASSETS")) search.environment = env;
    search.executableDir = executableDir;
    search.installedFromBin = RUNNER_DATA_FROM_BIN;
    if (!sourceTree.empty()) {
        search.buildDir = executableDir;
        search.sourceAssets = sourceTree / "assets";
    }
    return search;
}
/// The language asked for now, else chosen last time, else the system's: its overlay is found
/// first from here on.
void useLanguage(const std::optional<std::string>& requested) {
    Language::apply(Language::choose(requested, eng::SettingsStore::getInstance(), Language::fromEnvironment()));
}
/// The language a demo shows: the one asked for, else the game's remembered choice. A demo may
/// run beside a game and holds no profile, so it remembers nothing.
void useLanguageForDemo(const std::optional<std::string>& requested) {
    Language::apply(requested ? *requested
                              : Language::choose(std::nullopt, eng::SettingsStore::getInstance(),
                                                 Language::fromEnvironment()));
}
constexpr int kDefaultAutoplayRuns = 10;  // when neither --runs nor --minutes is given

/// Takes the profile folder for this game; false (and one line) when another game plays on it.
bool holdProfile(eng::FolderLock& lock) {
    std::string message;
    if (lock.acquire(eng::FileUtils::getInstance().getWritablePath(), message)) return true;
    std::fprintf(stderr, "runner: %s\n", message.c_str());
    return false;
}

/// What the terminal shows of the log: warnings and errors, each once; everything with
/// --verbose; RUNNER_LOG (debug, info, warning or error) names the least level otherwise.
void chooseLogLevel(bool verbose, const char* named) {
    if (verbose) {
        eng::setLogThreshold(eng::LogLevel::Debug);
        return;
    }
    if (!named || !*named) return;
    if (const auto level = eng::logLevelNamed(named)) eng::setLogThreshold(*level);
    else eng::log("runner: RUNNER_LOG=%s is not debug, info, warning or error; showing warnings and errors", named);
}

/// Removes a bot's temporary profile when the game is over, whichever way main returns.
struct TemporaryProfileRemoval {
    const ProfileFolder& folder;
    ~TemporaryProfileRemoval() { folder.removeIfTemporary(); }
};
/// The profile file the game is about to start on.
std::string settingsFile() { return eng::FileUtils::getInstance().getWritablePath() + "/" + eng::SettingsStore::kFileName; }
}  // namespace

int main(int argc, char** argv) {
    checkStandardOutputAtExit();
    const CommandLine options = CommandLine::parse(argc, argv, std::getenv("RUNNER_DATA_DIR"));
    if (options.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "runner: %s\n%s", options.error.c_str(), CommandLine::usage());
        return 2;
    }
    if (options.version) {
        std::printf("runner %s\n", RUNNER_VERSION);
        return 0;
    }
    chooseLogLevel(options.verbose, std::getenv("RUNNER_LOG"));
    // The environment SDL and Mesa read, set while this process has one thread.
    eng::useAppIdForWindows(RUNNER_APP_ID);
    eng::chooseSoftwareRasteriserThreads();
    const std::filesystem::path executableDir = AssetSearch::runningExecutableDir(argv[0]);
    const std::filesystem::path sourceTree = AssetSearch::sourceTreeOfBuild(executableDir);
    const AssetSearch::Result assets = assetSearch(options.assetsDir, executableDir, sourceTree).find();
    if (!assets.error.empty()) {
        std::fprintf(stderr, "runner: %s\n", assets.error.c_str());
        return 2;
    }
    if (assets.root.empty()) {
        std::fprintf(stderr, "runner: cannot find the game's files; name their folder with --assets DIR\n");
        return 1;
    }
    // A build keeps the label font it cut in its own folder.
    useCutLabelFont(assets.root, sourceTree.empty() ? std::filesystem::path() : executableDir / "fonts/labels.ttf");
    eng::installDefaultPlatformServices();
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setAssetRoot(assets.root);
    if (options.checkLevels) return LevelChecker::runCommandLine();
    if (options.printRules) return LevelChecker::printRulesCommandLine();
    if (!options.replayFile.empty()) {
        eng::InputSession session;
        std::string error;
        if (!eng::InputSession::load(options.replayFile, session, error)) {
            std::fprintf(stderr, "runner: --replay: %s\n", error.c_str());
            return 2;
        }
        if (!checkReplayable(session, options.replayFile, assets.root, stderr)) return 2;
        // A replay never writes over a real profile; its new one is kept to look at afterwards.
        const ProfileFolder profile = ProfileFolder::choose(options.dataDir, true);
        if (!profile.error.empty()) {
            std::fprintf(stderr, "runner: %s\n", profile.error.c_str());
            return 2;
        }
        files.setWritablePath(profile.path);
        eng::FolderLock profileLock;
        if (!holdProfile(profileLock)) return 1;
        // A new folder starts as the recorded session did; a named one must hold that profile.
        if (profile.temporary && !restoreStartingProfile(session, settingsFile(), stderr)) {
            profile.removeIfTemporary();
            return 1;
        }
        useLanguage(options.language);
        if (!checkStartingProfile(session, options.replayFile, settingsFile(), stderr)) {
            profile.removeIfTemporary();
            return 2;
        }
        if (profile.temporary) std::fprintf(stderr, "runner: replaying into the new profile folder %s\n", profile.path.c_str());
        eng::Clock::useVirtual(std::time_t(session.seed));
        eng::TextureCache::getInstance().setDecodeInline(true);
        SessionSnapshot snapshot;
        snapshot.start();
        AppDelegate game;
        const int code = eng::runReplay(game, session);
        std::printf("%s\n", snapshot.describe().c_str());
        return code;
    }
    // A bot plays on a profile of its own, gone when it stops, unless one is named.
    const bool bot = options.autoplay && options.demo.empty();
    // A window nobody can see would play until killed: a bot plays headless instead, anything
    // else says how to run without a display.
    bool headless = options.headless;
    if (!headless && options.loop.screenshot.empty()) {
        if (const std::string unseen = eng::startVisibleVideo(); !unseen.empty()) {
            if (!bot) {
                std::fprintf(stderr, "runner: %s: play with --headless --autoplay, or draw one picture with --screenshot FILE\n",
                             unseen.c_str());
                return 1;
            }
            std::fprintf(stderr, "runner: %s: playing headless\n", unseen.c_str());
            headless = true;
        }
    }
    const ProfileFolder profile = ProfileFolder::choose(options.dataDir, bot);
    if (!profile.error.empty()) {
        std::fprintf(stderr, "runner: %s\n", profile.error.c_str());
        return 2;
    }
    const TemporaryProfileRemoval removal{profile};
    files.setWritablePath(profile.path);
    // A recording replays only from a known clock and with loads that land on known frames.
    const long seed = options.seed ? *options.seed : long(std::time(nullptr));
    if (options.seed || !options.recordFile.empty()) {
        eng::Clock::useVirtual(std::time_t(seed));
        eng::TextureCache::getInstance().setDecodeInline(true);
    }
    std::unique_ptr<eng::InputRecorder> recorder;
    std::unique_ptr<SessionSnapshot> snapshot;
    if (!options.recordFile.empty()) {
        recorder = std::make_unique<eng::InputRecorder>(seed);
        recorder->start();
        snapshot = std::make_unique<SessionSnapshot>();
        snapshot->start();
    }
    // Ends the recording and prints the end state once the loop is over.
    auto finish = [&](int code) {
        if (recorder && !recorder->finish()) code = code == 0 ? 1 : code;
        if (snapshot) std::printf("%s\n", snapshot->describe().c_str());
        return code;
    };
    CollisionBoxes::setEnabled(options.showBoxes);
    MuteSwitch::setSessionMuted(options.mute);

    // The engine demos stand in for the game when one is asked for; only the game has a profile.
    std::unique_ptr<eng::Application> app;
    eng::FolderLock profileLock;
    if (options.demo.empty()) {
        if (!holdProfile(profileLock)) return 1;
        useLanguage(options.language);
        // The options screen's export and import go through one file beside the profile.
        eng::Platform::setProfileTransfer(std::make_shared<eng::FileProfileTransfer>(profile.path));
        app = std::make_unique<AppDelegate>();
    } else {
        useLanguageForDemo(options.language);
        app = std::make_unique<DemoApplication>(options.demo);
    }
    eng::LoopOptions loop = options.loop;
    std::unique_ptr<Autopilot> pilot;
    eng::HeadlessDriver fingers;
    if (bot) {
        Autopilot::Options play{options.runs, options.minutes};
        if (play.runs == 0 && play.minutes == 0) play.runs = kDefaultAutoplayRuns;
        pilot = std::make_unique<Autopilot>(play, fingers, stdout);
        pilot->start();
        // Headless play has nobody watching: it runs flat out until the bot quits.
        if (headless && loop.frames < 0) loop.frames = INT_MAX;
    }
    if (recorder) {
        const StartingProfile startedOn = options.demo.empty() ? startingProfile(settingsFile()) : StartingProfile{};
        if (!recorder->writeAsItGoes(options.recordFile, eng::fingerprintFiles(assets.root), startedOn.fingerprint,
                                     startedOn.bytes))
            return 1;
    }
    if (!loop.screenshot.empty()) return finish(eng::runSdlOffscreen(*app, loop));
    if (headless) {
        const int code = eng::runHeadless(*app, loop);
        if (pilot) pilot->printTotals();
        return finish(code);
    }
    // Only the game has a profile to remember the fit and the whole screen in; --fullscreen wins
    // for its session without being kept.
    loop.fit = options.demo.empty() ? WindowFit::choose(options.fit, eng::SettingsStore::getInstance())
                                    : options.fit.value_or(eng::FitMode::Exact);
    if (options.demo.empty() && PlayerOptions::fullscreen(eng::SettingsStore::getInstance())) loop.fullscreen = true;
    // A window plays sound; headless and offscreen runs stay on the silent backend.
    static eng::SdlAudio audio;
    eng::AudioEngine::setInstance(&audio);
    const int code = eng::runSdlWindow(*app, loop);
    if (pilot) pilot->printTotals();
    return finish(code);
}
