#include "start/LoadResourceLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "actors/PetFactory.h"
#include "actors/BasePet.h"
#include "app/GameGlobal.h"
#include "app/Music.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Clock.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/ControlSlider.h"
#include "profile/ProfileStore.h"
#include "start/ResourceLists.h"
#include "start/RunResources.h"
#include "ui/menu/MainScene.h"

namespace {
constexpr int kTipCount = 16;
constexpr int kDotCount = 4;
constexpr float kDotInterval = 0.2f;  // seconds
constexpr float kJumpDelay = 1.0f;    // seconds after the bar is full
constexpr float kBarMaximum = 100;
constexpr int kAtlasesToFill = 5;  // each atlas moves the bar a fifth of the way
int menuAtlasCount() { return static_cast<int>(ResourceLists::menuAtlases().size()); }
constexpr float kProgressOffset = 15;  // the progress picture sits this far right of the frame
constexpr int kBarZ = 10;
constexpr int kHeroZ = 11;
}  // namespace

LoadResourceLayer::LoadResourceLayer() : loads(std::make_shared<LoadState>()) {
    // Seeds the lrand48 sequence from which init draws the tip picture.
    srand48(static_cast<long>(eng::Clock::now()));
}

// Pending callbacks hold their own reference to the state, so it survives this layer. Clearing the
// pointer keeps a late one from calling into a destroyed screen.
LoadResourceLayer::~LoadResourceLayer() { loads->screen = nullptr; }

std::vector<std::string> LoadResourceLayer::launchImages() { return ResourceLists::launchImages(RunResources::filesAreHere()); }

eng::Scene* LoadResourceLayer::createScene() {
    eng::Scene* scene = eng::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, but an empty one.
    if (LoadResourceLayer* layer = create()) scene->addChild(layer);
    return scene;
}

LoadResourceLayer* LoadResourceLayer::create() { return eng::createAutoreleased<LoadResourceLayer>(); }

