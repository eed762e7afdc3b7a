#include "start/LoadResourceLayer.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "actors/PetFactory.h"
#include "actors/BasePet.h"
#include "app/GameGlobal.h"
#include "app/Music.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/ControlSlider.h"
#include "profile/ProfileStore.h"
#include "ui/menu/MainScene.h"

namespace {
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
const char* const kAtlasImages[LoadResourceLayer::kAtlasCount] = {
    "gamelayer/gemelayer01.png", "gamelayer/daoju.png",   "ui/fuhuo/gameover.png", "gamelayer/pause/pause.png",
    "ui/upgrade/cw/cwxz.png",    "ui/jiesuan/jiesuan.png", "ui/ready/readyLayer.png", "ui/upgrade/cw/cwxz_1.png",
    "ui/ready/shopfont.png",     "ui/dalibao/bigGilfBag.png",
};
constexpr const char* kOwnAtlas = "gamelayer/load/load.plist";  // the screen's own pictures
const char* const kAnimations[] = {
    "animation/hero/hero.ExportJson",       "animation/chongwu/chongwu.ExportJson",
    "animation/texiao1/texiao1.ExportJson", "animation/enemy/enemy.ExportJson",
    "animation/zhangaiwu/zhangaiwu.ExportJson",
};
// Decoded before the atlases: the screen's own pictures, those of the animations above, the
// percent digits.
const char* const kScreenImages[] = {
    "gamelayer/load/load.png",         "animation/hero/hero0.png",     "animation/chongwu/chongwu0.png",
    "animation/texiao1/texiao10.png",  "animation/enemy/enemy0.png",   "animation/zhangaiwu/zhangaiwu0.png",
    "fonts/number.png",
};
// Decoded after them, when the menu is built: its pictures and those of its hidden screens.
const char* const kMenuImages[] = {
    "ui/bg_pet.jpg",   "fonts/wz_bai.png", "ui/andi.png",   "ui/bg_moneyshop.png", "ui/shop/number_buy_jinbi.png",
    "fonts/wz_lan.png", "fonts/dayw.png", "ui/options/gear.png", "ui/options/gear_down.png",
};
constexpr int kTipCount = 16;
constexpr int kDotCount = 4;
constexpr float kDotInterval = 0.2f;  // seconds
constexpr float kJumpDelay = 1.0f;    // seconds after the bar is full
constexpr float kBarMaximum = 100;
constexpr int kAtlasesToFill = 5;  // each atlas moves the bar a fifth of the way
constexpr float kProgressOffset = 15;  // the progress picture sits this far right of the frame
constexpr int kBarZ = 10;
constexpr int kHeroZ = 11;
}  // namespace

LoadResourceLayer::LoadResourceLayer() : loads(std::make_shared<LoadState>()) {
    srand48(static_cast<long>(eng::Clock::now()));
}

LoadResourceLayer::~LoadResourceLayer() { loads->screen = nullptr; }

std::vector<std::string> LoadResourceLayer::launchImages() {
    std::vector<std::string> images(std::begin(kScreenImages), std::end(kScreenImages));
    images.insert(images.end(), std::begin(kAtlasImages), std::end(kAtlasImages));
    images.insert(images.end(), std::begin(kMenuImages), std::end(kMenuImages));
    return images;
}

eng::Scene* LoadResourceLayer::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (LoadResourceLayer* layer = create()) scene->addChild(layer);
    return scene;
}

LoadResourceLayer* LoadResourceLayer::create() { return eng::createAutoreleased<LoadResourceLayer>(); }

