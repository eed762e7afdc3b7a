/*
 * Runs the player character: a state machine for vertical motion, a horizontal step, prop
 * throwing, death and revival, and the power-ups. Each update picks the handler of CurrentState,
 * which plays a movement on entry and, for the moving states, passes y, fall speed and jump count
 * through HeroStates::step and writes them back. Fall speed, jump count and scroll speeds live in
 * GameGlobal, not in the hero. Frame events of the role armature end a throw or a skill, so those
 * depend on the animation playing. Power-ups are flags plus an effect movement chosen from their
 * combination.
 */
#include "actors/BaseHero.h"

#include "actors/BaseProp.h"
#include "app/EventNames.h"
#include "app/GameGlobal.h"
#include "app/Music.h"
#include "engine/actions/Action.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "rules/HeroMotion.h"
#include "rules/HeroStates.h"

namespace {

constexpr const char* kEffectDataFile = "animation/texiao1/texiao1.ExportJson";
constexpr const char* kEffectArmature = "texiao1";
constexpr int kEffectZOrder = 100;

constexpr float kNominalSize = RunRules::kHeroSize;
constexpr float kUpdateInterval = 0.005f;   // s; shorter than a frame, so it runs every frame
constexpr float kResumeGrace = 5.0f;        // s without death after a revive

constexpr float kDashWorldSpeed = 1000.0f;  // units/s added to the scroll speed
constexpr float kDashMoveTime = 0.3f;       // s to reach the screen centre
constexpr float kDashBobHeight = 100.0f;    // units
constexpr float kDashBobTime = 0.4f;        // s each way
constexpr float kBigScale = 1.5f;
constexpr float kScaleTime = 0.2f;          // s

const char* const kUpdateKey = "BaseHero::update";
const char* const kResumeKey = "BaseHero::update_resume";

GameGlobal& global() { return *GameGlobal::getInstance(); }

/// Moves its target by `delta` in increments, so that moves running at the same time (the dash's
/// centring and its bob) and the hero's own steps add up instead of overwriting each other.
class DashMoveBy final : public eng::ActionInterval {
public:
    static DashMoveBy* create(float duration, const eng::Vec2& delta) {
        auto* action = new DashMoveBy(duration, delta);
        action->autorelease();
        return action;
    }
    void startWithTarget(eng::Node* target) override {
        eng::ActionInterval::startWithTarget(target);
        // The same action object is started again on each round of a repeat, so the progress has
        // to begin at zero every time.
        applied_ = 0;
    }
    void update(float t) override {
        if (!target_) return;
        // Adds only the share gained since the last call. With a delta of 100, going from t 0.25
        // to 0.5 adds 25, and by t 1 the shares sum to the whole delta.
        target_->setPosition(target_->getPosition() + delta_ * (t - applied_));
        applied_ = t;
    }
    eng::Action* clone() const override { return create(duration_, delta_); }

private:
    DashMoveBy(float duration, const eng::Vec2& delta) : eng::ActionInterval(duration), delta_(delta) {}
    eng::Vec2 delta_;
    float applied_ = 0;  // progress already added to the target
};

}  // namespace

BaseHero* BaseHero::create() {
    return eng::createAutoreleased<BaseHero>();
}

BaseHero* BaseHero::create(const std::string& file) {
    return createFromImage<BaseHero>(file);
}

BaseHero* BaseHero::create(const std::string& file, const eng::Rect& rect) {
    return createFromImage<BaseHero>(file, rect);
}

// Registers the effect's armature data up front, since setHero builds the effect armature from it
// by name.
BaseHero::BaseHero() {
    eng::ArmatureDataManager::getInstance().addArmatureFileInfo(kEffectDataFile);
}

bool BaseHero::init() {
    return eng::Sprite::init();
}

bool BaseHero::initFromImage(const std::string& file) {
    return eng::Sprite::initWithFile(file);
}

bool BaseHero::initFromImage(const std::string& file, const eng::Rect& rect) {
    return eng::Sprite::initWithFile(file, rect);
}

void BaseHero::initUI() {
    CurrentState = JIANGLUO;
    schedule([this](float dt) { update(dt); }, kUpdateInterval, kUpdateKey);
}

