#include "ui/run/JieSuan.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "actors/BaseHero.h"
#include "actors/HeroFactory.h"
#include "app/GameGlobal.h"
#include "app/Music.h"
#include "app/SceneFlow.h"
#include "engine/actions/Action.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "profile/ProfileStore.h"
#include "profile/User.h"
#include "engine/ui/MenuItemImage.h"
#include "ui/menu/BigGilfLayer.h"
#include "ui/menu/MainScene.h"

namespace {
constexpr float kCounterInterval = 0.016666668f;  // 1/60 s
constexpr float kCounterSteps = 32;                // a counter reaches its target in about this many ticks
constexpr float kGiftBagDelay = 2.5f;              // seconds
constexpr float kJingleSeconds = 1.5f;             // "win" lasts 1.4 s
constexpr int kScoreBonusItem = 9;
constexpr float kScoreBonusFactor = 1.5f;
constexpr float kCoinsPerScore = 200;
const char* const kSmallDigits = "fonts/wenzi.png";  // cells 16 × 19
const char* const kLargeDigits = "fonts/wenzi-1.png";  // cells 33 × 42
const char* const kNewBestFrame = "xinjilu.png";
// How wide the total may stand, in panel units: centred at 0.28 of the panel's width (x 145),
// it stays clear of its box's caption, which ends at x 66, and so of the box's end too.
constexpr float kTotalRoom = 150;
constexpr double kNewBestX = 0.385;  // panel fractions: a tag on the top edge of the total's box
constexpr double kNewBestY = 0.665;
constexpr float kNewBestScale = 0.8f;
constexpr int kNewBestZ = 11;       // over the panel's menu
constexpr float kNewBestPop = 0.15f;  // seconds to grow in, and again to settle
}  // namespace

std::vector<std::string> JieSuan::pictures() { return {"ui/bg_pet.jpg", "fonts/wenzi.png", "fonts/wenzi-1.png"}; }

JieSuan* JieSuan::create(int heroKind, int petKind) {
    return eng::createAutoreleased<JieSuan>(heroKind, petKind);
}

