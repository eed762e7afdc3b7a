/*
 * Builds small engine scenes in code and finds them by name. A static table maps a name to its
 * builder, and a builder runs only when its name is looked up, so listing the names makes no
 * scene. The sprites scene draws all its squares from one checkerboard that the texture cache
 * keeps; the labels scene copies its words from the text table while it is built, so the language
 * has to be applied before that.
 */
#include "cli/EngineDemos.h"

#include <functional>
#include <map>
#include <string>

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/TextTable.h"

namespace {

constexpr int kCheckerSize = 64;         // pixels
// 64 / 16 gives four cells a side, and the 32-pixel cut in the sprites scene covers two by two of
// them.
constexpr int kCheckerCell = 16;         // pixels
constexpr float kSpinSpeed = 30.0f;      // degrees per second

/// A checkerboard made in memory, so the demo needs no asset files.
eng::Texture2D* checkerTexture() {
    // The key under which the cache is asked first and filled last, so a later call gets the same
    // texture without painting it again.
    const char* const kKey = "demo/checker";
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    if (eng::Texture2D* t = cache.getTextureForKey(kKey)) return t;
    eng::Image image;
    image.width = image.height = kCheckerSize;
    image.rgba.resize(size_t(kCheckerSize * kCheckerSize * 4));
    for (int y = 0; y < kCheckerSize; ++y) {
        for (int x = 0; x < kCheckerSize; ++x) {
            // Pixel (20, 5) lies in cell (1, 0): the sum 1 is odd, so it is red. Pixel (20, 20)
            // lies in cell (1, 1): the sum 2 is even, so it is light.
            const bool light = ((x / kCheckerCell) + (y / kCheckerCell)) % 2 == 0;
            uint8_t* p = &image.rgba[size_t((y * kCheckerSize + x) * 4)];
            p[0] = light ? 250 : 200;
            p[1] = light ? 250 : 40;
            p[2] = light ? 250 : 40;
            p[3] = 255;
        }
    }
    return cache.addImage(std::move(image), kKey);
}

eng::Scene* spritesDemo() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B{30, 50, 80, 255}), -1);
    eng::Texture2D* checker = checkerTexture();

    // Overlapping squares: later z on top, the middle one half transparent.
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(checker);
        // The centres step by 50 and 30 pixels, less than the 64-pixel side, so neighbouring
        // squares overlap and show their z order.
        s->setPosition(150.0f + 50.0f * float(i), 300.0f - 30.0f * float(i));
        s->setOpacity(i == 1 ? 128 : 255);
        scene->addChild(s, i);
    }
    // A spinning parent carries a scaled, flipped child and a quarter cut by rectangle.
    eng::Node* spinner = eng::Node::create();
    spinner->setPosition(520, 240);
    scene->addChild(spinner);
    eng::Sprite* big = eng::Sprite::createWithTexture(checker);
    big->setScale(2.0f);
    big->setColor(eng::Color3B{120, 200, 255});
    spinner->addChild(big);
    eng::Sprite* quarter = eng::Sprite::createWithTexture(checker, eng::Rect(0, 0, 32, 32));
    quarter->setPosition(110, 0);
    quarter->setFlippedX(true);
    spinner->addChild(quarter);
    // Scaling by dt keeps the speed independent of the frame rate: half a second adds 15 degrees,
    // a full turn takes 12 seconds. The timer sits on the node whose raw pointer it captures.
    spinner->schedule([spinner](float dt) { spinner->setRotation(spinner->getRotation() + kSpinSpeed * dt); }, 0,
                      "spin");
    return scene;
}

eng::Scene* labelsDemo() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B{20, 20, 30, 255}), -1);
    // The game's own texts in the language chosen, so the lines show what its labels will.
    struct Line {
        std::string text;
        float size;
        eng::Color3B color;
    };
    eng::TextTable& texts = eng::TextTable::getInstance();
    const Line lines[] = {
        {texts.get("menu.full_level"), 40, {255, 220, 80}},
        {texts.get("pet.14.name"), 32, {255, 255, 255}},
        {texts.format("pet.cooldown", "18.0"), 28, {120, 220, 255}},
        {texts.format("pet.chance", "25"), 24, {200, 255, 160}},
    };
    float y = 380;
    for (const Line& line : lines) {
        if (eng::Label* label = eng::Label::createWithSystemFont(line.text, "Arial", line.size)) {
            label->setColor(line.color);
            label->setPosition(400, y);
            scene->addChild(label);
        }
        // Moves on even when no label was made, so the other lines keep their places at 380, 300,
        // 220 and 140; the digits at 60 continue the same step.
        y -= 80;
    }
    // The game's digits font, when the assets are there.
    if (eng::Label* digits = eng::Label::createWithBMFont("fonts/number.fnt", "0123456789")) {
        digits->setPosition(400, 60);
        scene->addChild(digits);
    }
    return scene;
}

const std::map<std::string, std::function<eng::Scene*()>>& demos() {
    // The map sorts by key, so the names are listed as labels, then sprites, whatever order the
    // rows have here.
    static const std::map<std::string, std::function<eng::Scene*()>> table = {
        {"sprites", spritesDemo},
        {"labels", labelsDemo},
    };
    return table;
}

}  // namespace

eng::Scene* createEngineDemo(const std::string& name) {
    auto it = demos().find(name);
    return it == demos().end() ? nullptr : it->second();
}

std::vector<std::string> engineDemoNames() {
    std::vector<std::string> names;
    for (const auto& [name, make] : demos()) names.push_back(name);
    return names;
}
