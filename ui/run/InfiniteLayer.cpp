/*
 * Runs the HUD of a run: it draws score, stamina, items and controls, and turns input into hero
 * states and notifications. Fingers on fly and jump go to onTouchBegan and onTouchEnded, while the
 * other buttons go through menu_jineng. Keys are replayed as touches at a button's centre, so they
 * obey the same rules as fingers. Pausing is a flag in GameGlobal, and resuming runs a three-image
 * countdown that ends by pressing the pause button in code. The stamina and score labels double as
 * the values that get_tl and getSroce read back.
 */
#include "ui/run/InfiniteLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "actors/BaseHero.h"
#include "actors/BaseProp.h"
#include "actors/PropFactory.h"
#include "app/EventNames.h"
#include "app/GameGlobal.h"
#include "app/Music.h"
#include "engine/actions/Action.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/Menu.h"
#include "profile/User.h"
#include "rules/HeroMotion.h"
#include "engine/ui/MenuItemImage.h"
#include "ui/run/PauseLayer.h"

namespace {
constexpr int kChildZ = 100;
// Above kChildZ, so the pause screen covers the buttons and the countdown images.
constexpr int kPauseLayerZ = 300;
using RunRules::kFlyMinimum;
using RunRules::kStaminaMax;
constexpr float kSkillMax = 255;
// One step adds 255 / 2500 = 0.102 to the dial; at 60 frames a second a full charge takes about 42
// seconds.
constexpr float kSkillSteps = 2500;    // frames to charge the skill from empty
constexpr float kSkillDuration = 1.5f; // seconds until the skill is closed
constexpr float kCountdownStep = 1.0f; // seconds per countdown image

// Touch ids of the desktop keys, apart from the mouse's and the fingers'.
constexpr int kJumpKeyTouch = 9001;
// Differs from the jump key's id so that both can be held at once: touchStarts_ keeps one entry
// per id.
constexpr int kFlyKeyTouch = 9002;
// One id serves all the tapping keys, because a tap begins and ends within a single key press.
constexpr int kTapKeyTouch = 9003;

/// The item button `row` places from the top of the screen (slot 0 stands lowest).
constexpr int itemTagFromTop(int row) { return InfiniteLayer::kFirstItemTag + User::kBackpackSlots - 1 - row; }

// Backpack item ids (shop catalogue).
constexpr int kItemShield = 1;
constexpr int kItemDash = 2;
constexpr int kItemBurr = 5;
constexpr int kItemBanana = 6;
constexpr int kItemBucket = 8;
}  // namespace

InfiniteLayer* InfiniteLayer::MyThis = nullptr;

// The listeners were retained in init and their callbacks capture this, so they are taken off the
// dispatcher and released before the layer is gone.
InfiniteLayer::~InfiniteLayer() {
    if (MyThis == this) MyThis = nullptr;
    auto& events = eng::Director::getInstance().getEventDispatcher();
    if (touchListener) {
        events.removeEventListener(touchListener);
        touchListener->release();
    }
    if (keyListener) {
        events.removeEventListener(keyListener);
        keyListener->release();
    }
}

InfiniteLayer* InfiniteLayer::create() { return eng::createAutoreleased<InfiniteLayer>(); }

eng::Scene* InfiniteLayer::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (InfiniteLayer* layer = create()) scene->addChild(layer);
    return scene;
}

bool InfiniteLayer::init() {
    if (!Layer::init()) return false;
    countdown = 3;
    MyThis = this;
    // Reads the profile's backpack for the item buttons, so GameGlobal's user must be set before a
    // HUD is created.
    buildTree();

    touchListener = eng::EventListenerTouchOneByOne::create();
    touchListener->retain();
    touchListener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener, this);

    keyListener = eng::EventListenerKeyboard::create();
    keyListener->retain();
    keyListener->onKeyPressed = [this](eng::KeyCode key, eng::Event*) { onKeyPressed(key); };
    keyListener->onKeyReleased = [this](eng::KeyCode key, eng::Event*) { onKeyReleased(key); };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keyListener, this);
    return true;
}