void BaseHero::setHero(eng::Armature* role) {
    Role = role;
    if (Role) {
        // The role's y at this moment becomes its resting height, so the role must be placed
        // before it is passed in. keepRoleOnScreen returns it to this height every frame.
        roleRestY = Role->getPositionY();
        Role->getAnimation()->setFrameEventCallFunc(
            [this](eng::Bone* bone, const std::string& event, int origin, int current) {
                onFrameEvent(bone, event, origin, current);
            });
    }
    TeXiao = eng::Armature::create(kEffectArmature);
    if (TeXiao) {
        const eng::Size size = getSize(kNominalSize, kNominalSize);
        TeXiao->setPosition(size.width / 2, size.height / 2);
        TeXiao->getAnimation()->play("kongxian");
        addChild(TeXiao, kEffectZOrder);
    }
}

void BaseHero::update(float dt) {
    GameGlobal& g = global();
    // Pausing stops both the state step and the horizontal step, which also freezes a dead hero
    // here.
    if (g.getPause()) return;

    // State step; a throw hangs the hero until its frame event.
    testState();

    keepRoleOnScreen();
    // Horizontal step: a wall carries the hero back with the world.
    if (RightColliderCell) {
        // Scroll speed is per second, hence dt: at 300 units/s and 0.02 s the hero moves back 6.
        // The return leaves his own horizontal speed untouched while the wall holds him.
        setPositionX(getPositionX() - g.getSpeed() * dt);
        return;
    }
    g.setHeroTransfromSpeedX(g.getHeroTransfromSpeedX() - g.getGravity());
    // Overwrites the value just reduced, so the speed does not build up while SubSpeed is on.
    if (SubSpeed) g.setHeroTransfromSpeedX(RunRules::kSlowDrift);
    setPositionX(getPositionX() + g.getHeroTransfromSpeedX());
}

void BaseHero::keepRoleOnScreen() {
    if (!Role) return;
    // The ceiling holds the body's box, and the flying pose reaches above it: the drawing is
    // lowered by what the screen's top would cut off, the body stays where the rules put it.
    Role->setPositionY(roleRestY);
    // Measured after the reset to the resting height; otherwise last frame's lowering would count
    // as free room and the role would jump up and down.
    const float top = convertToWorldSpace(eng::Vec2(0, Role->getBoundingBox().getMaxY())).y;
    const float over = top - eng::Director::getInstance().getWinSize().height;
    // The overshoot is in world units but the role's y is in the hero's, so it is divided by his
    // scale: 30 too high at scale 1.5 lowers the role by 20. The scale test also rules out
    // dividing by zero.
    if (over > 0 && getScaleY() > 0) Role->setPositionY(roleRestY - over / getScaleY());
}

void BaseHero::testState() {
    // Only the state step waits during a throw; update still does the horizontal step.
    if (throwing) return;
    switch (CurrentState) {
        case JUMP1: jump1(); break;
        case JUMP2: jump2(); break;
        case JUMP3: jump3(); break;
        case RUN: run(); break;
        case LUODI: luodi(); break;
        case JIANGLUO: jiangluo(); break;
        case JINENG: jineng(); break;
        case DAOJU: daoju(); break;
        case YUANDI: yuandi(); break;
        default: break;
    }
}

bool BaseHero::enterState() {
    if (CurrentState == PreState) return false;
    PreState = CurrentState;
    return true;
}

void BaseHero::playRole(const std::string& movement) {
    if (Role) Role->getAnimation()->play(movement);
}

void BaseHero::playEffect(const std::string& movement) {
    if (TeXiao) TeXiao->getAnimation()->play(movement);
}

HeroStates::Body BaseHero::body() const {
    const GameGlobal& g = global();
    return {getPositionY(), g.getHeroFallSpeed(), g.getHeroJumpCount()};
}

HeroStates::Surroundings BaseHero::surroundings() const {
    // The ceiling depends on the hero's scaled height, so it is worked out anew for each step and
    // follows his growth.
    const float ceiling = HeroMotion::flightCeiling(eng::Director::getInstance().getWinSize().height,
                                                    getSize(kNominalSize, kNominalSize).height);
    return {global().getGravity(), ceiling, RightColliderCell, AddSpeed};
}

HeroStates::State BaseHero::stepState(HeroStates::State state, bool entering) {
    HeroStates::Body b = body();
    const HeroStates::State next = HeroStates::step(state, entering, b, surroundings());
    GameGlobal& g = global();
    setPositionY(b.y);
    g.setHeroFallSpeed(b.vy);
    g.setHeroJumpCount(b.jumps);
    // Only a change into falling is written back to CurrentState; other results are just returned.
    // The falling movement starts on the next update, when jiangluo sees a new state.
    if (next == HeroStates::State::Falling && state != next) CurrentState = JIANGLUO;
    return next;
}

