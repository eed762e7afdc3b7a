// Property-list atlases: frames cut from the texture the list names (or the one beside it).
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzWorkspace& workspace = FuzzWorkspace::get();
    // Beside the game's own atlas image, so a list that names no texture still finds one.
    const char* file = "gamelayer/daoju.plist";
    workspace.write(file, data, size);
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    if (frames.addSpriteFramesWithFile(file)) {
        // A frame whose rectangle lies outside its texture must still make a sprite safely.
        for (const char* name : {"fuzz", "a.png", "frame"})
            if (eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(name)) workspace.draw(sprite);
    }
    workspace.settle();
    return 0;
}