namespace {

// The HUD's layout, in design units from the screen's edges.
constexpr float kPanelMargin = 20;                  // the score panel's gap to the top-left corner
constexpr eng::Size kPanelSize{175, 30};            // the score panel, stretched
constexpr float kPanelInset = 8;                    // its icon from the panel's left edge
constexpr float kIconToScoreGap = 15;               // the score from the icon
constexpr float kBarBelowPanel = 60;                // the stamina bar's bottom under the panel's
constexpr float kStaminaTextScale = 0.7f;
constexpr float kBarToStaminaText = 4;              // the read-out's left edge from the bar's end
constexpr float kButtonMargin = 5;                  // buttons from the screen's edges
constexpr float kItemMargin = 10;                   // the item column from the left edge
constexpr float kItemColumnLift = 30;               // the item column above the screen's middle
constexpr float kDialGap = 20;                      // the skill dial left of the jump button

/// Half of `node`'s size: where its centre sits from its bottom-left corner.
eng::Vec2 halfSize(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    return eng::Vec2(s.width / 2, s.height / 2);
}

}  // namespace

// The order matters: the score panel's corner places the stamina bar, and buttonMenu must exist
// before the item buttons and controls are added to it.
void InfiniteLayer::buildTree() {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    const eng::Vec2 panel = buildScorePanel(win);
    buildStamina(eng::Vec2(panel.x + kPanelInset, panel.y - kBarBelowPanel));

    buttonMenu = eng::Menu::create();
    // At the origin, the menu's children have their boxes in the layer's own coordinates.
    // onTouchBegan relies on this when it tests the jump button's box directly against a touch;
    // moving the menu would shift the jump area away from its picture.
    buttonMenu->setPosition(0, 0);
    buttonMenu->setNavigable(false);  // a controller works these buttons directly
    addChild(buttonMenu, kChildZ, kMenuTag);
    buildItemButtons(win);
    buildControls(win);
    buildOverlays(win);
}

// Returns the panel's bottom-left corner, from which the stamina bar is placed. Without the
// panel's picture a fallback corner is returned, so the bar still gets a position.
eng::Vec2 InfiniteLayer::buildScorePanel(const eng::Size& win) {
    eng::Vec2 corner(kPanelMargin, win.height - kPanelMargin);  // its bottom-left corner
    eng::Scale9Sprite* panel = eng::Scale9Sprite::createWithSpriteFrameName("img_tl_2.png");
    if (!panel) return corner;
    panel->setAnchorPoint(eng::Vec2(0, 0));
    corner.y = win.height - panel->getContentSize().height - kPanelMargin;
    panel->setPosition(corner);
    panel->setPreferredSize(kPanelSize);
    addChild(panel, kChildZ, kScorePanelTag);
    float scoreX = kPanelInset;
    if (eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName("fenshu.png")) {
        icon->setAnchorPoint(eng::Vec2(0, 0));
        icon->setPosition(kPanelInset, (kPanelSize.height - icon->getContentSize().height) / 2);
        panel->addChild(icon);
        // The icon is held by its left edge, so adding its width gives its right edge. An icon 20
        // wide puts the score at 8 + 20 + 15 = 43.
        scoreX = icon->getPositionX() + icon->getContentSize().width + kIconToScoreGap;
    }
    if ((scoreLabel = eng::Label::createWithBMFont("fonts/number.fnt", "0"))) {
        // Held by its left edge, level with the panel's middle; a score too long for the panel
        // shrinks instead of running past its end.
        scoreLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
        scoreLabel->setPosition(scoreX, kPanelSize.height / 2);
        // The width left for the score, with the same inset kept at the right end: a score
        // starting at 43 has 175 - 8 - 43 = 124 units. notifi_update_score shrinks longer numbers
        // to this.
        scoreRoom = kPanelSize.width - kPanelInset - scoreX;
        panel->addChild(scoreLabel, 0, kScoreLabelTag);
    }
    return corner;
}

void InfiniteLayer::buildStamina(const eng::Vec2& barCorner) {
    // The read-out's text is the stamina store.
    staminaBar = eng::ControlSlider::create("gamelayer/img_tl_2.png", "gamelayer/img_tl_1.png", "collider.png");
    eng::Size barSize;
    if (staminaBar) {
        staminaBar->setAnchorPoint(eng::Vec2(0, 0));
        staminaBar->setPosition(barCorner);
        staminaBar->setMaximumValue(kStaminaMax);
        staminaBar->setValue(kStaminaMax);
        // The bar is for display; its value comes from set_tl, not from dragging.
        staminaBar->setEnabled(false);
        addChild(staminaBar, kChildZ, kStaminaBarTag);
        barSize = staminaBar->getContentSize();
    }
    // The starting text is also the starting stamina: get_tl parses it as 100.
    staminaLabel = eng::Label::createWithBMFont("fonts/myfont.fnt", "100.0");
    if (staminaLabel) {
        staminaLabel->setScale(kStaminaTextScale);
        // Right of the bar, level with its middle; held by its left edge, so a wider number
        // grows away from the bar instead of over it.
        staminaLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
        staminaLabel->setPosition(barCorner.x + barSize.width + kBarToStaminaText, barCorner.y + barSize.height / 2);
        addChild(staminaLabel, kChildZ, kStaminaLabelTag);
    }
}

