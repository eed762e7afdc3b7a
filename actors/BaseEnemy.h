#pragma once
#include <string>

#include "engine/anim/Armature.h"
#include "engine/base/Geometry.h"

namespace eng {
class LabelAtlas;
}
class Cell;

/// An obstacle placed in a level, drawn by the shared "zhangaiwu" armature. What touching it does,
/// its size, rectangles and motion are its kind's row (actors/EnemyKinds); the enemy itself knows
/// its looks, destruction and reset.
class BaseEnemy : public eng::Armature {
public:
    // A fixed base type: a kind added at run time (a test's, say) may take any number.
    enum EnemyType : int {
        DICI = 1,       ///< spikes
        BRID = 2,       ///< bird
        FANQIE = 3,     ///< tomato
        SHIRENHUA = 4,  ///< man-eating flower
        WA = 5,         ///< frog
        MOGU = 6,       ///< mushroom
        SHITOU = 7,     ///< stone
    };

    ~BaseEnemy() override;

    using eng::Armature::init;
    /// Scales to (2/3, 0.625), builds the armature, hooks frame events and shows the living look.
    bool init(const std::string& armatureName) override;

    virtual int getType() const { return type_; }
    virtual void setType(int t) { type_ = t; }
    /// True while destroyed or disarmed: the run scene skips the enemy.
    virtual bool getCollider() const { return collider_; }
    virtual void setCollider(bool c) { collider_ = c; }
    /// Living look: living movement, collectable, visible.
    virtual void initEmemy() {}
    /// Destruction effect of the kind.
    virtual void dest() {}
    /// Back to the living look when the segment is reused.
    virtual void resume() {}
    /// The hero touched it (`heroGrown`: while enlarged): out of play; most kinds are destroyed.
    virtual void touched(bool heroGrown);
    /// The pet's fighter hit it.
    virtual void shotDown();
    /// One step near the screen's right edge, for kinds that hover there.
    virtual void hover(float /*dt*/) {}
    /// Hovering now, waiting to fly off.
    virtual bool isHovering() const { return false; }
    /// Armature frame-event handler; "mogu" returns the mushroom to its living movement.
    virtual void onFrameEvent(eng::Bone* bone, const std::string& event, int originFrameIndex, int currentFrameIndex);
    /// The kind's nominal size × the node's scale, design units; empty for no kind.
    virtual eng::Size getSize() const;
    /// Body rectangle in the run layer: the size less the kind's cuts on the left and bottom.
    virtual eng::Rect getRect(const eng::Vec2& segmentPosition) const;
    virtual const eng::Vec2& getStatrPoint() const { return statrPoint_; }
    virtual void setStatrPoint(const eng::Vec2& p) { statrPoint_ = p; }
    /// The bird has launched its flight.
    virtual bool getBridFly() const { return bridFly_; }
    virtual void setBridFly(bool f) { bridFly_ = f; }
    /// Terrain cell standing for this enemy (stones and mushrooms); not owned, the segment keeps it.
    virtual Cell* getcell() const { return cell_; }
    virtual void setcell(Cell* cell) { cell_ = cell; }
    /// Rectangle the hero can land on; empty for kinds without one.
    virtual eng::Rect getRectTop(const eng::Vec2& segmentPosition) const;
    /// Creates the score label once and puts it back in place, small and hidden.
    virtual void huifuSf();

    /// segment position + the enemy's position.
    eng::Vec2 getCurrentPoint(const eng::Vec2& segmentPosition) const;
    /// The floating score: up 100 while fading out and growing over 1 s, then back in place.
    void font_action();

protected:
    /// The enemy's anchor in world coordinates (the run layer sits at the world origin).
    eng::Vec2 anchorInRun() const;
    /// Plays `movement` when the armature has it.
    void playMovement(const std::string& movement);
    /// Image and text of the score label; empty image for kinds without a label.
    virtual std::string labelImage() const { return ""; }
    virtual std::string labelText() const { return ""; }
    /// The label's x is the width divided by this.
    virtual float labelDivisorX() const;

    eng::LabelAtlas* scoreLabel_ = nullptr;  // a child once created; the node tree keeps it

private:
    int type_ = 0;
    bool collider_ = false;
    eng::Vec2 statrPoint_;
    bool bridFly_ = false;
    Cell* cell_ = nullptr;  // not owned: the segment's cell list retains it
};