void BaseHero::jump1() {
    const bool entering = enterState();
    if (entering) playRole("jump");
    stepState(HeroStates::State::Rising, entering);
}

// Shares the rising step with jump1. Because JUMP2 is a different state value, a second jump in
// mid-air counts as an entry of its own.
void BaseHero::jump2() {
    const bool entering = enterState();
    if (entering) playRole("jump2");
    stepState(HeroStates::State::Rising, entering);
}

void BaseHero::jump3() {
    const bool entering = enterState();
    if (entering) playRole("fei");
    else if (HeroStates::climbs(body(), surroundings())) global().music->playYxMusic("fly1");
    stepState(HeroStates::State::Flying, entering);
}

void BaseHero::run() {
    const bool entering = enterState();
    if (entering) playRole("run");
    stepState(HeroStates::State::Running, entering);
}

void BaseHero::luodi() {
    // No motion step here: y and fall speed stay as they are until another state is set.
    if (enterState()) playRole("luodi");
}

void BaseHero::jiangluo() {
    const bool entering = enterState();
    if (entering) playRole("jiangluo");
    stepState(HeroStates::State::Falling, entering);
}

void BaseHero::daoju() {
    if (enterState()) {
        playRole("diudaoju");
        // From the next update on testState returns early, until the "diudaoju" frame event clears
        // the flag.
        throwing = true;
    }
}

void BaseHero::yuandi() {
    if (enterState()) playRole("yuandi");
}

void BaseHero::onFrameEvent(eng::Bone* /*bone*/, const std::string& event, int /*originFrameIndex*/,
                            int /*currentFrameIndex*/) {
    global().MyLog("%s", event);
    if (event == "diudaoju") {
        throwing = false;
        if (!heldProp) return;
        if (DJC) {
            if (heldProp->getYuanType() == BaseProp::SHUITONG) {
                // The run scene launches the bucket; the hero never drops it.
                eng::NotificationCenter::getInstance().postNotification(EventName::kSendShuitong);
            } else {
                heldProp->luodi(getPosition(), currentMap);
            }
        } else {
            heldProp->luodi(getPosition());
        }
        DJC = false;
        CurrentState = JIANGLUO;
        heldProp = nullptr;
    } else if (event == "yang") {
        close_jineng();
    }
}

void BaseHero::stop() {
    if (IsResume) return;
    // Paused, update no longer moves the hero, so his fall after death takes calls to
    // stopXiangJiang.
    global().setPause(true);
    SiWang = true;
    playRole("siwang");
}

void BaseHero::resume() {
    IsResume = true;
    global().setPause(false);
    SiWang = false;
    // A wall contact left over from the death would make update push him back instead of letting
    // him fly on.
    RightColliderCell = false;
    CurrentState = JUMP3;
    eng::NotificationCenter::getInstance().postNotification(EventName::kJiasudu);
    scheduleOnce([this](float dt) { update_resume(dt); }, kResumeGrace, kResumeKey);
}

// Ends the grace period; from here on stop takes effect again.
void BaseHero::update_resume(float /*dt*/) {
    IsResume = false;
}

eng::Size BaseHero::getSize(float w, float h) const {
    return {w * getScaleX(), h * getScaleY()};
}

eng::Rect BaseHero::getRect(float w, float h) const {
    const eng::Size s = getSize(w, h);
    return {getPositionX() - s.width / 2, getPositionY() - s.height / 2, s.width, s.height};
}

eng::Rect BaseHero::getButtomRect(float w, float h) const {
    const eng::Size s = getSize(w, h);
    // With a scaled height of 90 the feet are 45 below the centre and the strip runs from 60 to 40
    // below it, so it reaches both under and into the body. Its height of 20 does not grow with
    // the scale.
    return {getPositionX() - s.width / 2, getPositionY() - s.height / 1.5f, s.width, 20};
}

eng::Rect BaseHero::getRightRect(float w, float h) const {
    const eng::Size s = getSize(w, h);
    return {getPositionX(), getPositionY() - s.height / 2, RunRules::kHeroFrontShare * s.width, s.height};
}