void InfiniteLayer::buildItemButtons(const eng::Size& win) {
    // One per backpack slot, in a column at the left edge, slot 0 lowest.
    const auto onPress = [this](eng::Ref* sender) { menu_jineng(sender); };
    const auto& slots = GameGlobal::getInstance()->user->beibaoList;
    for (int i = 0; i < User::kBackpackSlots; ++i) {
        eng::MenuItemImage* item = eng::MenuItemImage::createWithSpriteFrameName("img_btn_dj_1.png", "img_btn_dj_1.png", onPress);
        if (!item) continue;
        const eng::Size s = item->getContentSize();
        // On a screen 480 high with buttons 60 high, slot 0 is centred at 240 - 60 + 0 + 30 = 210
        // and slot 1 at 270.
        item->setPosition(s.width / 2 + kItemMargin,
                          win.height / 2 - s.height + s.height * static_cast<float>(i) + kItemColumnLift);
        buttonMenu->addChild(item, kChildZ, kFirstItemTag + i);
        // A backpack list shorter than the number of slots is allowed here; the slots past its end
        // count as empty.
        const int itemId = i < static_cast<int>(slots.size()) ? slots[static_cast<size_t>(i)].getSID() : ShopInfo::kEmptySlot;
        if (itemId == ShopInfo::kEmptySlot) {
            item->setVisible(false);
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof name, "daoju-%d.png", itemId);
        if (eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName(name)) {
            icon->setPosition(halfSize(item));
            // The icon carries the same tag as its button, which is how menu_jineng finds it again
            // through getChildByTag(tag).
            item->addChild(icon, kChildZ, kFirstItemTag + i);
        }
    }
}

void InfiniteLayer::buildControls(const eng::Size& win) {
    const auto onPress = [this](eng::Ref* sender) { menu_jineng(sender); };
    auto& frames = eng::SpriteFrameCache::getInstance();

    // Fly button, bottom-left: a plain sprite, its touches are the layer's.
    flyFrameUp = frames.getSpriteFrameByName("img_btn_up_1.png");
    flyFrameDown = frames.getSpriteFrameByName("img_btn_up_2.png");
    if (flyFrameUp && (flyButton = eng::Sprite::createWithSpriteFrame(flyFrameUp))) {
        const eng::Vec2 half = halfSize(flyButton);
        flyButton->setPosition(half.x + kButtonMargin, half.y);
        // Added to the layer and not to buttonMenu, which is why buttonCentre searches both.
        addChild(flyButton, kChildZ, kFlyButtonTag);
    }

    // Pause button, top-right.
    if (eng::MenuItemImage* pause = eng::MenuItemImage::createWithSpriteFrameName("img_btn_pause.png", "img_btn_pause.png", onPress)) {
        const eng::Vec2 half = halfSize(pause);
        pause->setPosition(win.width - half.x - kButtonMargin, win.height - half.y - kButtonMargin);
        buttonMenu->addChild(pause, kChildZ, kPauseButtonTag);
    }

    // Jump button, bottom-right: drawn only, its touches are the layer's.
    eng::Vec2 jumpPos(win.width, 0);
    // If this picture is missing, jumpPos stays at the bottom-right corner and the dial is still
    // placed from it.
    if (eng::MenuItemImage* jump = eng::MenuItemImage::createWithSpriteFrameName("img_btn_jump_1.png", "img_btn_jump_2.png", onPress)) {
        const eng::Vec2 half = halfSize(jump);
        jumpPos = eng::Vec2(win.width - half.x - kButtonMargin, half.y);
        jump->setPosition(jumpPos);
        // Disabled so that the menu leaves the touch to onTouchBegan, which acts on the press
        // itself and not on the release.
        jump->setEnabled(false);
        buttonMenu->addChild(jump, kChildZ, kJumpButtonTag);
    }

    // Skill dial with its button, left of the jump button.
    skillDial = eng::ControlPotentiometer::create("gamelayer/img_btn_jn_4.png", "gamelayer/img_btn_jn_3.png",
                                                  "collider.png");
    eng::Vec2 dialPos = jumpPos;
    if (skillDial) {
        const eng::Size s = skillDial->getContentSize();
        dialPos = eng::Vec2(jumpPos.x - s.width - kDialGap, s.height / 2);
        skillDial->setPosition(dialPos);
        skillDial->setMaximumValue(kSkillMax);
        skillDial->setValue(0);
        skillDial->setEnabled(false);
        addChild(skillDial, kChildZ, kSkillDialTag);
    }
    if (eng::MenuItemImage* skill = eng::MenuItemImage::createWithSpriteFrameName("img_btn_jn_2.png", "img_btn_jn_2.png", onPress)) {
        skill->setPosition(dialPos);
        // Stays disabled until update_Add has filled the dial and calls jinengControl(true).
        skill->setEnabled(false);
        buttonMenu->addChild(skill, kChildZ, kSkillButtonTag);
    }
}