bool LoadResourceLayer::init() {
    if (!Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance().getWinSize();
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(ResourceLists::kLoadingAtlas);
    readUserData();
    // Where every file is already there (the desktop), the screen registers every animation and
    // asks for every atlas at once; where the run's files are still on their way (the browser),
    // only the menu's, and the run's part loads behind the menu (start/RunResources).
    const bool everyFileHere = loads->everyFileHere = RunResources::filesAreHere();
    for (const ResourceLists::Animation& animation : ResourceLists::menuAnimations())
        eng::ArmatureDataManager::getInstance().addArmatureFileInfo(animation.file);
    if (everyFileHere) {
        for (const ResourceLists::Animation& animation : ResourceLists::runAnimations())
            eng::ArmatureDataManager::getInstance().addArmatureFileInfo(animation.file);
    }

    eng::Vec2 barPos(win.width / 2, 0);
    float barHeight = 0;
    if ((progressBar = createProgressBar())) {
        barHeight = progressBar->getContentSize().height;
        barPos = eng::Vec2(win.width / 2, 2 * barHeight);
        progressBar->setPosition(barPos);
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
    // The bar fills with the first five to arrive. Where only the menu's part is asked for now,
    // the menu's other atlases, like its pictures, are asked for while the last second passes,
    // so where images decode on this thread (the browser) the screen shows sooner and the menu
    // builds without decoding.
    loads->screen = this;
    if (everyFileHere) {
        RunResources::askedWithTheMenu();
        for (const std::string& image : ResourceLists::allAtlases()) loadAtlas(loads, image);
    } else {
        for (int i = 0; i < kAtlasesToFill && i < menuAtlasCount(); ++i) loadAtlas(loads, ResourceLists::menuAtlases()[static_cast<size_t>(i)]);
    }
    return true;
}

eng::ControlSlider* LoadResourceLayer::createProgressBar() {
    eng::ControlSlider* bar = eng::ControlSlider::create("bar-jiaza.png", "jiaza.png", "collider.png");
    if (!bar) return nullptr;
    if (eng::Sprite* fill = bar->getProgressSprite()) fill->setPositionX(fill->getPositionX() + kProgressOffset);
    bar->setEnabled(false);
    bar->setValue(0);
    bar->setMaximumValue(kBarMaximum);
    return bar;
}

void LoadResourceLayer::loadAtlas(const std::shared_ptr<LoadState>& state, const std::string& image) {
    eng::TextureCache::getInstance().addImageAsync(image, [state, image](eng::Texture2D* texture) {
        // A failed atlas counts as done: its frames are absent, and the menu comes up anyway.
        // The texture cache has named a missing or unreadable image already.
        if (texture) ResourceLists::registerAtlas(image, texture);
        ++state->arrived;
        const std::vector<std::string>& menu = ResourceLists::menuAtlases();
        if (std::find(menu.begin(), menu.end(), image) != menu.end()) ++state->menuArrived;
        // Asked for at once, the run's atlases are in with the others: nothing loads behind the menu.
        if (state->everyFileHere && state->arrived == static_cast<int>(ResourceLists::allAtlases().size())) RunResources::markReady();
        if (state->screen) state->screen->addFrame(texture);
    });
}

void LoadResourceLayer::loadMenuImagesFrom(size_t index) {
    const std::vector<std::string>& images = ResourceLists::menuImages();
    if (index >= images.size()) return;
    // One a frame: each asks for the next when it is in. The cache keeps them for the menu.
    eng::TextureCache::getInstance().addImageAsync(images[index], [index](eng::Texture2D*) { loadMenuImagesFrom(index + 1); });
}

void LoadResourceLayer::readUserData() { GameGlobal::getInstance()->loadProfile(); }

bool LoadResourceLayer::registerEverything() {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    eng::ArmatureDataManager& animations = eng::ArmatureDataManager::getInstance();
    bool all = frames.addSpriteFramesWithFile(ResourceLists::kLoadingAtlas);
    for (const std::string& image : ResourceLists::allAtlases()) {
        all = frames.addSpriteFramesWithFile(image.substr(0, image.rfind('.')) + ".plist") && all;
    }
    for (const auto* list : {&ResourceLists::menuAnimations(), &ResourceLists::runAnimations()}) {
        for (const ResourceLists::Animation& animation : *list) all = animations.addArmatureFileInfo(animation.file) && all;
    }
    RunResources::markReady();
    return all;
}

std::string LoadResourceLayer::getPath(const eng::Size& size) { return ResourceLists::atlasFor(size); }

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
    // Depends on the label's current width, so it has to be placed again whenever the text
    // changes, for example from "80" to "100".
    sign->setPosition(label.width + 10, label.height * 0.5f);
}

void LoadResourceLayer::addFrame(eng::Texture2D*) {
    progress();
    if (waitingForAtlases && loads->menuArrived >= menuAtlasCount()) jumpScene(0);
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
        if (!loads->everyFileHere) {
            for (size_t i = kAtlasesToFill; i < ResourceLists::menuAtlases().size(); ++i) loadAtlas(loads, ResourceLists::menuAtlases()[i]);
        }
        loadMenuImagesFrom(0);
    }
}

void LoadResourceLayer::update_dian(float) {
    // One more dot appears per tick, and the tick after the fourth hides them all. A cycle is
    // therefore five ticks of 0.2 s, one second.
    for (eng::Sprite* dot : dots) {
        if (!dot->isVisible()) {
            dot->setVisible(true);
            return;
        }
    }
    for (eng::Sprite* dot : dots) dot->setVisible(false);
}

void LoadResourceLayer::jumpScene(float) {
    // The menu uses each of its atlases: wait for the last one to arrive or fail rather than
    // build it while frames are still on their way.
    if (loads->menuArrived < menuAtlasCount()) {
        waitingForAtlases = true;
        return;
    }
    waitingForAtlases = false;
    loads->screen = nullptr;
    eng::Director::getInstance().replaceScene(MainScene::createScene());
    RunResources::menuIsUp();
}
