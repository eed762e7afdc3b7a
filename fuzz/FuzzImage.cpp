// Images through the game's texture look-up: an atlas picture decoded from its file, its frames
// cut from whatever size it turned out to be, sprites made from them and drawn.
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzWorkspace& workspace = FuzzWorkspace::get();
    const char* image = "gamelayer/daoju.png";
    workspace.write(image, data, size);
    if (eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(image)) {
        eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
        if (frames.addSpriteFramesWithFile("gamelayer/daoju.plist", texture)) {
            for (const char* name : {"bocai.png", "yinxing.png"})
                if (eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(name)) workspace.draw(sprite);
        }
        if (eng::Sprite* whole = eng::Sprite::createWithTexture(texture)) workspace.draw(whole);
    }
    workspace.settle();
    return 0;
}
