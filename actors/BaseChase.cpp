/*
 * Steps a chaser through its states one frame at a time and keeps it inside the world. Each
 * qhState runs the handler of CurrentState, adds SpeedX to x, then checks the limits. The handlers
 * share enterState, which compares CurrentState with PreState to tell the first step in a state
 * from later ones; vertical motion goes through SpeedY and Grarvig. The delayed fall, the sheep
 * notification and the slide's frame events change the state or SpeedX between steps, and the next
 * step picks that up.
 */
#include "actors/BaseChase.h"

#include "app/EventNames.h"
#include "app/GameGlobal.h"
#include "engine/events/NotificationCenter.h"
#include "rules/RunRules.h"

namespace {

constexpr int kUnsetType = 10004;        // until the kind's initChase sets its own
constexpr float kGravity = RunRules::kChaserGravity;
constexpr float kRunSpeedY = RunRules::kChaserRunSpeed;
constexpr float kJumpSpeedY = RunRules::kChaserJumpSpeed;
constexpr float kFlySpeedY = RunRules::kChaserFlySpeed;
constexpr float kFallSpeedY = RunRules::kChaserFallSpeed;
constexpr float kNominalSize = RunRules::kChaserSize;
constexpr float kDashSpeedX = -1.0f;     // units per frame while the hero dashes
constexpr float kSheepSpeedX = -0.4f;    // units per frame
constexpr float kSlideExtraSpeed = 2.0f;  // units per frame backwards on top of the chaser speed

// Off the world: left edge and bottom (strict), and where the chaser drops back in.
constexpr float kLeftLimit = -100.0f;
constexpr float kReentryX = -50.0f;
constexpr float kReentryY = 300.0f;

const char* const kFallKey = "BaseChase::update_JiangLuo";

float chaseSpeedX() { return GameGlobal::getInstance()->chaseSpeedX; }

}  // namespace

// SpeedX is a copy of the shared speed taken at construction. A later change of the shared value
// reaches this chaser only through resumeSpeed, a slide or re-entry.
BaseChase::BaseChase()
    : Type(kUnsetType),
      YuanType(kUnsetType),
      CurrentState(CHASE_CANGER),
      Grarvig(kGravity),
      SpeedY(kRunSpeedY),
      SpeedX(chaseSpeedX()) {}

bool BaseChase::init() {
    if (!eng::Armature::init()) return false;
    initChase();
    return true;
}

bool BaseChase::init(const std::string& name) {
    if (!eng::Armature::init(name)) return false;
    initChase();
    return true;
}

bool BaseChase::init(const std::string& name, eng::Bone* /*parentBone*/) {
    // Armatures are never nested, so the parent bone changes nothing; initChase runs once.
    return init(name);
}

// The observer captures this, so it is tied to the time on stage: onExit removes it before the
// armature leaves.
void BaseChase::onEnter() {
    eng::Armature::onEnter();
    eng::NotificationCenter::getInstance().addObserver(this, [this] { bianYang(nullptr); }, EventName::kBianyang);
}

void BaseChase::onExit() {
    eng::NotificationCenter::getInstance().removeObserver(this, EventName::kBianyang);
    eng::Armature::onExit();
}

eng::Size BaseChase::getSize() const {
    return {kNominalSize * getScaleX(), kNominalSize * getScaleY()};
}

// The position is the centre. At x 100 and scale 1 the nominal 85 gives a box from 57.5 to 142.5.
eng::Rect BaseChase::getRect() const {
    const eng::Size s = getSize();
    return {getPositionX() - s.width / 2, getPositionY() - s.height / 2, s.width, s.height};
}

void BaseChase::qhState() {
    if (GameGlobal::getInstance()->getPause()) return;
    switch (CurrentState) {
        case CHASE_RUN: run(); break;
        case CHASE_JUMP1: jump1(); break;
        case CHASE_JUMP2: jump2(); break;
        case CHASE_JUMP3: jump3(); break;
        case CHASE_JIANGLUO: jiangluo(); break;
        case CHASE_LUODI: luodi(); break;
        case CHASE_CANGER: canger(); break;
        case CHASE_XIANGJIAO: xiangjiao(); break;
        case CHASE_SHUITONG1: shuitong1(); break;
        case CHASE_SHUITONG2: shuitong2(); break;
        case CHASE_NULL: Null(); break;
        case CHASE_YANG: yang(); break;
        case CHASE_YANG_LUODI: yang_luodi(); break;
        default: break;
    }
    // Runs in every state, hovering and trapped ones included. The limit check comes last so that
    // it judges the position after both the vertical and the horizontal step.
    update_SpeedX();
    update_testPoint();
}

// Setting the state a chaser is already in does not count as a change, so its movement is not
// restarted and its speed is not reset.
bool BaseChase::enterState() {
    if (CurrentState == PreState) return false;
    PreState = CurrentState;
    return true;
}