bool JieSuan::init(int heroKind, int petKind) {
    (void)petKind;
    if (!Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance().getWinSize();
    const int kind = (heroKind == HeroFactory::CHAZIMO || heroKind == HeroFactory::DOUBI) ? heroKind : HeroFactory::NIAN;
    if ((hero = HeroFactory::create(kind))) {
        hero->unscheduleAllCallbacks();  // shown running in place: no state machine
        const float width = hero->getRole() ? hero->getRole()->getContentSize().width : 0;
        hero->setPosition(win.width / 2 + width - 30, win.height / 2);
        addChild(hero, 20);
        if (hero->getRole()) hero->getRole()->getAnimation()->play("run");
        hero->setScale(1.0f);
    }
    initUI();
    // The menu the close button opens is decoded ahead, a picture a frame, while this shows;
    // then the run its start button opens, which the menu goes on with.
    menuAhead_.plan(MainScene::pictures());
    schedule([this](float) {
        if (!menuAhead_.step()) SceneFlow::prepareRunAhead();
    }, 0, "menuAhead");
    return true;
}

void JieSuan::initUI() {
    GameGlobal* global = GameGlobal::getInstance();
    User* user = global->user;
    const eng::Size win = eng::Director::getInstance().getWinSize();

    if ((giftBag = BigGilfLayer::create())) {
        giftBag->setPosition(0, 0);
        addChild(giftBag, 100);
        giftBag->setVisible(false);
        giftBag->setTouchEnabled(false);
    }
    if (eng::Sprite* background = eng::Sprite::create("ui/bg_pet.jpg")) {
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background, -2);
    }

    // The figures come first so they exist even when the art is missing.
    const float s = static_cast<float>(user->getCurrentSroce());
    float total = s + s * (static_cast<float>(global->roleInfo.getDeFenAdd()) / 100);
    for (size_t i = 0; i < global->shopList.size() && i < 10; ++i) {
        ShopInfo& record = global->shopList[i];
        if (record.getSID() == kScoreBonusItem && record.getNumber() > 0) {
            total *= kScoreBonusFactor;
            record.setNumber(record.getNumber() - 1);
            notificaiton_saveUseData_jiesuan();
        }
    }
    runScore = s;
    finalScore = total;
    const float m = static_cast<float>(global->roleInfo.getMoneyAdd());
    coinReward = total / kCoinsPerScore + total / kCoinsPerScore * (m / 100);
    const int best = user->getLsSroce();
    const bool beaten = best < static_cast<int>(finalScore);
    if (beaten) user->setLsSroce(static_cast<int>(finalScore));
    // The reward the counter shows is the reward given: credited now and saved with the best
    // score, so a run closed before the counters finish still pays.
    const int credited = creditCoinReward(*user, coinReward);
    if (beaten || credited > 0) notificaiton_saveUseData_jiesuan();

    eng::Sprite* panel = eng::Sprite::createWithSpriteFrameName("js_03.png");
    if (panel) {
        panel->setPosition(win.width / 2, win.height / 2);
        addChild(panel, -1);
        eng::Menu* menu = eng::Menu::create();
        menu->setPosition(0, 0);
        panel->addChild(menu, 10);
        const eng::Size p = panel->getContentSize();
        if (eng::MenuItemImage* close = eng::MenuItemImage::createWithSpriteFrameName(
                "fuhuo_btn_1.png", "fuhuo_btn_2.png", "fuhuo_btn_2.png", [this](eng::Ref* sender) { Js_menu(sender); })) {
            const eng::Size c = close->getContentSize();
            close->setPosition(p.width - c.width / 2, p.height - c.height / 2 - 5);
            menu->addChild(close, 10, kCloseTag);
        }
        const auto place = [&](eng::LabelAtlas* label, double fx, double fy, float dy) {
            if (!label) return;
            label->setPosition(static_cast<float>(p.width * fx), static_cast<float>(p.height * fy) + dy);
            panel->addChild(label, 0);
        };
        if ((bestLabel = eng::LabelAtlas::create(std::to_string(best), kSmallDigits, 16, 19, '0'))) {
            bestLabel->setAnchorPoint(eng::Vec2(0, 0));
            place(bestLabel, 0.26, 0.715, 0);
        }
        if ((totalLabel = eng::LabelAtlas::create("0", kLargeDigits, 33, 42, '0'))) {
            totalLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            place(totalLabel, 0.28, 0.56, 0);
        }
        distanceLabel = eng::LabelAtlas::create("0", kSmallDigits, 16, 19, '0');
        place(distanceLabel, 0.22, 0.37, 0);
        if (distanceLabel) distanceLabel->setString(std::to_string(user->getCurrentLuli()));
        scoreLabel = eng::LabelAtlas::create("0", kSmallDigits, 16, 19, '0');
        place(scoreLabel, 0.22, 0.37, -47);
        coinLabel = eng::LabelAtlas::create("0", kSmallDigits, 16, 19, '0');
        place(coinLabel, 0.22, 0.37, -92);
        // Beside the total, which it is about; it shares the close button's atlas and comes right
        // after it, so it adds no draw call. The best label shows the old best until it pops up.
        if (best < static_cast<int>(finalScore) &&
            (newBestMark = eng::Sprite::createWithSpriteFrameName(kNewBestFrame))) {
            newBestMark->setPosition(static_cast<float>(p.width * kNewBestX), static_cast<float>(p.height * kNewBestY));
            newBestMark->setVisible(false);
            panel->addChild(newBestMark, kNewBestZ);
        }
    }

    schedule([this](float dt) { update_bxScore(dt); }, kCounterInterval, "update_bxScore");
    scheduleOnce([this](float dt) { bounceBigGilfBag(dt); }, kGiftBagDelay, "bounceBigGilfBag");
}