void InfiniteLayer::buildOverlays(const eng::Size& win) {
    if ((pauseLayer = PauseLayer::create())) {
        pauseLayer->setPosition(0, 0);
        pauseLayer->setVisible(false);
        addChild(pauseLayer, kPauseLayerZ);
    }
    // The resume countdown's three images, centred.
    for (int i = 1; i <= 3; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "pause%d.png", i);
        eng::Sprite* digit = eng::Sprite::createWithSpriteFrameName(name);
        if (!digit) digit = eng::Sprite::create();  // keeps the countdown's positions meaningful
        digit->setPosition(win.width / 2, win.height / 2);
        digit->setVisible(false);
        addChild(digit, kChildZ);
        // Index i - 1 holds image i, so index 2 is pause3.png. start indexes this list without
        // checking its size and needs all three entries.
        countdownSprites.push_back(digit);
    }
}

void InfiniteLayer::onEnter() {
    Layer::onEnter();
    auto& notifications = eng::NotificationCenter::getInstance();
    notifications.addObserver(this, [this] { notifi_update_score(); }, EventName::kAddScore);
    notifications.addObserver(this, [this] { pause_notification(); }, EventName::kPause);
    notifications.addObserver(this, [this] { notification_startTouch(); }, EventName::kStartInfiniteTouch);
    notifications.addObserver(this, [this] { notification_stopTouch(); }, EventName::kCloseInfiniteTouch);
    notifications.addObserver(this, [this] { notification_pauseGame(); }, EventName::kPauseGame);
    notifications.addObserver(this, [this] { notification_playerAway(); }, EventName::kPlayerAway);
    touchOn = true;
    // In the step's input phase, when the run's scene is the running one that touches reach.
    eng::RefPtr<InfiniteLayer> self(this);
    // The queued call runs later, so self keeps the layer alive until then, and isRunning skips it
    // if the layer has left the stage in between.
    eng::Director::getInstance().queueInput([self] {
        if (self->isRunning()) self->pressHeldKeys();
    });
}

// Observers go first so that no notification reaches a HUD being taken apart. The cached pointers
// refer to the removed children and must be cleared with them; the methods that use them test for
// null. onEnter does not rebuild the tree, so a layer that has left the stage does not get its HUD
// back by entering again.
void InfiniteLayer::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    Layer::onExit();
    removeAllChildrenWithCleanup(true);
    countdownSprites.clear();
    staminaLabel = nullptr;
    flyButton = nullptr;
    pauseLayer = nullptr;
    staminaBar = nullptr;
    skillDial = nullptr;
    scoreLabel = nullptr;
    buttonMenu = nullptr;
}

// The cast relies on buttonMenu holding nothing but MenuItemImage children, so any other kind of
// node must be added elsewhere. Returns nullptr for a button that was not built, and after onExit.
eng::MenuItemImage* InfiniteLayer::menuItem(int tag) const {
    if (!buttonMenu) return nullptr;
    return static_cast<eng::MenuItemImage*>(buttonMenu->getChildByTag(tag));
}

// Touches -------------------------------------------------------------------------------

