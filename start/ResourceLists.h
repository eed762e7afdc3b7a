#pragma once
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Texture2D;
}

/// What the game loads before its main menu and what it loads while the menu is up, each file
/// named once with its folder. The loading screen waits only for the menu's part; the run's part
/// loads behind the menu (start/RunResources), and a run waits for it. The browser's first
/// download holds the files of the menu's part (start/MenuFiles.txt, held to these lists by
/// `MenuFirst.TheMenuComesUpWhole...`).
namespace ResourceLists {

/// The loading screen's own atlas.
inline constexpr const char* kLoadingAtlas = "gamelayer/load/load.plist";

/// An animation's description and the picture its atlas uses.
struct Animation {
    const char* file;
    const char* image;
};

/// Atlas images the menu and its screens use (buttons, gift bag, item icons, coin shop, pets):
/// the loading screen waits for these, the bar filling with the first five.
const std::vector<std::string>& menuAtlases();
/// Atlas images only a run and its overlays use (HUD, pause, results).
const std::vector<std::string>& runAtlases();
/// Every atlas image, menu's and run's, in the order the loading screen asks for them where every
/// file is already there (the desktop).
const std::vector<std::string>& allAtlases();
/// The animations the loading screen and the menu show: the hero and the pets.
const std::vector<Animation>& menuAnimations();
/// The animations of a run: effects, enemies, obstacles.
const std::vector<Animation>& runAnimations();
/// The pictures the menu and its hidden screens show besides the atlases (MainScene::pictures).
const std::vector<std::string>& menuImages();
/// Every image the loading screen and the first menu after it decode, in the order they are
/// needed: the screen's own, its animations', the atlases, the menu's pictures. With
/// `withRun`, the run's animations and atlases too (the loading screen then asks for them).
std::vector<std::string> launchImages(bool withRun);
/// The atlas description of an atlas image by its texture size; "" when no atlas has that size.
std::string atlasFor(const eng::Size& size);
/// Registers the frames of the atlas image `image` once its texture is in; one line naming it
/// when no atlas has its size (its frames are then absent).
void registerAtlas(const std::string& image, eng::Texture2D* texture);

}  // namespace ResourceLists