void JieSuan::onEnter() {
    Layer::onEnter();
    GameGlobal::getInstance()->music->playYxMusic("win");
    // The menu's track after the jingle, so the screen is not silent; the menu then keeps it going.
    scheduleOnce([](float) { GameGlobal::getInstance()->music->keepBackroundMusic(Music::kMenuTrack); }, kJingleSeconds,
                 "menuTrackAfterJingle");
}

int JieSuan::creditCoinReward(User& user, float reward) {
    // Whole coins, as the counter shows them; a balance near the limit stops at it.
    const long long coins = reward > 0 ? static_cast<long long>(std::min(reward, float(INT_MAX))) : 0;
    const long long balance = std::min<long long>(INT_MAX, user.goldenNumber + coins);
    const int credited = static_cast<int>(balance - user.goldenNumber);
    user.goldenNumber = static_cast<int>(balance);
    return credited;
}

// Keeps no counter of its own: the number shown is the state. A target of 1000 gives a step of 31,
// so the label reaches 1023 after 33 ticks, and the next tick sets it back to exactly 1000 and
// returns true. The last step may therefore overshoot for one tick. A target of 0 finishes on the
// first call.
bool JieSuan::countUp(eng::LabelAtlas* label, float target) {
    if (!label) return true;
    const int n = std::atoi(label->getString().c_str());
    const int goal = static_cast<int>(target);
    if (n < goal) {
        const int step = target >= kCounterSteps ? static_cast<int>(target / kCounterSteps) : 1;
        label->setString(std::to_string(n + step));
        return false;
    }
    label->setString(std::to_string(goal));
    return true;
}

void JieSuan::update_bxScore(float) {
    if (!countUp(scoreLabel, runScore)) return;
    // Stops its own timer first, so the next stage is scheduled just once.
    unschedule("update_bxScore");
    schedule([this](float dt) { update_midscore(dt); }, kCounterInterval, "update_midscore");
}

void JieSuan::update_midscore(float) {
    const bool done = countUp(totalLabel, finalScore);
    if (totalLabel) eng::shrinkToWidth(*totalLabel, kTotalRoom);
    if (!done) return;
    unschedule("update_midscore");
    if (newBestMark) {
        // Beside "new best" the old best would read like a fault (a first run's "best 0"): the
        // best shown becomes the new one as the mark comes up.
        if (bestLabel) bestLabel->setString(std::to_string(static_cast<int>(finalScore)));
        newBestMark->setScale(0);
        newBestMark->setVisible(true);
        newBestMark->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(kNewBestPop, kNewBestScale * 1.2f), eng::ScaleTo::create(kNewBestPop, kNewBestScale)}));
    }
    schedule([this](float dt) { update_jinbiScore(dt); }, kCounterInterval, "update_jinbiScore");
}

void JieSuan::update_jinbiScore(float) {
    // Last stage of the chain: nothing follows, so it only removes its own timer.
    if (countUp(coinLabel, coinReward)) unschedule("update_jinbiScore");
}

void JieSuan::bounceBigGilfBag(float) {
    // Goes on only when the random number divides by 3, about one time in three.
    if (lrand48() % 3 != 0 || !giftBag) return;
    GameGlobal::getInstance()->music->playYxMusic("buy");
    giftBag->open();
}

void JieSuan::Js_menu(eng::Ref* sender) {
    // Checked before the sound, so a press behind the open gift bag is silent and cannot leave the
    // screen.
    if (giftBag && giftBag->isVisible()) return;
    GameGlobal::getInstance()->music->playYxMusic("buy");
    if (static_cast<eng::Node*>(sender)->getTag() == kCloseTag) {
        eng::Director::getInstance().replaceScene(MainScene::createScene());
    }
}

void JieSuan::notificaiton_saveUseData_jiesuan() { GameGlobal::getInstance()->saveProfile(ProfileStore::SaveKind::Results); }