bool InfiniteLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Returning true claims the touch, so that its end comes to onTouchEnded. pausedTouches_ and
    // touchStarts_ then decide what that end may do: a touch in the first is ignored, one in the
    // second acts by where it began, and one in neither does nothing.
    GameGlobal* global = GameGlobal::getInstance();
    global->setmoguSpeed(0);
    pausedTouches_.erase(touch->getId());  // a cancelled touch never ended here
    touchStarts_.erase(touch->getId());
    if (global->getPause()) {
        // Claimed so it ends here, and its end must not act on the frozen hero either.
        pausedTouches_.insert(touch->getId());
        return true;
    }
    if (!hero || hero->getAddSpeed()) return false;  // a dashing hero takes no orders

    const eng::Vec2 p = touch->getLocation();
    if (flyButton && flyButton->getBoundingBox().containsPoint(p)) {
        if (get_tl() < kFlyMinimum) return true;  // refused: not recorded, so its end does nothing
        // The press has a price of its own, taken at once and separate from what sub_tl takes for
        // flying.
        fly_sub_tl();
        if (flyFrameDown) flyButton->setSpriteFrame(flyFrameDown);
        hero->setCurrentState(BaseHero::JUMP3);
    } else if (eng::MenuItemImage* jump = menuItem(kJumpButtonTag);
               jump && jump->getBoundingBox().containsPoint(p)) {
        jump->setNormalImage(std::string("img_btn_jump_2.png"));
        jump->setSelectedImage(std::string("img_btn_jump_2.png"));
        // With 2 left, the first press enters JUMP1 and leaves 1, the second enters JUMP2 and
        // leaves 0. A third press in the same airtime changes the picture and lowers the count to
        // -1, but the hero's state stays as it is.
        const int jumpsLeft = global->getHeroJumpCount();
        if (jumpsLeft == 2) {
            hero->setCurrentState(BaseHero::JUMP1);
            global->music->playYxMusic("jump1");
            ++jumpCount_;
        } else if (jumpsLeft == 1) {
            hero->setCurrentState(BaseHero::JUMP2);
            global->music->playYxMusic("jump2");
            ++jumpCount_;
        }
        global->setHeroJumpCount(jumpsLeft - 1);  // may go below zero; only 2 and 1 jump
    }
    // Touches outside both buttons are recorded too, and their end brings the hero down through
    // the last branch of onTouchEnded.
    touchStarts_[touch->getId()] = p;
    return true;
}

void InfiniteLayer::onTouchEnded(eng::Touch* touch, eng::Event*) {
    // Tested by id, so a press made during a pause stays without effect even if the run has
    // resumed before the finger lifts.
    if (pausedTouches_.erase(touch->getId())) return;
    GameGlobal::getInstance()->setmoguSpeed(0);
    const auto started = touchStarts_.find(touch->getId());
    if (started == touchStarts_.end()) return;  // a fly press refused for want of stamina
    const eng::Vec2 touchStart = started->second;
    // Removed before the remaining touches are searched, or this finger would count as still
    // holding fly.
    touchStarts_.erase(started);
    const auto onFly = [this](const eng::Vec2& p) { return flyButton && flyButton->getBoundingBox().containsPoint(p); };
    // Another finger still holding fly keeps its button down.
    const bool flyHeld = std::any_of(touchStarts_.begin(), touchStarts_.end(), [&](const auto& t) { return onFly(t.second); });
    if (flyButton && flyFrameUp && !flyHeld) flyButton->setSpriteFrame(flyFrameUp);
    if (!hero) return;
    // What the end does depends on where the touch began, not on where it lifts, so a finger that
    // slid off the fly button still ends the flight. The end of a jump press restores the pictures
    // and leaves the hero's state alone.
    if (onFly(touchStart)) {
        hero->setCurrentState(BaseHero::JIANGLUO);
    } else if (eng::MenuItemImage* jump = menuItem(kJumpButtonTag);
               jump && jump->getBoundingBox().containsPoint(touchStart)) {
        jump->setNormalImage(std::string("img_btn_jump_1.png"));
        jump->setSelectedImage(std::string("img_btn_jump_2.png"));
    } else {
        hero->setCurrentState(BaseHero::JIANGLUO);
    }
}

// Gives the place where a key's touch is sent. Looks among the layer's own children first, for the
// fly button, then in the menu; nullopt means the button was not built, and the key then does
// nothing.
std::optional<eng::Vec2> InfiniteLayer::buttonCentre(int tag) const {
    const eng::Node* node = getChildByTag(tag);
    if (!node && buttonMenu) node = buttonMenu->getChildByTag(tag);
    if (!node) return std::nullopt;
    return node->convertToWorldSpace(node->getAnchorPointInPoints());
}

namespace {

/// The button a key holds down while it is held, with the touch id it holds it by; tag 0 for
/// the keys that only tap.
struct HeldButton {
    int touchId = 0;
    int tag = 0;
};
// Keys of one group share a touch id and so act as one finger. Callers read tag 0 as not held, so
// the tags of the jump and fly buttons must not be 0.
HeldButton heldButtonOf(eng::KeyCode key) {
    switch (key) {
        case eng::KeyCode::Space:
        case eng::KeyCode::Up:
        // A controller: the bottom face button jumps, the right one or a shoulder flies.
        case eng::KeyCode::PadSouth: return {kJumpKeyTouch, InfiniteLayer::kJumpButtonTag};
        case eng::KeyCode::F:
        case eng::KeyCode::RightShift:
        case eng::KeyCode::PadEast:
        case eng::KeyCode::PadLeftShoulder:
        case eng::KeyCode::PadRightShoulder: return {kFlyKeyTouch, InfiniteLayer::kFlyButtonTag};
        default: return {};
    }
}

}  // namespace

