#pragma once
// The game as the benchmarks launch it: assets from the source tree, a fresh profile in a
// temporary folder, the virtual clock at a fixed second and texture loads that land on known
// frames, so every run of a benchmark plays the same game.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/Autopilot.h"
#include "cli/LabelFont.h"
#include "engine/base/Clock.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/scene/Director.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#include "start/AppDelegate.h"

namespace bench {

constexpr long kSeed = 1;
constexpr float kFrameSeconds = 1.0f / 60.0f;

/// A temporary profile folder, removed at the end.
class ProfileFolder {
public:
    ProfileFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "runner-bench-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ProfileFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    ProfileFolder(const ProfileFolder&) = delete;
    ProfileFolder& operator=(const ProfileFolder&) = delete;
    std::string path;
};

/// Installs the start-up services, points the engine at the repository's assets and
/// `profile`, and fixes the clock.
inline void prepareGame(const ProfileFolder& profile) {
    const std::string assets = std::string(RUNNER_SOURCE_DIR) + "/assets";
    useCutLabelFont(assets, RUNNER_BUILD_LABEL_FONT);
    eng::installDefaultPlatformServices();
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setAssetRoot(assets);
    files.setWritablePath(profile.path);
    eng::Clock::useVirtual(kSeed);
    eng::TextureCache::getInstance().setDecodeInline(true);
}

/// The game launched as a player starts it and played by the autopilot for `minutes` of game
/// time on a fresh profile; step the director until it asks to end.
class AutoplayedGame {
public:
    explicit AutoplayedGame(double minutes) : launched_(prepare(profile_)), pilot_({0, minutes}, fingers_, nullptr) {
        pilot_.start();
        app_.applicationDidFinishLaunching();
    }
    AutoplayedGame(const AutoplayedGame&) = delete;
    AutoplayedGame& operator=(const AutoplayedGame&) = delete;
    const Autopilot& pilot() const { return pilot_; }

private:
    static bool prepare(const ProfileFolder& profile) {
        prepareGame(profile);
        eng::Director::reset();
        return true;
    }
    ProfileFolder profile_;
    bool launched_;  // the engine is prepared before the driver and the bot attach to it
    eng::HeadlessDriver fingers_;
    Autopilot pilot_;
    AppDelegate app_;
};

/// The value below which `fraction` (0 to 1) of `values` lie; 0 for none.
template <class T>
double percentile(std::vector<T> values, double fraction) {
    if (values.empty()) return 0;
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return static_cast<double>(values[at]);
}

/// Resident memory of this process now, in MB (0 when /proc cannot be read).
inline double residentMegabytes() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

inline double microsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
