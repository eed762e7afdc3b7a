#pragma once
// The game as the benchmarks launch it: assets from the source tree, a fresh profile in a
// temporary folder, the virtual clock at a fixed second and texture loads that land on known
// frames, so every run of a benchmark plays the same game.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/base/Clock.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "platform/headless/HeadlessPlatform.h"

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
    eng::installDefaultPlatformServices();
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setAssetRoot(std::string(RUNNER_SOURCE_DIR) + "/assets");
    files.setWritablePath(profile.path);
    eng::Clock::useVirtual(kSeed);
    eng::TextureCache::getInstance().setDecodeInline(true);
}

inline double microsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
