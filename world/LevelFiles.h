#pragma once
#include <string>

/// The level files a run draws from and the level checker proves: "map/config/gk0.xml" to
/// "map/config/gk5.xml" in the asset folder.
namespace LevelFiles {

inline constexpr int kCount = 6;

/// The level a run plays for `draw`, a value of the game's random source (lrand48).
inline int forDraw(long draw) { return static_cast<int>(draw % kCount); }

/// The asset path of level `index` (0 to kCount - 1).
inline std::string path(int index) { return "map/config/gk" + std::to_string(index) + ".xml"; }

}  // namespace LevelFiles
