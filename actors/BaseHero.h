#pragma once
#include <string>

#include "engine/anim/Armature.h"
#include "engine/base/Geometry.h"
#include "engine/render/Sprite.h"
#include "rules/HeroStates.h"

class BaseProp;
class MyTiledMap;

/// The player character of a run: a sprite node (the kind's collision image) carrying the role
/// armature and the power-up effect armature "texiao1" as children. Its state machine advances
/// once per frame; everything else (the run scene, the HUD, the power-up handlers) only sets
/// states and flags from outside.
class BaseHero : public eng::Sprite {
public:
    /// Values are compared by number across the game; 10007 and 10008 have no handler.
    enum HeroState {
        JUMP1 = 10000,
        JUMP2 = 10001,
        JUMP3 = 10002,  ///< flying
        RUN = 10003,
        LUODI = 10004,
        JIANGLUO = 10005,  ///< falling
        JINENG = 10006,    ///< skill, per hero kind
        DAOJU = 10009,     ///< throwing a prop
        YUANDI = 10010,
    };

    /// Bare hero without the state machine running; autoreleased, nullptr on failure.
    static BaseHero* create();
    /// Hero from its collision image, in `JIANGLUO` with its update scheduled; nullptr when the
    /// image cannot be loaded.
    static BaseHero* create(const std::string& file);
    static BaseHero* create(const std::string& file, const eng::Rect& rect);

    BaseHero();
    bool init() override;
    /// Starts the state machine: state `JIANGLUO`, update scheduled every 0.005 s (each frame).
    void initUI();
    /// Attaches `role` as the role animation (not added as a child here) and creates the effect
    /// animation at z-order 100. `role` may be nullptr: the hero then shows no role.
    void setHero(eng::Armature* role);
    /// One state-machine step plus the horizontal step; dt in seconds (only the wall push-back uses it).
    void update(float dt) override;

    virtual eng::Armature* getRole() const { return Role; }
    virtual void setRole(eng::Armature* role) { Role = role; }
    virtual HeroState getCurrentState() const { return CurrentState; }
    /// Stores the state only; its movement and entry work start on the next update.
    virtual void setCurrentState(HeroState state) { CurrentState = state; }
    virtual HeroState getPreState() const { return PreState; }
    virtual void setPreState(HeroState state) { PreState = state; }
    virtual eng::Armature* getTeXiao() const { return TeXiao; }
    virtual void setTeXiao(eng::Armature* effect) { TeXiao = effect; }
    virtual int getType() const { return Type; }
    virtual void setType(int type) { Type = type; }
    virtual bool getIsRun() const { return IsRun; }
    virtual void setIsRun(bool on) { IsRun = on; }

    /// Handler of the role animation's frame events ("diudaoju" releases the held prop, "yang"
    /// ends the skill).
    virtual void onFrameEvent(eng::Bone* bone, const std::string& event, int originFrameIndex,
                              int currentFrameIndex);
    // State handlers, one call per update in their state: the first call after a state change
    // plays the state's movement and does its entry work, later calls do its continuing step.
    virtual void jump1();
    virtual void jump2();
    virtual void jump3();
    virtual void run();
    virtual void luodi();
    virtual void jiangluo();
    /// Skill step, called every frame in `JINENG`; nothing in the base hero.
    virtual void jineng() {}
    /// The hero dies and freezes the run; ignored during the grace period after a revive.
    virtual void stop();
    /// Revives the hero: it flies up with a dash and cannot die for 5 s.
    virtual void resume();
    virtual void daoju();
    virtual void yuandi();
    /// Ends the skill; nothing in the base hero.
    virtual void close_jineng() {}

    virtual bool getAddSpeed() const { return AddSpeed; }
    virtual void setAddSpeed(bool on) { AddSpeed = on; }
    virtual bool getHuDun() const { return HuDun; }
    virtual void setHuDun(bool on) { HuDun = on; }
    virtual bool getCiTie() const { return CiTie; }
    virtual void setCiTie(bool on) { CiTie = on; }
    virtual bool getBianDa() const { return BianDa; }
    virtual void setBianDa(bool on) { BianDa = on; }
    virtual bool getSiWang() const { return SiWang; }
    virtual void setSiWang(bool on) { SiWang = on; }
    virtual bool getRightColliderCell() const { return RightColliderCell; }
    virtual void setRightColliderCell(bool on) { RightColliderCell = on; }
    virtual bool getSubSpeed() const { return SubSpeed; }
    virtual void setSubSpeed(bool on) { SubSpeed = on; }
    virtual bool getIsJiNeng() const { return IsJiNeng; }
    virtual void setIsJiNeng(bool on) { IsJiNeng = on; }
    virtual bool getIsResume() const { return IsResume; }
    virtual void setIsResume(bool on) { IsResume = on; }
    virtual bool getDJC() const { return DJC; }
    virtual void setDJC(bool on) { DJC = on; }

