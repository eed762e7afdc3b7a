#pragma once
#include <string>

/// Each level's own pictures: its sky ("BG.jpg") and its ground tiles ("map/tiles.png") lie in
/// the folder "looks/gk<n>" under the same names, and while a run plays level n that folder is
/// the first place the file service looks (after a language's own copies), so the run's
/// background and segments load that level's pictures. Level 0 is the tree's own look.
namespace LevelLook {

/// The folder of level `level`'s pictures below the asset root.
std::string folder(int level);
/// The asset name below the root that `name` will find while level `level`'s look is entered
/// ("" when none), for loading it ahead.
std::string nameIn(int level, const std::string& name);
/// Makes level `level`'s pictures the ones their names find, until `leave` is handed the number
/// this returns.
int enter(int level);
/// Back to the tree's own pictures, unless another `enter` came after the one that returned
/// `entered`: a run that goes after the next run was built leaves that run's look in place.
void leave(int entered);

}  // namespace LevelLook
