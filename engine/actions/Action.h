#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Node;

/// Seconds of slack when comparing summed frame times with a duration, so that n steps of
/// 1/60 s (rounded to float) reach n/60 s exactly instead of one frame late.
constexpr double kTimeSlack = 1e-6;

/// Base of all actions. `create` functions and `clone` return autoreleased objects. An action runs on one target; `step` advances it by dt seconds.
class Action : public Ref {
public:
    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    /// Advances by dt seconds. The last step lands exactly on the end value.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    /// A fresh copy of this action, not started.
    virtual Action* clone() const = 0;
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;  // not retained: the action manager keeps the pair alive
    int tag_ = -1;
};

/// An action with a duration in seconds. Subclasses implement `update(t)` for t in [0, 1].
class ActionInterval : public Action {
public:
    float getDuration() const { return duration_; }
    /// Seconds stepped since the start; may pass the duration by the last step's excess.
    double getElapsed() const { return elapsed_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return started_ && elapsed_ + kTimeSlack >= duration_; }
    /// Applies progress t (0 = start, 1 = end).
    virtual void update(float t) = 0;

protected:
    explicit ActionInterval(float duration) : duration_(duration) {}
    float duration_;
    double elapsed_ = 0;  // double: thousands of float steps must not drift
    bool started_ = false;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, to_); }
protected:
    MoveTo(float d, Vec2 to) : ActionInterval(d), to_(to) {}
    Vec2 from_, to_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, delta_); }
protected:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    Vec2 from_, delta_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, toX_, toY_); }
protected:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), toX_(sx), toY_(sy) {}
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, to_); }
protected:
    FadeTo(float d, uint8_t to) : ActionInterval(d), to_(to) {}
    uint8_t from_ = 255, to_;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    Action* clone() const override { return create(duration_); }
private:
    explicit FadeIn(float d) : FadeTo(d, 255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    Action* clone() const override { return create(duration_); }
private:
    explicit FadeOut(float d) : FadeTo(d, 0) {}
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    Action* clone() const override { return create(duration_); }
private:
    explicit DelayTime(float d) : ActionInterval(d) {}
};

struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

/// Cubic Bezier from the current position; control and end points relative to the start.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, config_); }
protected:
    BezierBy(float d, const BezierConfig& c) : ActionInterval(d), config_(c) {}
    BezierConfig config_;  // relative to start_
    Vec2 start_;
    Vec2 end_;  // exact position of the last step
};

/// Cubic Bezier from the current position; control and end points absolute (parent space).
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(duration_, toConfig_); }
private:
    BezierTo(float d, const BezierConfig& c) : BezierBy(d, c), toConfig_(c) {}
    BezierConfig toConfig_;
};

/// Instant action that calls a function (optionally with the target node).
class CallFunc : public ActionInterval {
public:
    static CallFunc* create(const std::function<void()>& fn);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override { return create(fn_); }
protected:
    explicit CallFunc(std::function<void()> fn) : ActionInterval(0), fn_(std::move(fn)) {}
    std::function<void()> fn_;
    bool called_ = false;
};

class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(const std::function<void(Node*)>& fn);
    void update(float t) override;
    Action* clone() const override { return create(fnN_); }
private:
    explicit CallFuncN(std::function<void(Node*)> fn) : CallFunc(nullptr), fnN_(std::move(fn)) {}
    std::function<void(Node*)> fnN_;
};

/// Runs actions one after another. Takes ownership (retains) of the given actions.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<ActionInterval*> actions);
    static Sequence* create(const std::vector<ActionInterval*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float) override {}
    Action* clone() const override;
private:
    explicit Sequence(const std::vector<ActionInterval*>& actions);
    std::vector<ActionInterval*> actions_;
    size_t current_ = 0;
};

/// Runs actions together; done when the longest is done.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<ActionInterval*> actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float) override {}
    Action* clone() const override;
private:
    explicit Spawn(const std::vector<ActionInterval*>& actions);
    std::vector<ActionInterval*> actions_;
};

/// Runs an action `times` times.
class Repeat : public ActionInterval {
public:
    static Repeat* create(ActionInterval* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float) override {}
    Action* clone() const override;
private:
    Repeat(ActionInterval* a, unsigned times);
    ActionInterval* inner_;
    unsigned times_, done_ = 0;
};

/// Runs an action again and again; never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    Action* clone() const override;
private:
    explicit RepeatForever(ActionInterval* a);
    ActionInterval* inner_;
};

}  // namespace eng
