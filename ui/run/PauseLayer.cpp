/*
 * Builds the pause picture with a column of up to three buttons and answers their presses. The
 * init method lays out continue, leave and options from top to bottom and gives them one callback,
 * which leads to pause_menu; there the tag of the pressed item decides between notifications, a
 * scene change and the options screen. MyThis is shared state: init points it at the newest
 * overlay, pause_menu hides the overlay through it, and the destructor clears it.
 */
#include "ui/run/PauseLayer.h"

#include "app/EventNames.h"
#include "app/GameGlobal.h"
#include "app/Music.h"
#include "app/SceneFlow.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/CaptionButton.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/storage/TextTable.h"
#include "ui/menu/OptionsLayer.h"

namespace {
constexpr float kOptionsCaptionSize = 26;
constexpr int kOptionsZ = 100;  // over the overlay's own picture and buttons
}  // namespace

PauseLayer* PauseLayer::MyThis = nullptr;

PauseLayer::~PauseLayer() {
    // A later overlay may have taken MyThis over by now, and destroying the older one must not
    // clear the newer one's pointer.
    if (MyThis == this) MyThis = nullptr;
}

PauseLayer* PauseLayer::create() { return eng::createAutoreleased<PauseLayer>(); }

eng::Scene* PauseLayer::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (PauseLayer* layer = create()) scene->addChild(layer);
    return scene;
}

bool PauseLayer::init() {
    if (!Layer::init()) return false;
    MyThis = this;
    const eng::Size win = eng::Director::getInstance().getWinSize();

    eng::Sprite* background = eng::Sprite::create("andi.png");
    if (!background) return true;  // missing art: an empty overlay
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, -2);

    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    // The menu is a child of the picture, so the button positions below are in the picture's
    // coordinates and use its size, not the window's.
    background->addChild(menu, 10, kMenuTag);

    const auto onPress = [this](eng::Ref* sender) { pause_menu(sender); };
    const eng::Size bg = background->getContentSize();
    eng::MenuItemImage* resume = eng::MenuItemImage::createWithSpriteFrameName("continuebtn2.png", "continuebtn1.png", onPress);
    if (resume) {
        resume->setPosition(bg.width / 2, bg.height * 0.6f);
        menu->addChild(resume, 10, kContinueTag);
    }
    eng::MenuItemImage* leave = eng::MenuItemImage::createWithSpriteFrameName("startGamebtn2.png", "startGamebtn1.png", onPress);
    if (leave) {
        // Leave sits its own height plus 20 below continue: 84 lower for a height of 64. Without
        // continue it is measured from the place continue would have had.
        const eng::Vec2 above = resume ? resume->getPosition() : eng::Vec2(bg.width / 2, bg.height * 0.6f);
        leave->setPosition(above.x, above.y - leave->getContentSize().height - 20);
        menu->addChild(leave, 10, kLeaveTag);
    }
    // The options button: the leave button's size, below it.
    const eng::Size size = leave ? leave->getContentSize() : eng::Size(180, 64);
    if (auto* settings = eng::CaptionButton::create(eng::text("options.title"), "ui/options/button.png",
                                                    "ui/options/button_down.png", size, kOptionsCaptionSize, onPress)) {
        const eng::Vec2 above = leave ? leave->getPosition() : eng::Vec2(bg.width / 2, bg.height * 0.6f);
        settings->setPosition(above.x, above.y - size.height - 20);
        menu->addChild(settings, 10, kOptionsTag);
    }
    return true;
}

void PauseLayer::pause_menu(eng::Ref* sender) {
    if (!isVisible()) return;
    GameGlobal::getInstance()->music->playYxMusic("buy");
    auto* item = static_cast<eng::Node*>(sender);
    auto& notifications = eng::NotificationCenter::getInstance();
    if (item->getTag() == kContinueTag) {
        notifications.postNotification(EventName::kPause);
        if (MyThis) MyThis->setVisible(false);
        notifications.postNotification(EventName::kStartInfiniteTouch);
    } else if (item->getTag() == kLeaveTag) {
        eng::Director::getInstance().replaceScene(SceneFlow::createLoadingScene());
    } else if (item->getTag() == kOptionsTag) {
        // Built when first asked for: most pauses never open it.
        if (!options && (options = OptionsLayer::create(OptionsLayer::Place::Run))) addChild(options, kOptionsZ);
        // A failed create leaves options null, so nothing opens and the next press tries again;
        // once built, the same child is reopened.
        if (options) options->open();
    }
}
