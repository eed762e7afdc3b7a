#pragma once
#include <string>

/// The level files a run draws from and the level checker proves: "map/config/gk0.xml" to
/// "map/config/gk5.xml" in the asset folder.
namespace LevelFiles {

inline constexpr int kCount = 6;

/// The asset path of level `index` (0 to kCount - 1).
inline std::string path(int index) { return "map/config/gk" + std::to_string(index) + ".xml"; }

}  // namespace LevelFiles