void BaseChase::fallStep() {
    SpeedY -= Grarvig;
    setPositionY(getPositionY() + SpeedY);
}

void BaseChase::run() {
    if (!enterState()) return;
    getAnimation()->play("run");
    // Running never touches y. The reset here means a later state that keeps its speed, such as
    // luodi, starts from this value and not from an old fall.
    SpeedY = kRunSpeedY;
}

void BaseChase::jump1() {
    if (enterState()) {
        getAnimation()->play("jump");
        // The entry step only sets the speed; the climb starts one step later, already reduced by
        // Grarvig.
        SpeedY = kJumpSpeedY;
        return;
    }
    fallStep();
    if (SpeedY < 0) CurrentState = CHASE_JUMP2;  // a second jump from the apex
}

void BaseChase::jump2() {
    if (enterState()) {
        getAnimation()->play("jump2");
        SpeedY = kJumpSpeedY;
        return;
    }
    fallStep();
    if (SpeedY < 0) CurrentState = CHASE_JIANGLUO;
}

void BaseChase::jump3() {
    if (enterState()) {
        getAnimation()->play("fei");
        SpeedY = kFlySpeedY;
        return;
    }
    // Rises while the speed lasts, then hovers until call_JiangLuo's fall.
    SpeedY -= Grarvig;
    // SpeedY goes on sinking below zero while y holds. With Grarvig 1 and SpeedY 2.5 the steps add
    // 1.5, then 0.5, then nothing.
    if (SpeedY > 0) setPositionY(getPositionY() + SpeedY);
}

void BaseChase::jiangluo() {
    if (enterState()) {
        getAnimation()->play("jiangluo");
        SpeedY = kFallSpeedY;
        return;
    }
    fallStep();
}

void BaseChase::luodi() {
    // SpeedY is kept too, so the fall continues from the speed of the state before.
    if (enterState()) return;  // keeps the movement it had
    fallStep();
}

void BaseChase::canger() {
    if (enterState()) getAnimation()->play("siwang");
}

void BaseChase::xiangjiao() {
    if (enterState()) getAnimation()->play("huadao");
}

void BaseChase::shuitong1() {
    if (enterState()) getAnimation()->play("shuitong1");
}

void BaseChase::shuitong2() {
    if (enterState()) getAnimation()->play("shuitong2");
}

void BaseChase::Null() {
    if (enterState()) getAnimation()->play("yuandi");
}

void BaseChase::yang() {
    if (enterState()) getAnimation()->play("yang");
}

void BaseChase::yang_luodi() {
    if (enterState()) return;  // keeps the sheep movement
    fallStep();
}

void BaseChase::update_SpeedX() {
    setPositionX(getPositionX() + SpeedX);
}

void BaseChase::update_testPoint() {
    if (getPositionX() >= kLeftLimit && getPositionY() >= RunRules::kChaserBottomLimit) return;
    setPosition(kReentryX, kReentryY);
    // Counts only if the chaser was already falling, as no entry step follows then. From another
    // state, the entry step of jiangluo replaces it with kFallSpeedY.
    SpeedY = kRunSpeedY;
    SpeedX = chaseSpeedX();
    CurrentState = CHASE_JIANGLUO;
}

bool BaseChase::isJump() const {
    return CurrentState == CHASE_JUMP1 || CurrentState == CHASE_JUMP2 || CurrentState == CHASE_JUMP3 ||
           CurrentState == CHASE_XIANGJIAO || CurrentState == CHASE_CANGER;
}

void BaseChase::call_JiangLuo() {
    if (fallPending) return;
    fallPending = true;
    scheduleOnce([this](float dt) { update_JiangLuo(dt); }, RunRules::kChaserFallDelay, kFallKey);
}

void BaseChase::update_JiangLuo(float /*dt*/) {
    // Cleared when the fall fires, so that call_JiangLuo can schedule the next one.
    fallPending = false;
    CurrentState = CHASE_JIANGLUO;
}

void BaseChase::subSpeed() {
    SpeedX = kDashSpeedX;
}

void BaseChase::resumeSpeed() {
    SpeedX = chaseSpeedX();
}

void BaseChase::bianYang(eng::Ref* /*sender*/) {
    CurrentState = CHASE_YANG;
    SpeedX = kSheepSpeedX;
    // Called directly so the movement shows without waiting for a qhState, which does nothing
    // while paused. PreState is then up to date, and the next step does not start the movement
    // again.
    yang();
}

void BaseChase::onFrameEvent(eng::Bone* /*bone*/, const std::string& event, int /*originFrameIndex*/,
                             int /*currentFrameIndex*/) {
    if (event == "huadao1") {
        // Uses the shared speed, not the current SpeedX: a shared speed of 3 gives -5.
        SpeedX = -(chaseSpeedX() + kSlideExtraSpeed);
    } else if (event == "huadao2") {
        CurrentState = CHASE_JIANGLUO;
    }
}
