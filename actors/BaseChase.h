#pragma once
#include <string>

#include "engine/anim/Armature.h"
#include "engine/base/Geometry.h"

/// The bandit who runs behind the hero. Its state machine advances only through `qhState`,
/// which the run scene calls once per frame; the run's chaser passes set its states.
class BaseChase : public eng::Armature {
public:
    enum ChaseType {
        TUFEI = 10001,
    };
    /// Values are compared by number across the game; nothing sets 1009 or 1010.
    enum ChaseState {
        CHASE_RUN = 1000,
        CHASE_JUMP1 = 1001,
        CHASE_JUMP2 = 1002,
        CHASE_JUMP3 = 1003,  ///< flying: rises, then hovers
        CHASE_JIANGLUO = 1004,  ///< falling
        CHASE_LUODI = 1005,     ///< a bucket-hit chaser falling
        CHASE_CANGER = 1006,    ///< caught in a burr
        CHASE_XIANGJIAO = 1007,  ///< sliding on a banana peel
        CHASE_SHUITONG1 = 1008,  ///< hit by the water bucket
        CHASE_SHUITONG2 = 1009,
        CHASE_NULL = 1010,
        CHASE_YANG = 1011,       ///< turned into a sheep
        CHASE_YANG_LUODI = 1012,  ///< a falling sheep
    };

    BaseChase();
    bool init() override;
    bool init(const std::string& name) override;
    bool init(const std::string& name, eng::Bone* parentBone) override;
    /// Starts observing "bianyang".
    void onEnter() override;
    /// Stops observing "bianyang".
    void onExit() override;

    virtual int getType() const { return Type; }
    virtual void setType(int type) { Type = type; }
    virtual int getYuanType() const { return YuanType; }
    virtual void setYuanType(int type) { YuanType = type; }
    /// (85 × scale x, 85 × scale y).
    virtual eng::Size getSize() const;
    /// Box of `getSize` centred on the chaser's position.
    virtual eng::Rect getRect() const;
    /// Kind set-up after the armature is built; nothing in the base chaser.
    virtual void initChase() {}
    virtual int getCurrentState() const { return CurrentState; }
    /// Stores the state only; its movement and entry work start on the next `qhState`.
    virtual void setCurrentState(int state) { CurrentState = state; }
    virtual int getPreState() const { return PreState; }
    virtual void setPreState(int state) { PreState = state; }
    /// Per-frame decrease of `SpeedY`, units per frame.
    virtual float getGrarvig() const { return Grarvig; }
    virtual void setGrarvig(float g) { Grarvig = g; }
    /// Vertical speed, units per frame, positive upwards.
    virtual float getSpeedY() const { return SpeedY; }
    virtual void setSpeedY(float v) { SpeedY = v; }
    /// Horizontal step, units per frame.
    virtual float getSpeedX() const { return SpeedX; }
    virtual void setSpeedX(float v) { SpeedX = v; }
    // State handlers, one call per qhState in their state: the first call after a state change
    // plays the state's movement and does its entry work, later calls do its continuing step.
    virtual void run();
    virtual void jump1();
    virtual void jump2();
    virtual void jump3();
    virtual void jiangluo();
    virtual void luodi();
    virtual void canger();
    virtual void xiangjiao();
    virtual void shuitong1();
    virtual void shuitong2();
    virtual void Null();
    virtual void yang();
    virtual void yang_luodi();

    /// One frame: state step, horizontal step, and back into play when off the world. Nothing while paused.
    void qhState();
    /// True while jumping, flying or caught in a trap: the run leaves the state alone.
    bool isJump() const;
    /// Falls 1 s from now; a call while a fall is pending schedules nothing.
    void call_JiangLuo();
    /// Falls back while the hero dashes.
    void subSpeed();
    /// Back to the shared chaser speed after a dash.
    void resumeSpeed();
    /// Handler of "bianyang": turns into a sheep drifting backwards, showing "yang" at once.
    void bianYang(eng::Ref* sender);
    /// Frame events of the slide: "huadao1" slides backwards, "huadao2" falls.
    void onFrameEvent(eng::Bone* bone, const std::string& event, int originFrameIndex, int currentFrameIndex);

protected:
    /// True once per state: copies the state into `PreState` when it just changed.
    bool enterState();
    /// `SpeedY` −= `Grarvig`; y += `SpeedY`.
    void fallStep();

private:
    void update_SpeedX();
    void update_testPoint();
    void update_JiangLuo(float dt);

    int Type;
    int YuanType;
    int CurrentState;
    int PreState = 0;  // 0: no state yet, so the first entry step runs
    float Grarvig;
    float SpeedY;
    float SpeedX;
    bool fallPending = false;  // a delayed fall is scheduled
};
