/*
 * Shows the game-over overlay and turns its two buttons into notifications: close asks for the
 * results, revive puts the hero back into the run. While the overlay is visible, a per-frame step
 * prepares the pictures of the results screen in advance, and it drops them again whenever the
 * overlay is hidden. Visibility therefore governs both the buttons and the preloading.
 */
#include "ui/run/GameOver.h"

#include "app/EventNames.h"
#include "app/GameGlobal.h"
#include "app/Music.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "ui/run/JieSuan.h"

GameOver* GameOver::MyThis = nullptr;

GameOver::~GameOver() {
    if (MyThis == this) MyThis = nullptr;
}

GameOver* GameOver::create() { return eng::createAutoreleased<GameOver>(); }

eng::Scene* GameOver::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (GameOver* layer = create()) scene->addChild(layer);
    return scene;
}

bool GameOver::init() {
    if (!Layer::init()) return false;
    MyThis = this;
    initUI();
    schedule([this](float) { stepResultsAhead(); }, 0, "resultsAhead");
    return true;
}

void GameOver::stepResultsAhead() {
    // Visibility is polled each frame, so whoever shows or hides the overlay need not tell the
    // preloader.
    if (!isVisible()) {
        resultsAhead_.release();  // revived, or not shown yet: the run needs none of them
        return;
    }
    // The plan is made once per showing; release on a hidden frame is what lets the next showing
    // plan again.
    if (!resultsAhead_.isPlanned()) resultsAhead_.plan(JieSuan::pictures());
    resultsAhead_.step();
}

void GameOver::initUI() {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    if (eng::Sprite* background = eng::Sprite::create("img_btnBG.png")) {
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background, -1);
    }
    eng::Sprite* panel = eng::Sprite::createWithSpriteFrameName("fuhuo_bgk.png");
    // Without the panel there are no buttons, since the menu is its child and they are placed in
    // its coordinates.
    if (!panel) return;
    panel->setPosition(win.width / 2, static_cast<float>(win.height / 1.7));
    addChild(panel, 1);

    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    panel->addChild(menu, 1, kMenuTag);

    const auto onPress = [this](eng::Ref* sender) { GameOver_callback_menu(sender); };
    const eng::Size p = panel->getContentSize();
    if (eng::MenuItemImage* close = eng::MenuItemImage::createWithSpriteFrameName("fuhuo_btn_1.png", "fuhuo_btn_2.png", onPress)) {
        const eng::Size s = close->getContentSize();
        close->setPosition(p.width - s.width / 2 - 5, p.height - s.height / 2 - 5);
        // kCloseTag equals kMenuTag, which does no harm because the two nodes have different
        // parents and getChildByTag is asked of one parent at a time.
        menu->addChild(close, 1, kCloseTag);
    }
    if (eng::MenuItemImage* revive = eng::MenuItemImage::createWithSpriteFrameName("fuhuo_btn_3.png", "fuhuo_btn_4.png", onPress)) {
        revive->setPosition(p.width / 2, revive->getContentSize().height + 10);
        menu->addChild(revive, 1, kReviveTag);
    }
}

void GameOver::GameOver_callback_menu(eng::Ref* sender) {
    if (!isVisible()) return;
    GameGlobal* global = GameGlobal::getInstance();
    global->music->playYxMusic("buy");
    auto& notifications = eng::NotificationCenter::getInstance();
    const int tag = static_cast<eng::Node*>(sender)->getTag();
    if (tag == kCloseTag) {
        notifications.postNotification(EventName::kJiesuan);
        global->music->pauseBackroundMusic();
        if (MyThis) MyThis->setVisible(false);
    } else if (tag == kReviveTag) {
        // This branch does not hide the overlay itself. The second notification makes
        // InfiniteLayer accept touches again.
        notifications.postNotification(EventName::kHeroreusme);
        notifications.postNotification(EventName::kStartInfiniteTouch);
    }
}