void InfiniteLayer::onKeyPressed(eng::KeyCode key) {
    auto& events = eng::Director::getInstance().getEventDispatcher();
    if (const HeldButton held = heldButtonOf(key); held.tag) {
        // Sent through the dispatcher instead of calling the hero, so pause, dash and stamina are
        // checked in onTouchBegan as for a finger. The matching end follows in onKeyReleased.
        if (const auto at = buttonCentre(held.tag)) events.touchBegan(held.touchId, *at);
        return;
    }
    const auto tap = [&](int tag) {
        if (const auto at = buttonCentre(tag)) {
            events.touchBegan(kTapKeyTouch, *at);
            events.touchEnded(kTapKeyTouch, *at);
        }
    };
    switch (key) {
        case eng::KeyCode::S: tap(kSkillButtonTag); break;
        // Slot 0 is the lowest button: the keys count from the top of the screen down.
        case eng::KeyCode::Num1: tap(itemTagFromTop(0)); break;
        case eng::KeyCode::Num2: tap(itemTagFromTop(1)); break;
        case eng::KeyCode::Num3: tap(itemTagFromTop(2)); break;
        case eng::KeyCode::P: tap(kPauseButtonTag); break;
        case eng::KeyCode::PadWest: tap(kSkillButtonTag); break;
        // The pad's up, left and right stand for the same rows as the keys 1, 2 and 3.
        case eng::KeyCode::PadUp: tap(itemTagFromTop(0)); break;
        case eng::KeyCode::PadLeft: tap(itemTagFromTop(1)); break;
        case eng::KeyCode::PadRight: tap(itemTagFromTop(2)); break;
        case eng::KeyCode::PadStart: tap(kPauseButtonTag); break;
        default: break;
    }
}

void InfiniteLayer::onKeyReleased(eng::KeyCode key) {
    const HeldButton held = heldButtonOf(key);
    // Tapping keys were already ended when pressed, so they have no open touch to end here.
    if (!held.tag) return;
    if (const auto at = buttonCentre(held.tag))
        eng::Director::getInstance().getEventDispatcher().touchEnded(held.touchId, *at);
}

void InfiniteLayer::pressHeldKeys() {
    // A jump or fly key already down when the run starts holds its button from the first step,
    // as if pressed then; a key that only taps waits for its next press.
    for (const eng::KeyCode key : eng::Director::getInstance().getEventDispatcher().heldKeys())
        if (heldButtonOf(key).tag) onKeyPressed(key);
}

// Buttons -------------------------------------------------------------------------------

void InfiniteLayer::menu_jineng(eng::Ref* sender) {
    // start and notification_playerAway also call this handler with the pause button. At the end
    // of a countdown touches must therefore be on again: with touchOn false the call returns here
    // and the run stays paused.
    if (!touchOn) return;
    GameGlobal* global = GameGlobal::getInstance();
    global->setmoguSpeed(0);
    if (!hero || hero->getSiWang()) return;

    auto* item = static_cast<eng::MenuItemImage*>(sender);
    const int tag = item->getTag();
    auto& notifications = eng::NotificationCenter::getInstance();
    if (tag >= kFirstItemTag && tag < kFirstItemTag + User::kBackpackSlots) {
        // A reference into the profile, so emptying the slot below empties the player's backpack
        // itself. The id is copied first because sendDj and the shop loop need it.
        auto& slot = global->user->beibaoList[static_cast<size_t>(tag - kFirstItemTag)];
        const int itemId = slot.getSID();
        sendDj(static_cast<eng::Sprite*>(item->getChildByTag(tag)), itemId);
        item->setVisible(false);
        // An item's count is kept in two lists: sendDj lowers it in propList, this loop in
        // shopList. Each matching entry is lowered and followed by a save notification.
        for (ShopInfo& entry : global->shopList) {
            if (entry.getSID() != itemId) continue;
            entry.setNumber(entry.getNumber() - 1);
            notifications.postNotification(EventName::kSaveJS);
        }
        slot.setCan_zb(true);
        slot.setSID(ShopInfo::kEmptySlot);
    } else if (tag == kSkillButtonTag) {
        if (!item->isEnabled()) return;
        // Using the skill empties the dial and disables the button, so charging starts over from
        // 0. closeSpeed ends the skill on the hero after kSkillDuration.
        if (skillDial) skillDial->setValue(0);
        jinengControl(false);
        hero->setCurrentState(BaseHero::JINENG);
        global->music->playYxMusic("by");
        hero->setIsJiNeng(true);
        scheduleOnce([this](float dt) { closeSpeed(dt); }, kSkillDuration, "closeSpeed");
    } else if (tag == kPauseButtonTag) {
        // The same button pauses and resumes, and its picture follows the new state. Pausing also
        // opens the pause screen and switches off this layer's touches through its own observer of
        // kCloseInfiniteTouch.
        global->setPause(!global->getPause());
        if (global->getPause()) {
            global->isCounting = false;
            item->setNormalImage(std::string("img_btn_start.png"));
        item->setSelectedImage(std::string("img_btn_start.png"));
            if (MyThis && MyThis->pauseLayer) MyThis->pauseLayer->setVisible(true);
            notifications.postNotification(EventName::kCloseInfiniteTouch);
        } else {
            item->setNormalImage(std::string("img_btn_pause.png"));
        item->setSelectedImage(std::string("img_btn_pause.png"));
            global->isCounting = true;
        }
    }
}

