/*
 * Implements actions that change a node over time, and the containers that chain, overlap or
 * repeat them. A simple action notes the node's starting values in startWithTarget; each step then
 * adds to the elapsed time and calls update with the fraction done. Containers override step and
 * lead their children through the same cycle of start, step, isDone and stop. They retain their
 * children until they are destroyed. A callback may stop the container that is running it, so
 * containers look at target_ after each child step before going on.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// Leaves the new action to the autorelease pool; whoever keeps it longer must retain it, as the
// containers do with their children.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

float lerp(float from, float to, float t) { return from + (to - from) * t; }

// Cubic Bezier from 0 through two control points to `end`, for one coordinate.
float bezierAt(float c1, float c2, float end, float t) {
    // The curve starts at 0, so the term for the first point drops out. At t = 0.5 the weights are
    // 0.375, 0.375 and 0.125.
    const float u = 1 - t;
    return 3 * t * u * u * c1 + 3 * t * t * u * c2 + t * t * t * end;
}

// Seconds by which a finished child overran its duration; the next child gets them. Float
// rounding of the frame times (within kTimeSlack) is not time, so cycles restart exactly.
double overrun(const ActionInterval* a) {
    // A child of 1 s that has reached 1.25 s hands on 0.25 s.
    const double over = a->getElapsed() - a->getDuration();
    return over > kTimeSlack ? over : 0.0;
}

// Drops null entries and logs each one, so the containers can use their children without checking
// them.
std::vector<ActionInterval*> nonNull(const std::vector<ActionInterval*>& actions, const char* what) {
    std::vector<ActionInterval*> out;
    for (ActionInterval* a : actions) {
        if (a) out.push_back(a);
        else log("%s: null action skipped", what);
    }
    return out;
}

float totalDuration(const std::vector<ActionInterval*>& actions) {
    float total = 0;
    for (const ActionInterval* a : actions) total += a->getDuration();
    return total;
}

}  // namespace

// Interval ------------------------------------------------------------------------------------

void ActionInterval::startWithTarget(Node* target) {
    // Clearing the elapsed time lets the same action run again, which Repeat and RepeatForever
    // depend on.
    Action::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // The step that reaches the duration applies t = 1 exactly, so end values are exact.
    const bool last = duration_ <= 0 || elapsed_ + kTimeSlack >= duration_;
    // A duration of zero or less counts as the last step, so the division is never reached with
    // zero.
    update(last ? 1.0f : static_cast<float>(elapsed_ / duration_));
}

// Moves ------------------------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& to) { return autoreleased(new MoveTo(duration, to)); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    // At the end to_ itself is set, because the interpolated sum can miss it by float rounding.
    target_->setPosition(t >= 1 ? to_ : Vec2(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return autoreleased(new MoveBy(duration, delta)); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Worked out from the starting position and not added up step by step, so rounding does not
    // pile up. From x = 10 with a delta of 100, t = 0.25 gives 35.
    if (target_) target_->setPosition(from_ + delta_ * t);
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return autoreleased(new ScaleTo(duration, sx, sy)); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Each axis keeps its own start, so a node scaled unevenly still reaches both targets
    // together.
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(t >= 1 ? toX_ : lerp(fromX_, toX_, t));
    target_->setScaleY(t >= 1 ? toY_ : lerp(fromY_, toY_, t));
}

// Fades -------------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return autoreleased(new FadeTo(duration, opacity)); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // Rounds to the nearest step: from 255 to 0, t = 0.5 gives 127.5 and so 128. The clamp below
    // keeps the value in range for the narrowing cast.
    const long value = std::lround(lerp(from_, to_, std::min(t, 1.0f)));
    target_->setOpacity(static_cast<uint8_t>(std::clamp(value, 0L, 255L)));
}

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }
FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }

// Bezier ------------------------------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierBy(duration, config));
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // The end is a fixed point here, so the last update can set it without evaluating the curve.
    end_ = start_ + config_.endPosition;
}

void BezierBy::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setPosition(end_);
        return;
    }
    const BezierConfig& c = config_;
    // The control points and the end are offsets from the start, so the curve is evaluated around
    // 0 and then moved to start_.
    target_->setPosition(start_ + Vec2(bezierAt(c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t),
                                       bezierAt(c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t)));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierTo(duration, config));
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // The base call has to come first, since it sets start_. The absolute points become offsets:
    // with a start of (100, 50), an end of (300, 50) becomes (200, 0). toConfig_ stays as given,
    // so a restart from another place converts afresh.
    config_ = {toConfig_.endPosition - start_, toConfig_.controlPoint_1 - start_, toConfig_.controlPoint_2 - start_};
    // Replaces the end the base call worked out from the offsets of config_, so the node lands on
    // the requested point.
    end_ = toConfig_.endPosition;
}

// Callbacks -----------------------------------------------------------------------------------------

CallFunc* CallFunc::create(const std::function<void()>& fn) { return autoreleased(new CallFunc(fn)); }

void CallFunc::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Arms the callback again, so it runs once per start and a repeated body calls it in every
    // round.
    called_ = false;
}

void CallFunc::update(float) {
    if (called_) return;
    // Set before the call, so an update reached from inside the callback does not call it again.
    called_ = true;
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& fn) { return autoreleased(new CallFuncN(fn)); }

void CallFuncN::update(float) {
    if (called_) return;
    called_ = true;
    if (fnN_) fnN_(target_);
}

// Sequence ------------------------------------------------------------------------------------------

Sequence::Sequence(const std::vector<ActionInterval*>& actions) : ActionInterval(0), actions_(actions) {
    // The children run one after another, so their durations add up: 0.5 s and 2 s make 2.5 s.
    duration_ = totalDuration(actions_);
    for (ActionInterval* a : actions_) a->retain();
}

Sequence::~Sequence() {
    for (ActionInterval* a : actions_) a->release();
}

Sequence* Sequence::create(std::initializer_list<ActionInterval*> actions) {
    return create(std::vector<ActionInterval*>(actions));
}

Sequence* Sequence::create(const std::vector<ActionInterval*>& actions) {
    return autoreleased(new Sequence(nonNull(actions, "Sequence")));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    // Only the first child starts now. The others start when their predecessor ends, so a MoveBy
    // later in the list begins where the node was left.
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

void Sequence::stop() {
    // A child without a target is not running and needs no stop.
    if (current_ < actions_.size() && actions_[current_]->getTarget()) actions_[current_]->stop();
    ActionInterval::stop();
}

void Sequence::step(float dt) {
    elapsed_ += dt;
    double remaining = dt;
    // Time left over when a child finishes goes to the next one in the same step, so instant
    // children (callbacks) run in the frame their predecessor ends.
    while (current_ < actions_.size()) {
        ActionInterval* child = actions_[current_];
        child->step(static_cast<float>(remaining));
        if (!target_) return;  // a callback stopped this sequence
        if (!child->isDone()) return;
        // With children of 0.1 s and 0.5 s, a step of 0.15 s finishes the first and gives about
        // 0.05 s to the second.
        remaining = overrun(child);
        child->stop();
        if (++current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
        else return;
    }
}

// Goes by the children finished and not by elapsed time, so a callback at the end still runs. An
// empty sequence is done as soon as it has started.
bool Sequence::isDone() const { return started_ && current_ >= actions_.size(); }

Action* Sequence::clone() const {
    std::vector<ActionInterval*> copies;
    // The children are cloned too, so the copy does not share their running state with the
    // original.
    for (const ActionInterval* a : actions_) copies.push_back(static_cast<ActionInterval*>(a->clone()));
    return create(copies);
}

// Spawn ---------------------------------------------------------------------------------------------

Spawn::Spawn(const std::vector<ActionInterval*>& actions) : ActionInterval(0), actions_(actions) {
    for (ActionInterval* a : actions_) {
        // The children run side by side, so the longest one sets the duration: 0.5 s and 2 s make
        // 2 s.
        duration_ = std::max(duration_, a->getDuration());
        a->retain();
    }
}

Spawn::~Spawn() {
    for (ActionInterval* a : actions_) a->release();
}

Spawn* Spawn::create(std::initializer_list<ActionInterval*> actions) {
    return autoreleased(new Spawn(nonNull(actions, "Spawn")));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (ActionInterval* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    // step does not stop children that finish early, so they still have their target and are
    // stopped here with the rest.
    for (ActionInterval* a : actions_)
        if (a->getTarget()) a->stop();
    ActionInterval::stop();
}

void Spawn::step(float dt) {
    elapsed_ += dt;
    for (ActionInterval* a : actions_) {
        // Stepping a finished child again would write its end value every frame and override later
        // changes to the node.
        if (a->isDone()) continue;
        a->step(dt);
        if (!target_) return;  // a callback stopped this spawn
    }
}

// An empty spawn is done once it has started.
bool Spawn::isDone() const {
    if (!started_) return false;
    for (const ActionInterval* a : actions_)
        if (!a->isDone()) return false;
    return true;
}

Action* Spawn::clone() const {
    std::vector<ActionInterval*> copies;
    for (const ActionInterval* a : actions_) copies.push_back(static_cast<ActionInterval*>(a->clone()));
    return autoreleased(new Spawn(copies));
}

// Repeat --------------------------------------------------------------------------------------------

Repeat::Repeat(ActionInterval* a, unsigned times) : ActionInterval(a->getDuration() * static_cast<float>(times)), inner_(a), times_(times) {
    inner_->retain();
}

Repeat::~Repeat() { inner_->release(); }

Repeat* Repeat::create(ActionInterval* action, unsigned times) {
    if (!action) {
        log("Repeat: null action");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    // With zero times the inner action never starts, and isDone is true straight away.
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void Repeat::step(float dt) {
    elapsed_ += dt;
    double remaining = dt;
    while (done_ < times_) {
        inner_->step(static_cast<float>(remaining));
        if (!target_) return;  // a callback stopped this repeat
        if (!inner_->isDone()) return;
        // Must be read before the restart below sets the inner elapsed time back to 0. With a body
        // of 0.2 s, a step of 0.5 s finishes two rounds and puts about 0.1 s into the third.
        remaining = overrun(inner_);
        inner_->stop();
        // After the last round the inner action stays stopped and is not started again.
        if (++done_ >= times_) return;
        inner_->startWithTarget(target_);
        // An instant body runs once per step; a timed one takes the left-over time.
        if (inner_->getDuration() <= 0 || remaining <= 0) return;
    }
}

bool Repeat::isDone() const { return started_ && done_ >= times_; }

Action* Repeat::clone() const { return create(static_cast<ActionInterval*>(inner_->clone()), times_); }

// RepeatForever -------------------------------------------------------------------------------------

RepeatForever::RepeatForever(ActionInterval* a) : inner_(a) { inner_->retain(); }

RepeatForever::~RepeatForever() { inner_->release(); }

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log("RepeatForever: null action");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Only the inner action keeps time; this one has no duration or round count of its own to
    // reset.
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget()) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    double remaining = dt;
    // Each finished round of a timed body uses up some of the step, so the loop ends when the body
    // is unfinished or no time is left.
    for (;;) {
        inner_->step(static_cast<float>(remaining));
        if (!target_) return;  // a callback stopped this action
        if (!inner_->isDone()) return;
        remaining = overrun(inner_);
        inner_->stop();
        // Restarting reads the node's values again, so a MoveBy of 10 carries it to 10, 20, 30 and
        // onwards, while a MoveTo has nowhere left to go after its first round.
        inner_->startWithTarget(target_);
        // An instant body runs once per step; a timed one takes the left-over time.
        if (inner_->getDuration() <= 0 || remaining <= 0) return;
    }
}

Action* RepeatForever::clone() const { return create(static_cast<ActionInterval*>(inner_->clone())); }

}  // namespace eng
