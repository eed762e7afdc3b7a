/*
 * Shows the gift bag as a modal layer and pays out its contents. init builds the panel, its two
 * buttons and a listener that swallows touches; open shows the layer and grows the panel. Both
 * buttons lead to callBackCloseLayer, which pays first if the bag is taken, then hides the layer
 * and posts the event that hands control back. GameGlobal's giftBagShowCount decides whether that
 * event goes to the run or to the main menu.
 */
#include "ui/menu/BigGilfLayer.h"

#include "app/EventNames.h"
#include "app/GameGlobal.h"
#include "app/Music.h"
#include "engine/actions/Action.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "profile/User.h"
#include "engine/ui/MenuItemImage.h"

namespace {
constexpr int kBundleCoins = 8000;
struct BundleItem {
    int id;
    int price;  // coin price of a newly owned record
    int count;
};
// A player with 2 of item 8 ends with 8; one without a record of it gets a new record with price
// 400 and number 6.
constexpr BundleItem kBundle[] = {{8, 400, 6}, {2, 700, 8}, {6, 1200, 6}};
constexpr float kOpenScale = 0.2f;
constexpr float kOpenTime = 0.3f;  // seconds
// Values of giftBagShowCount that matter here: closing the layer at 1 moves it to 2, so a later
// close takes the menu branch.
constexpr int kShownInRun = 1;
constexpr int kClosedAfterRun = 2;
}  // namespace

BigGilfLayer* BigGilfLayer::create() { return eng::createAutoreleased<BigGilfLayer>(); }

BigGilfLayer::~BigGilfLayer() {
    // Null when init stopped before creating the listener. The release matches the retain in init.
    if (modalListener) {
        eng::Director::getInstance().getEventDispatcher().removeEventListener(modalListener);
        modalListener->release();
    }
}

bool BigGilfLayer::init() {
    if (!Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance().getWinSize();

    modalListener = eng::EventListenerTouchOneByOne::create();
    modalListener->retain();
    modalListener->setSwallowTouches(true);
    // Claiming the touch, with swallowing on, keeps it from whatever lies behind the layer.
    modalListener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(modalListener, this);

    if (eng::Sprite* backdrop = eng::Sprite::create("andi.png")) {
        backdrop->setPosition(win.width / 2, win.height / 2);
        addChild(backdrop, -1, kBackdropTag);
    }
    eng::Sprite* panel = eng::Sprite::createWithSpriteFrameName("dalibao-1.png");
    if (!panel) return true;
    panel->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(panel, 0, kPanelTag);

    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    panel->addChild(menu, 10, kMenuTag);
    // One handler serves both buttons, which it tells apart by their tags.
    const auto onPress = [this](eng::Ref* sender) { callBackCloseLayer(sender); };
    const eng::Size p = panel->getContentSize();
    if (eng::MenuItemImage* close = eng::MenuItemImage::createWithSpriteFrameName("fuhuo_btn_1.png", "fuhuo_btn_2.png", onPress)) {
        const eng::Size s = close->getContentSize();
        // Positions are in the panel's coordinates: in a panel 500 wide, a button 60 wide is
        // centred at x 470, flush with the right edge.
        close->setPosition(p.width - s.width / 2, p.height - s.height / 2 - 5);
        menu->addChild(close, 10, kCloseTag);
    }
    if (eng::MenuItemImage* take = eng::MenuItemImage::createWithSpriteFrameName("anniu.png", "anniu-1.png", onPress)) {
        take->setPosition(p.width / 2, take->getContentSize().height + 2);
        menu->addChild(take, 10, kTakeTag);
    }
    return true;
}

void BigGilfLayer::open() {
    setVisible(true);
    setTouchEnabled(true);
    if (eng::Node* panel = getChildByTag(kPanelTag)) {
        // The small scale is set anew, so the growth also plays when the layer is opened again.
        panel->setScale(kOpenScale);
        panel->runAction(eng::ScaleTo::create(kOpenTime, 1.0f));
    }
}

void BigGilfLayer::setTouchEnabled(bool enabled) {
    if (modalListener) modalListener->setEnabled(enabled);
}

bool BigGilfLayer::isTouchEnabled() const { return modalListener && modalListener->isEnabled(); }

void BigGilfLayer::callBackCloseLayer(eng::Ref* sender) {
    // A press that arrives once the layer is hidden is ignored, so the bag cannot be paid out
    // twice in one showing.
    if (!isVisible()) return;
    GameGlobal* global = GameGlobal::getInstance();
    global->music->playYxMusic("buy");
    if (static_cast<eng::Node*>(sender)->getTag() == kTakeTag) callBackGetBigGilfbag();
    setVisible(false);
    setTouchEnabled(false);
    auto& notifications = eng::NotificationCenter::getInstance();
    if (global->giftBagShowCount == kShownInRun) {
        notifications.postNotification(EventName::kPauseGame);
        global->giftBagShowCount = kClosedAfterRun;
    } else {
        notifications.postNotification(EventName::kStartMainTouch);
    }
}

void BigGilfLayer::callBackGetBigGilfbag() {
    GameGlobal* global = GameGlobal::getInstance();
    User* user = global->user;
    user->goldenNumber += kBundleCoins;
    for (const BundleItem& item : kBundle) {
        bool owned = false;
        // The new record is appended after this loop and not inside it, because growing the list
        // would invalidate the iteration.
        for (ShopInfo& record : user->propList) {
            if (record.getSID() != item.id) continue;
            record.setNumber(record.getNumber() + item.count);
            owned = true;
        }
        if (!owned) user->propList.emplace_back(item.id, item.price, item.count);
    }
    // The shop list keeps its own counts of the same items, so they are raised too. Items absent
    // from it are not added.
    for (const BundleItem& item : kBundle) {
        for (ShopInfo& record : global->shopList) {
            if (record.getSID() == item.id) record.setNumber(record.getNumber() + item.count);
        }
    }
    // Saved here, wherever the bag is taken: a run or the results screen has no menu to save it.
    global->saveProfile(ProfileStore::SaveKind::Full);
    // Posted after the counts are changed and saved, so listeners that read them see the new
    // values.
    auto& notifications = eng::NotificationCenter::getInstance();
    notifications.postNotification(EventName::kReflushGoldenNumber);
    notifications.postNotification(EventName::kSaveUserData);
    notifications.postNotification(EventName::kReloadeData);
}
