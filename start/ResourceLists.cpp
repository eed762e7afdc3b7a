/*
 * Keeps the fixed lists of what is loaded for the menu and for a run, and finds the frame
 * description that belongs to a loaded atlas texture. The loading screen and RunResources walk the
 * lists, then pass each atlas texture that arrives to registerAtlas, which asks atlasFor for the
 * plist and adds its frames. The lists are built on first use and handed out by reference, so
 * callers may keep them and index into them.
 */
#include "start/ResourceLists.h"

#include <iterator>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "ui/menu/MainScene.h"

namespace {
// The size is compared exactly, both sides together: 377 x 419 gives gameover.plist, while 377 x
// 378 gives pause.plist. An atlas redrawn at another size needs its row changed too.
struct AtlasRow {
    float width, height;
    const char* plist;
};
// Atlas images are recognised by their texture size; the first matching row wins.
constexpr AtlasRow kAtlasTable[] = {
    {300, 512, "gamelayer/daoju.plist"},          {377, 419, "ui/fuhuo/gameover.plist"},
    {377, 378, "gamelayer/pause/pause.plist"},    {294, 426, "gamelayer/gemelayer01.plist"},
    {461, 792, "ui/upgrade/cw/cwxz.plist"},       {519, 385, "ui/jiesuan/jiesuan.plist"},
    {476, 449, "ui/ready/readyLayer.plist"},      {511, 573, "ui/upgrade/cw/cwxz_1.plist"},
    {173, 225, "ui/ready/shopfont.plist"},        {501, 422, "ui/dalibao/bigGilfBag.plist"},
};
// Decoded before the menu's atlases, with the pictures of the menu's animations between them.
constexpr const char* kLoadingImage = "gamelayer/load/load.png";
constexpr const char* kDigitsImage = "fonts/number.png";
}  // namespace

// Order matters: where the run's files are still coming, the first five are asked for at once and
// the two cwxz atlases only when the bar is full. Each name must also stand in allAtlases, because
// jumpScene waits for all seven and the desktop asks for that list alone.
const std::vector<std::string>& ResourceLists::menuAtlases() {
    static const std::vector<std::string> atlases = {
        "ui/ready/readyLayer.png", "ui/ready/shopfont.png", "ui/dalibao/bigGilfBag.png", "ui/fuhuo/gameover.png",
        "gamelayer/daoju.png",     "ui/upgrade/cw/cwxz.png", "ui/upgrade/cw/cwxz_1.png",
    };
    return atlases;
}

const std::vector<std::string>& ResourceLists::menuImages() {
    static const std::vector<std::string> images = MainScene::pictures();
    return images;
}

const std::vector<std::string>& ResourceLists::runAtlases() {
    static const std::vector<std::string> atlases = {"gamelayer/gemelayer01.png", "gamelayer/pause/pause.png",
                                                     "ui/jiesuan/jiesuan.png"};
    return atlases;
}

// Written out by hand as the seven menu atlases and the three run atlases, so a new atlas goes in
// here as well. Its size is the count of arrivals at which the loading screen marks the run ready.
const std::vector<std::string>& ResourceLists::allAtlases() {
    static const std::vector<std::string> atlases = {
        "gamelayer/gemelayer01.png", "gamelayer/daoju.png",   "ui/fuhuo/gameover.png", "gamelayer/pause/pause.png",
        "ui/upgrade/cw/cwxz.png",    "ui/jiesuan/jiesuan.png", "ui/ready/readyLayer.png", "ui/upgrade/cw/cwxz_1.png",
        "ui/ready/shopfont.png",     "ui/dalibao/bigGilfBag.png",
    };
    return atlases;
}

const std::vector<ResourceLists::Animation>& ResourceLists::menuAnimations() {
    static const std::vector<Animation> animations = {
        {"animation/hero/hero.ExportJson", "animation/hero/hero0.png"},
        {"animation/chongwu/chongwu.ExportJson", "animation/chongwu/chongwu0.png"},
    };
    return animations;
}

// RunResources numbers these after the three run atlases, so its step 4 is entry 1, the enemy
// animation.
const std::vector<ResourceLists::Animation>& ResourceLists::runAnimations() {
    static const std::vector<Animation> animations = {
        {"animation/texiao1/texiao1.ExportJson", "animation/texiao1/texiao10.png"},
        {"animation/enemy/enemy.ExportJson", "animation/enemy/enemy0.png"},
        {"animation/zhangaiwu/zhangaiwu.ExportJson", "animation/zhangaiwu/zhangaiwu0.png"},
    };
    return animations;
}

std::vector<std::string> ResourceLists::launchImages(bool withRun) {
    std::vector<std::string> images = {kLoadingImage};
    for (const Animation& animation : menuAnimations()) images.push_back(animation.image);
    if (withRun) {
        for (const Animation& animation : runAnimations()) images.push_back(animation.image);
    }
    images.push_back(kDigitsImage);
    // allAtlases already contains the menu's, so one list or the other is taken, never both, and
    // no atlas is named twice.
    const std::vector<std::string>& atlases = withRun ? allAtlases() : menuAtlases();
    images.insert(images.end(), atlases.begin(), atlases.end());
    images.insert(images.end(), menuImages().begin(), menuImages().end());
    return images;
}

std::string ResourceLists::atlasFor(const eng::Size& size) {
    for (const AtlasRow& row : kAtlasTable) {
        if (row.width == size.width && row.height == size.height) return row.plist;
    }
    return "";
}

// The texture must not be null; both loaders check before calling. The frames are chosen by size
// alone, and the image name serves only the log line.
void ResourceLists::registerAtlas(const std::string& image, eng::Texture2D* texture) {
    const eng::Size size = texture->getContentSize();
    const std::string plist = atlasFor(size);
    if (plist.empty()) {
        eng::log("atlas image \"%s\" has the unknown size %g x %g; its frames are absent", image.c_str(),
                 static_cast<double>(size.width), static_cast<double>(size.height));
        return;
    }
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist, texture);
}
