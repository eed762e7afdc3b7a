/*
 * Shows a bar and a running hero until the run's resources are ready, then replaces itself with
 * the game scene. Entering the layer starts follow, which copies RunResources::share to the bar
 * and tests RunResources::ready. Nothing is loaded from here; the layer only watches.
 */
#include "start/RunWaitLayer.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/scene/Director.h"
#include "engine/ui/ControlSlider.h"
#include "run/GameScene.h"
#include "start/LoadResourceLayer.h"
#include "start/RunResources.h"

namespace {
constexpr float kHeroScale = 0.7f;  // as on the loading screen
}  // namespace

eng::Scene* RunWaitLayer::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (RunWaitLayer* layer = create()) scene->addChild(layer);
    return scene;
}

RunWaitLayer* RunWaitLayer::create() { return eng::createAutoreleased<RunWaitLayer>(); }

bool RunWaitLayer::init() {
    if (!Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance().getWinSize();
    // In the middle, clear of the page's notice at the bottom when the download stalls.
    float barTop = win.height / 2;
    if ((progressBar = LoadResourceLayer::createProgressBar())) {
        progressBar->setPosition(win.width / 2, win.height / 2);
        addChild(progressBar);
        barTop += progressBar->getContentSize().height;
    }
    if (eng::Armature* hero = eng::Armature::create("hero")) {
        hero->setPosition(win.width / 2, barTop);
        hero->getAnimation()->play("run");
        hero->setScale(kHeroScale);
        addChild(hero);
    }
    return true;
}

void RunWaitLayer::onEnter() {
    Layer::onEnter();
    // Called once directly so the bar starts at the share already reached instead of at 0.
    follow(0);
    schedule([this](float dt) { follow(dt); }, 0, "follow");
}

void RunWaitLayer::follow(float) {
    // With half the files received and no image in, share is 0.8 * 0.5 = 0.4, so the bar stands at
    // 40 of 100.
    if (progressBar) progressBar->setValue(RunResources::share() * progressBar->getMaximumValue());
    // The flag keeps a further call from creating a second game scene.
    if (leaving || !RunResources::ready()) return;
    leaving = true;
    eng::Director::getInstance().replaceScene(GameScene::createScene());
}
