/*
 * Carries a prop through a run: it is built from an image or frame, pulled along, thrown, changed
 * into something else or collected, and finally put back as authored. The current kind, frame and
 * score may change on the way, while the authored kind, frame name and start point are kept apart
 * so that `regani` can restore them. `collderHou` works from the current kind and score, so a
 * changed prop pays and acts as what it has become. A thrown trap flies through `arcOnto` and, if
 * asked, then scrolls through `move_update`.
 */
#include "actors/BaseProp.h"

#include <cstdlib>
#include <ctime>

#include "actors/PropFactory.h"
#include "actors/PropKinds.h"
#include "app/EventNames.h"
#include "app/GameGlobal.h"
#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/events/NotificationCenter.h"
#include "rules/RunRules.h"

namespace {

constexpr float kDrawnScale = 0.5f;          // every prop is drawn at half size
constexpr float kBonusShare = 0.05f;         // bonus score on top of the prop's score
constexpr float kAttractStepX = 5.0f;        // × k × gap, per call
constexpr float kAttractStepY = 12.0f;
constexpr float kDropArcSeconds = 0.3f;
constexpr float kDropArcBack = 200.0f;       // units the thrown trap lands behind its start
constexpr float kDropControlBack = 100.0f;   // second control point: back and up
constexpr float kDropControlUp = 200.0f;
constexpr float kScrollInterval = RunRules::kStepSeconds;  // a landed sent trap scrolls every step
constexpr float kOffScreenLeftX = -100.0f;   // a landed sent trap is removed past this x
constexpr float kBucketFollowX = 0.2f;       // share of the gap closed per step
constexpr float kBucketFollowY = 0.4f;
constexpr float kBucketSpinDegrees = 30.0f;  // per step
constexpr int kBigCoinScore = 200;
constexpr const char* kScrollKey = "move_update";

}  // namespace

BaseProp* BaseProp::create() {
    BaseProp* prop = eng::createAutoreleased<BaseProp>();
    if (prop) prop->setScale(kDrawnScale);
    return prop;
}

BaseProp* BaseProp::create(const std::string& file) {
    auto* prop = new BaseProp();
    if (!prop->initWithFile(file)) {
        // Not yet in the autorelease pool, so the failed object has to be released by hand.
        prop->release();
        return nullptr;
    }
    prop->autorelease();
    prop->setScale(kDrawnScale);
    return prop;
}

BaseProp* BaseProp::createWithSpriteFrameName(const std::string& frameName) {
    auto* prop = new BaseProp();
    if (!prop->initWithSpriteFrameName(frameName)) {
        prop->release();
        return nullptr;
    }
    prop->autorelease();
    prop->setScale(kDrawnScale);
    return prop;
}

bool BaseProp::init() {
    return eng::Sprite::init();
}

void BaseProp::onEnter() {
    eng::Sprite::onEnter();
}

void BaseProp::onExit() {
    eng::Sprite::onExit();
}

// The flag and the hiding come before the posts, so observers already find the prop out of play.
// The score event goes out before the kind's own event, and a kind whose row has no event posts
// only the score.
void BaseProp::collderHou(bool bonus) {
    setCollider(true);
    setVisible(false);
    sendScore(bonus);
    if (const char* event = propKind(getType()).event) eng::NotificationCenter::getInstance().postNotification(event);
}

void BaseProp::sendScore(bool bonus) {
    GameGlobal* global = GameGlobal::getInstance();
    const int score = global->getScore();
    if (bonus) {
        const float own = static_cast<float>(score_);
        // The sum is cut to a whole number only at the end: a run score of 1000 and a prop worth
        // 50 give 1052.5, stored as 1052.
        global->setScore(static_cast<int>(static_cast<float>(score) + own + own * kBonusShare));
    } else {
        global->setScore(score + score_);
    }
    eng::NotificationCenter::getInstance().postNotification(EventName::kAddScore);
}