// Applies an item's effect and lowers its count in propList. An empty slot or a hidden icon is
// refused; hiding the icon on use keeps the same item from working twice. The caller must have
// checked hero, which the trap items use without a test.
void InfiniteLayer::sendDj(eng::Sprite* icon, int itemId) {
    if (!icon || itemId == ShopInfo::kEmptySlot || !icon->isVisible()) return;
    GameGlobal* global = GameGlobal::getInstance();
    for (ShopInfo& owned : global->user->propList) {
        if (owned.getSID() == itemId) owned.setNumber(owned.getNumber() - 1);
    }
    icon->setVisible(false);

    auto& notifications = eng::NotificationCenter::getInstance();
    switch (itemId) {
        case kItemShield: notifications.postNotification(EventName::kHudun); break;
        case kItemDash: notifications.postNotification(EventName::kJiasudu); break;
        case kItemBurr:
        case kItemBanana: {
            const bool burr = itemId == kItemBurr;
            hero->setDJC(true);
            BaseProp* trap = PropFactory::create(burr ? BaseProp::CANGER : BaseProp::XIANGJIAO);
            if (!trap || !getParent()) break;
            trap->setVisible(false);
            // The trap joins the layer's parent, beside the HUD, so it is not among the children
            // that onExit removes. It is in the tree before the hero is handed it.
            getParent()->addChild(trap, 88, burr ? kBurrTag : kBananaTag);
            hero->diuDJ(trap);
            break;
        }
        case kItemBucket:
            ++stCount_;
            notifications.postNotification(EventName::kReadyShuitong);
            break;
        default: break;  // other items have no effect in a run
    }
}

// Picture and enabled state change together here, so the button cannot look ready while it is
// disabled. Both the normal and the selected picture are set, which makes a press look the same as
// rest.
void InfiniteLayer::jinengControl(bool ready) {
    eng::MenuItemImage* skill = menuItem(kSkillButtonTag);
    if (!skill) return;
    const char* frame = ready ? "img_btn_jn_1.png" : "img_btn_jn_2.png";
    skill->setNormalImage(std::string(frame));
    skill->setSelectedImage(std::string(frame));
    skill->setEnabled(ready);
}

void InfiniteLayer::closeSpeed(float) {
    if (hero) hero->close_jineng();
}

// Per-frame charge and stamina ----------------------------------------------------------------

void InfiniteLayer::update_Add(float) {
    // The charge stands still while the run is paused.
    if (GameGlobal::getInstance()->getPause() || !skillDial) return;
    // The role level term (level / tier divisor, truncated) is 0 for every reachable level.
    skillDial->setValue(skillDial->getValue() + skillDial->getMaximumValue() / kSkillSteps);
    // Once full, this repeats on every call until the skill is used; setting the same pictures and
    // state again changes nothing.
    if (skillDial->getValue() >= skillDial->getMaximumValue()) jinengControl(true);
}

// Parses the number out of the label's text. Without a label stamina reads as 0.
double InfiniteLayer::get_tl() const {
    return staminaLabel ? std::strtod(staminaLabel->getString().c_str(), nullptr) : 0.0;
}

void InfiniteLayer::set_tl(double value) {
    if (!staminaLabel) return;
    char text[32];
    // Storing text rounds stamina to two decimals: 57.346 is read back as 57.35, and taking 0.004
    // from 50 leaves 50.00. A change per call below 0.005 can therefore vanish entirely. No limits
    // are applied here, so the value passed in must already be in range.
    std::snprintf(text, sizeof text, "%.2f", value);
    staminaLabel->setString(text);
    if (staminaBar) staminaBar->setValue(static_cast<float>(value));
}

