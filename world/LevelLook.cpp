#include "world/LevelLook.h"

#include <algorithm>
#include <vector>

#include "engine/storage/FileUtils.h"

namespace LevelLook {
namespace {

constexpr const char* kPrefix = "looks/";
int latest = 0;  // the number the last enter returned

/// The overlays without any level's folder: the language's.
std::vector<std::string> othersThanLooks() {
    std::vector<std::string> kept = eng::FileUtils::getInstance().getOverlays();
    std::erase_if(kept, [](const std::string& o) { return o.starts_with(kPrefix); });
    return kept;
}

/// The overlays while level `level`'s look is entered.
std::vector<std::string> overlaysOf(int level) {
    std::vector<std::string> overlays = othersThanLooks();
    overlays.push_back(folder(level));
    return overlays;
}

}  // namespace

std::string folder(int level) { return kPrefix + std::string("gk") + std::to_string(level); }

std::string nameIn(int level, const std::string& name) {
    return eng::FileUtils::getInstance().nameUnderOverlays(name, overlaysOf(level));
}

int enter(int level) {
    eng::FileUtils::getInstance().setOverlays(overlaysOf(level));
    return ++latest;
}

void leave(int entered) {
    if (entered != latest) return;
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::vector<std::string> kept = othersThanLooks();
    if (kept.size() != files.getOverlays().size()) files.setOverlays(kept);
}

}  // namespace LevelLook
