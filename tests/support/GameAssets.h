#pragma once
// The game's assets as the loading screen leaves them, for fixtures that start a screen without it.
#include <string>
#include <vector>

#include "engine/storage/FileUtils.h"
#include "start/AppDelegate.h"
#include "start/LoadResourceLayer.h"

namespace testsupport {

/// Asset root `root`; the game's search paths below `assets` (a folder of the root, "" for the
/// root itself), after `first` when it is given (a fixture's own files that shadow the game's);
/// then every atlas and animation the game registers before its menu. False when any failed.
inline bool useGameAssets(const std::string& root, const std::string& assets, const std::string& first = "") {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setAssetRoot(root);
    std::vector<std::string> paths;
    if (!first.empty()) paths.push_back(first);
    if (!assets.empty()) paths.push_back(assets);
    for (const std::string& path : AppDelegate::searchPaths()) paths.push_back(assets.empty() ? path : assets + "/" + path);
    files.setSearchPaths(paths);
    return LoadResourceLayer::registerEverything();
}

}  // namespace testsupport