// The step grows with the gap, so the pull weakens as the prop gets close. With k = 0.1 and a gap
// of (40, 10) it moves by (20, 12).
void BaseProp::moveByRole(float dx, float dy, float k) {
    setPosition(getPositionX() + dx * k * kAttractStepX, getPositionY() + dy * k * kAttractStepY);
}

void BaseProp::showLandedFrame() {
    setSpriteFrame(getYuanType() == CANGER ? "canger1.png" : "xiangjiao1.png");
}

void BaseProp::arcOnto(float landingY, bool scrollAfter) {
    const eng::Vec2 start = getPosition();
    eng::BezierConfig curve;
    // With the first control point on the start, the curve leaves straight towards the second.
    // From (500, 300) with a landing height of 100 it heads for (400, 500) and ends at (300, 100).
    curve.controlPoint_1 = start;
    curve.controlPoint_2 = eng::Vec2(start.x - kDropControlBack, start.y + kDropControlUp);
    curve.endPosition = eng::Vec2(start.x - kDropArcBack, landingY);
    eng::ActionInterval* arc = eng::BezierTo::create(kDropArcSeconds, curve);
    if (!scrollAfter) {
        runAction(arc);
        return;
    }
    // Scrolling starts only after the arc has ended, as both set the position. The key lets
    // `move_update` cancel the schedule later.
    runAction(eng::Sequence::create({arc, eng::CallFunc::create([this] {
        schedule([this](float dt) { move_update(dt); }, kScrollInterval, kScrollKey);
    })}));
}

void BaseProp::move_update(float dt) {
    GameGlobal* global = GameGlobal::getInstance();
    if (global->getPause()) return;  // the world is frozen, so is the trap lying on it
    setPositionX(getPositionX() - global->getSpeed() * dt);
    if (getPositionX() < kOffScreenLeftX) {
        unschedule(kScrollKey);
        removeFromParent();  // may free this prop: nothing may follow
    }
}

// Closes a fixed share of the remaining gap per call, faster in height than in x. From (0, 0)
// towards (100, 50) it reaches (20, 20), then (36, 32).
void BaseProp::shuitongMove(const eng::Vec2& target) {
    const float x = getPositionX();
    const float y = getPositionY();
    setPosition(x + (target.x - x) * kBucketFollowX, y + (target.y - y) * kBucketFollowY);
    setRotation(getRotation() + kBucketSpinDegrees);
}

void BaseProp::randomChangeType() {
    srand48(static_cast<long>(eng::Clock::now()));
    // The remainder 0–7 is added to 10001, so a coin can become any kind but XINGXING; a remainder
    // of 2 gives 10003, the shield.
    const auto type = static_cast<PropType>(lrand48() % 8 + PUTONG);
    setType(type);
    const char* frame = "canger.png";  // also for PUTONG and SHUITONG
    switch (type) {
        case CITIE: frame = "citie.png"; break;
        case DUN: frame = "dun.png"; break;
        case BOCAI: frame = "bocai.png"; break;
        case JISU: frame = "jisu.png"; break;
        case XIANGJIAO: frame = "xiangjiao.png"; break;
        default: break;
    }
    setSpriteFrame(frame);
    setScore(kItemScore);
    setScale(1.0f);
}

// Only the look and the score change; the kind stays, so collecting still posts that kind's event.
// `regainType` takes both changes back.
void BaseProp::jinbiDa() {
    setSpriteFrame("jinbi.png");
    setScore(kBigCoinScore);
}

void BaseProp::regani() {
    setPosition(getStatrPoint());
    regainType();
    setCollider(false);
    setVisible(true);
    // Has to follow `regainType`, which leaves the scale at 1.
    setScale(kDrawnScale);
}

void BaseProp::regainType() {
    setScale(1.0f);
    setType(getYuanType());
    setSpriteFrame(getYuanImage());
    int score = kItemScore;
    // Coins and stars are worth different amounts, told apart by the authored frame name; this
    // also undoes the 200 of `jinbiDa`.
    if (getType() == XINGXING) score = PropFactory::starScoreForImage(getYuanImage());
    setScore(score);
}