    /// (w × scale x, h × scale y): a nominal size grown with the hero's scale.
    eng::Size getSize(float w, float h) const;
    /// Body rectangle centred on the hero (props, enemies, pets).
    eng::Rect getRect(float w, float h) const;
    /// Strip under the feet (stepping on enemies).
    eng::Rect getButtomRect(float w, float h) const;
    /// Box in front of the centre (walls).
    eng::Rect getRightRect(float w, float h) const;
    /// Box over the head (ceilings).
    eng::Rect getTopRect(float w, float h) const;

    /// True while rising or throwing: terrain leaves the hero alone.
    bool isJump1_jump2_jump3() const;
    /// Takes `prop` in hand and starts the throw; the prop is released by the "diudaoju" frame
    /// event. `prop` is not owned and must outlive the throw; nullptr is refused with a log line.
    void diuDJ(BaseProp* prop);
    /// One step of the dead hero's fall: fall speed −= gravity, then y += fall speed.
    void stopXiangJiang();

    /// Dash on: flies to the screen centre and bobs; world +1000 units/s; includes the magnet.
    void bocai();
    void close_bocai();
    /// Shield on; it stays until the run takes it away.
    void hudun();
    void close_hudun();
    /// Magnet on.
    void citie();
    void close_citie();
    /// Enlarges the hero to 1.5 over 0.2 s.
    void jisu();
    void close_jisu();

    /// Segment the hero is in; written by the run every frame; not owned.
    MyTiledMap* currentMap = nullptr;
    /// Prop about to be thrown; not owned.
    BaseProp* heldProp = nullptr;
    /// The throw movement plays; the state machine waits for the "diudaoju" event.
    bool throwing = false;

protected:
    /// Allocates a T from an image (and optional rectangle), autoreleases it and starts it.
    template <class T, class... ImageArgs>
    static T* createFromImage(const ImageArgs&... image) {
        T* hero = new T();
        if (hero->initFromImage(image...)) {
            hero->autorelease();
            hero->initUI();
            return hero;
        }
        delete hero;
        return nullptr;
    }
    bool initFromImage(const std::string& file);
    bool initFromImage(const std::string& file, const eng::Rect& rect);

    /// True once per state: copies the state into `PreState` when it just changed.
    bool enterState();
    /// Plays a movement on the role animation; nothing without one.
    void playRole(const std::string& movement);
    /// Plays a movement on the effect animation; nothing without one.
    void playEffect(const std::string& movement);

private:
    void testState();
    /// Lowers the role's drawing by what of it would pass the screen's top.
    void keepRoleOnScreen();
    /// The hero's motion as the shared state machine (rules/HeroStates.h) steps it.
    HeroStates::Body body() const;
    HeroStates::Surroundings surroundings() const;
    /// One step of `state` with the hero's body, written back; a rise that turns into a fall
    /// sets the falling state.
    HeroStates::State stepState(HeroStates::State state, bool entering);
    void update_resume(float dt);

    eng::Armature* Role = nullptr;  // child of this node
    float roleRestY = 0;            // the role's y in this node when nothing has to be fitted
    HeroState CurrentState = HeroState(0);
    HeroState PreState = HeroState(0);  // 0: no state yet, so the first entry step runs
    eng::Armature* TeXiao = nullptr;    // child of this node
    int Type = 0;
    bool IsRun = false;
    bool AddSpeed = false;
    bool HuDun = false;
    bool CiTie = false;
    bool BianDa = false;
    bool SiWang = false;
    bool RightColliderCell = false;
    bool SubSpeed = false;
    bool IsJiNeng = false;
    bool IsResume = false;
    bool DJC = false;
};