bool LoadResourceLayer::init() {
    if (!Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance().getWinSize();
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kOwnAtlas);
    readUserData();
    for (const char* file : kAnimations) eng::ArmatureDataManager::getInstance().addArmatureFileInfo(file);

    eng::Vec2 barPos(win.width / 2, 0);
    float barHeight = 0;
    if ((progressBar = eng::ControlSlider::create("bar-jiaza.png", "jiaza.png", "collider.png"))) {
        if (eng::Sprite* fill = progressBar->getProgressSprite()) fill->setPositionX(fill->getPositionX() + kProgressOffset);
        barHeight = progressBar->getContentSize().height;
        barPos = eng::Vec2(win.width / 2, 2 * barHeight);
        progressBar->setPosition(barPos);
        progressBar->setEnabled(false);
        progressBar->setValue(0);
        progressBar->setMaximumValue(kBarMaximum);
        addChild(progressBar, kBarZ);
    }

    eng::Vec2 heroPos(win.width / 2, barPos.y + barHeight);
    if (eng::Armature* hero = eng::Armature::create("hero")) {
        hero->setPosition(heroPos);
        hero->getAnimation()->play("run");
        hero->setScale(0.7f);
        addChild(hero, kHeroZ);
    }

    if ((percentLabel = eng::Label::createWithBMFont("fonts/number.fnt", "0"))) {
        percentLabel->setPosition(barPos);
        addChild(percentLabel, kBarZ);
    }

    if (BasePet* pet = PetFactory::newBasePetInstance()) {
        pet->setPosition(heroPos.x - 100, heroPos.y + 90);
        addChild(pet, kHeroZ);
    }

    if (percentLabel) {
        if (eng::Sprite* sign = eng::Sprite::createWithSpriteFrameName("baifenhao.png")) {
            percentLabel->addChild(sign, 1, kPercentSignTag);
            placePercentSign();
        }
    }

    char tipName[16];
    std::snprintf(tipName, sizeof tipName, "load%d.png", static_cast<int>(lrand48() % kTipCount + 1));
    eng::Vec2 tipPos(barPos.x - 30, barPos.y - barHeight);
    eng::Size tipSize;
    if ((tip = eng::Sprite::createWithSpriteFrameName(tipName))) {
        tip->setPosition(tipPos);
        addChild(tip, kBarZ);
        tipSize = tip->getContentSize();
    }
    for (int i = 0; i < kDotCount; ++i) {
        eng::Sprite* dot = eng::Sprite::createWithSpriteFrameName("dian.png");
        if (!dot) break;
        dot->setVisible(false);
        dot->setPosition(tipPos.x + tipSize.width * 0.5f + 20 + 20 * static_cast<float>(i), tipPos.y);
        addChild(dot, kHeroZ);
        dots.push_back(dot);
    }

    // Atlases register their frames even after this screen is gone; only progress needs it.
    loads->screen = this;
    for (const char* image : kAtlasImages) {
        std::shared_ptr<LoadState> state = loads;
        eng::TextureCache::getInstance().addImageAsync(image, [state, image](eng::Texture2D* texture) {
            // A failed atlas counts as done: its frames are absent, and the menu comes up anyway.
            // The texture cache has named a missing or unreadable image already.
            if (texture) {
                const std::string plist = getPath(texture->getContentSize());
                if (plist.empty()) {
                    eng::log("LoadResourceLayer: atlas image \"%s\" has the unknown size %g x %g; its frames are absent",
                             image, static_cast<double>(texture->getContentSize().width),
                             static_cast<double>(texture->getContentSize().height));
                } else {
                    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist, texture);
                }
            }
            ++state->arrived;
            if (state->screen) state->screen->addFrame(texture);
        });
    }
    return true;
}

void LoadResourceLayer::readUserData() { GameGlobal::getInstance()->loadProfile(); }

bool LoadResourceLayer::registerEverything() {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    bool all = frames.addSpriteFramesWithFile(kOwnAtlas);
    for (const AtlasRow& row : kAtlasTable) all = frames.addSpriteFramesWithFile(row.plist) && all;
    for (const char* file : kAnimations) all = eng::ArmatureDataManager::getInstance().addArmatureFileInfo(file) && all;
    return all;
}

std::string LoadResourceLayer::getPath(const eng::Size& size) {
    for (const AtlasRow& row : kAtlasTable) {
        if (row.width == size.width && row.height == size.height) return row.plist;
    }
    return "";
}

void LoadResourceLayer::onEnter() {
    Layer::onEnter();
    schedule([this](float dt) { update_dian(dt); }, kDotInterval, "update_dian");
    GameGlobal::getInstance()->music->playBackroundMusic("musicZJM", true);
}

void LoadResourceLayer::onExit() { Layer::onExit(); }

void LoadResourceLayer::placePercentSign() {
    eng::Node* sign = percentLabel ? percentLabel->getChildByTag(kPercentSignTag) : nullptr;
    if (!sign) return;
    const eng::Size label = percentLabel->getContentSize();
    sign->setPosition(label.width + 10, label.height * 0.5f);
}

void LoadResourceLayer::addFrame(eng::Texture2D*) {
    progress();
    if (waitingForAtlases && loads->arrived >= kAtlasCount) jumpScene(0);
}

void LoadResourceLayer::progress() {
    if (progressBar) {
        const float maximum = progressBar->getMaximumValue();
        progressBar->setValue(progressBar->getValue() + maximum / kAtlasesToFill);
        if (percentLabel) {
            percentLabel->setString(std::to_string(static_cast<int>(progressBar->getValue())));
            placePercentSign();
        }
    }
    // Counted, not read off the bar: without its pictures there is no bar, and the menu must
    // still follow.
    if (loads->arrived >= kAtlasesToFill && !jumpScheduled) {
        jumpScheduled = true;
        if (percentLabel) percentLabel->setString("100");
        placePercentSign();
        scheduleOnce([this](float dt) { jumpScene(dt); }, kJumpDelay, "jumpScene");
    }
}

void LoadResourceLayer::update_dian(float) {
    for (eng::Sprite* dot : dots) {
        if (!dot->isVisible()) {
            dot->setVisible(true);
            return;
        }
    }
    for (eng::Sprite* dot : dots) dot->setVisible(false);
}

void LoadResourceLayer::jumpScene(float) {
    // The menu uses every atlas: wait for the last one to arrive or fail rather than build it
    // while frames are still on their way.
    if (loads->arrived < kAtlasCount) {
        waitingForAtlases = true;
        return;
    }
    waitingForAtlases = false;
    loads->screen = nullptr;
    eng::Director::getInstance().replaceScene(MainScene::createScene());
}