// This and the next two methods read the label, let HeroMotion compute the new amount and write it
// back. Limits and rates belong there; only recovery while running takes the role's bonus into
// account.
void InfiniteLayer::add_tl() {
    set_tl(HeroMotion::staminaAfterRun(get_tl(), GameGlobal::getInstance()->user->getRoleStaminaBonus()));
}

void InfiniteLayer::sub_tl() { set_tl(HeroMotion::staminaAfterFlight(get_tl())); }

void InfiniteLayer::fly_sub_tl() { set_tl(HeroMotion::staminaAfterPress(get_tl())); }

int InfiniteLayer::getSroce() const {
    // Gives the score last written by notifi_update_score, which can trail GameGlobal's score
    // until the next kAddScore.
    return scoreLabel ? std::atoi(scoreLabel->getString().c_str()) : 0;
}

// Events and the resume countdown ---------------------------------------------------------------

void InfiniteLayer::notifi_update_score() {
    if (!scoreLabel) return;
    scoreLabel->setString(std::to_string(GameGlobal::getInstance()->getScore()));
    // Must follow setString, since the fit depends on the width of the new text.
    eng::shrinkToWidth(*scoreLabel, scoreRoom);
}

void InfiniteLayer::pause_notification() {
    // The first image appears at once through showNum and start follows each second: image 3 at 0
    // s, 2 at 1 s, 1 at 2 s, and the run resumes at 3 s. The pause flag stays set throughout.
    schedule([this](float dt) { start(dt); }, kCountdownStep, "start");
    showNum();
}

void InfiniteLayer::showNum() {
    GameGlobal::getInstance()->music->playYxMusic("continue");
    // Out of range there is no image to show, although the sound has already played.
    if (countdown < 1 || countdown > static_cast<int>(countdownSprites.size())) return;
    eng::Sprite* digit = countdownSprites[static_cast<size_t>(countdown - 1)];
    // The previous countdown left this image shrunk to half size.
    digit->setScale(1.0f);
    digit->setVisible(true);
    digit->runAction(eng::ScaleTo::create(kCountdownStep, 0.5f));
    // After this, countdown is the index of the image now on screen: showing image 3 from index 2
    // leaves 2. start depends on that to hide the right one.
    --countdown;
}

void InfiniteLayer::start(float) {
    // At 3 no image is showing yet, so there is nothing to hide.
    if (countdown >= 0 && countdown <= 2) countdownSprites[static_cast<size_t>(countdown)]->setVisible(false);
    if (countdown > 0) {
        showNum();
        return;
    }
    // Pressing the pause button in code clears the pause flag and restores the button's picture
    // along with it.
    if (eng::MenuItemImage* pause = menuItem(kPauseButtonTag)) menu_jineng(pause);
    countdown = 3;
    unschedule("start");
}

void InfiniteLayer::cancelCountdown() {
    unschedule("start");
    for (eng::Sprite* digit : countdownSprites) {
        // An image may still be in the middle of shrinking; its action is stopped so that it does
        // not run on into the next countdown.
        digit->stopAllActions();
        digit->setVisible(false);
    }
    countdown = 3;
}

void InfiniteLayer::notification_playerAway() {
    if (!hero || hero->getSiWang()) return;
    // Tested before the pause flag, because the flag is still set during a countdown and the check
    // below would return and let the run resume with the player away. Here the run is already
    // paused, so the pause screen is shown again without toggling the flag.
    if (isScheduled("start")) {
        cancelCountdown();
        if (pauseLayer) pauseLayer->setVisible(true);
        eng::NotificationCenter::getInstance().postNotification(EventName::kCloseInfiniteTouch);
        return;
    }
    if (GameGlobal::getInstance()->getPause()) return;
    if (eng::MenuItemImage* pause = menuItem(kPauseButtonTag)) menu_jineng(pause);
}

void InfiniteLayer::notification_startTouch() {
    // touchOn gates the menu's buttons in menu_jineng and the listener gates fly and jump, so both
    // must change together, here and in notification_stopTouch.
    touchOn = true;
    if (touchListener) touchListener->setEnabled(true);
}

void InfiniteLayer::notification_stopTouch() {
    touchOn = false;
    if (touchListener) touchListener->setEnabled(false);
}

void InfiniteLayer::notification_pauseGame() {
    GameGlobal* global = GameGlobal::getInstance();
    // Flips the pause without the pause screen or a change of the button's picture. Touches are
    // switched on in either case; while paused, onTouchBegan claims them and does nothing more.
    global->setPause(!global->getPause());
    global->isCounting = !global->getPause();
    notification_startTouch();
}