eng::Rect BaseHero::getTopRect(float w, float h) const {
    const eng::Size s = getSize(w, h);
    // For a scaled size of 90 by 90 the box spans 22.5 to 52.5 right of the centre and 22.5 to 90
    // above it, so it starts inside the body and ends 45 above the head.
    return {getPositionX() + s.width / 4, getPositionY() + s.height / 4, s.width - s.width / 1.5f,
            s.height - s.height / 4};
}

bool BaseHero::isJump1_jump2_jump3() const {
    return CurrentState == JUMP1 || CurrentState == JUMP2 || CurrentState == JUMP3 || CurrentState == DAOJU;
}

void BaseHero::diuDJ(BaseProp* prop) {
    if (!prop) {
        // Without a prop no "diudaoju" release would ever end the throw.
        eng::log("BaseHero::diuDJ: no prop to throw, ignored");
        return;
    }
    heldProp = prop;
    CurrentState = DAOJU;
}

void BaseHero::stopXiangJiang() {
    GameGlobal& g = global();
    // Works on local copies because fallStep changes both values in place; they are written back
    // below.
    float y = getPositionY(), speed = g.getHeroFallSpeed();
    HeroMotion::fallStep(y, speed, g.getGravity());
    g.setHeroFallSpeed(speed);
    setPositionY(y);
}

// Power-ups ------------------------------------------------------------------------------------
// The effect animation always shows the current combination of dash, shield and magnet.

void BaseHero::bocai() {
    // A second dash is refused while one runs, so that the bob is not started twice and its moves
    // added up.
    if (AddSpeed) return;
    CurrentState = JUMP3;
    global().setAddSpeed(kDashWorldSpeed);
    global().setJinengAddSpeed(0);
    AddSpeed = true;
    CiTie = true;
    playEffect("citieAndbocai");
    // The later play replaces the earlier one, so the most complete combination is tested last.
    if (HuDun) playEffect("citieAndbocaiAndhudun");

    const eng::Size win = eng::Director::getInstance().getWinSize();
    // The distance is fixed at the start: from (200, 150) on a 960 by 640 screen it is (280, 170).
    // The flying steps still act on y meanwhile and add to it.
    runAction(DashMoveBy::create(kDashMoveTime, eng::Vec2(win.width / 2, win.height / 2) - getPosition()));
    runAction(eng::RepeatForever::create(
        eng::Sequence::create({DashMoveBy::create(kDashBobTime, eng::Vec2(0, kDashBobHeight)),
                               DashMoveBy::create(kDashBobTime, eng::Vec2(0, -kDashBobHeight))})));
}

void BaseHero::close_bocai() {
    CurrentState = JIANGLUO;
    // The bob repeats forever and ends only here. This stops every action running on the hero, not
    // just the dash's.
    stopAllActions();
    AddSpeed = false;
    global().setAddSpeed(0);
    // Called after AddSpeed is cleared, because close_citie returns to the idle effect only when
    // neither dash nor shield is on. The magnet goes with the dash even if it was picked up
    // before.
    close_citie();
}

void BaseHero::hudun() {
    if (HuDun) return;
    HuDun = true;
    playEffect("hudun");
    // The dash is tested before the magnet because bocai turns the magnet flag on as well; the
    // other order would never reach the dash's effect.
    if (AddSpeed) {
        playEffect("citieAndbocaiAndhudun");
    } else if (CiTie) {
        playEffect("citieAndhudun");
    }
}

void BaseHero::close_hudun() {
    HuDun = false;
    if (CiTie) {
        playEffect("citie");
    } else if (AddSpeed) {
        playEffect("citieAndbocai");
    }
    if (!CiTie && !AddSpeed) playEffect("kongxian");
}

void BaseHero::citie() {
    // Also returns during a dash, which already set the flag, and so leaves the dash's effect
    // playing.
    if (CiTie) return;
    CiTie = true;
    playEffect("citie");
    if (HuDun) playEffect("citieAndhudun");
}

void BaseHero::close_citie() {
    CiTie = false;
    if (HuDun) playEffect("hudun");
    if (!HuDun && !AddSpeed) playEffect("kongxian");
}

void BaseHero::jisu() {
    if (BianDa) return;
    BianDa = true;
    // The flag changes at once but the scale takes 0.2 s, and the rectangles built on getSize grow
    // along with it.
    runAction(eng::ScaleTo::create(kScaleTime, kBigScale));
}

void BaseHero::close_jisu() {
    BianDa = false;
    runAction(eng::ScaleTo::create(kScaleTime, 1.0f));
}
