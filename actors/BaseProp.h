#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Sprite.h"

class MyTiledMap;

/// A pickup or throwable of a run: coins and stars, power-ups, traps and the water bucket.
/// Drawn from a frame of the run's atlas at half size.
class BaseProp : public eng::Sprite {
public:
    enum PropType {
        XINGXING = 10000,   ///< coin or star placed in the map
        PUTONG = 10001,     ///< score only (a pet's random change, or a plain coin request)
        CITIE = 10002,      ///< magnet
        DUN = 10003,        ///< shield
        BOCAI = 10004,      ///< dash
        JISU = 10005,       ///< growth
        XIANGJIAO = 10006,  ///< banana peel, thrown at the chaser
        CANGER = 10007,     ///< burr, thrown at the chaser
        SHUITONG = 10008,   ///< water bucket, sent from the backpack
    };

    /// What taking an item (any kind but a coin or star) scores.
    static constexpr int kItemScore = 50;

    /// An empty prop at scale 0.5; autoreleased, nullptr on failure.
    static BaseProp* create();
    /// A prop from an image file at scale 0.5; nullptr when the image cannot be loaded.
    static BaseProp* create(const std::string& file);
    /// A prop from a frame of a loaded atlas at scale 0.5; nullptr when the frame is unknown.
    static BaseProp* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual PropType getType() const { return type_; }
    virtual void setType(PropType t) { type_ = t; }
    virtual PropType getYuanType() const { return yuanType_; }
    virtual void setYuanType(PropType t) { yuanType_ = t; }
    /// True once collected: the prop no longer reacts.
    virtual bool getCollider() const { return collider_; }
    virtual void setCollider(bool c) { collider_ = c; }
    /// Where the segment placed it; `regani` returns it there.
    virtual const eng::Vec2& getStatrPoint() const { return statrPoint_; }
    virtual void setStatrPoint(const eng::Vec2& p) { statrPoint_ = p; }
    /// Frame name the prop was created with.
    virtual const std::string& getYuanImage() const { return yuanImage_; }
    virtual void setYuanImage(const std::string& name) { yuanImage_ = name; }
    int getScore() const { return score_; }
    void setScore(int score) { score_ = score; }

    /// Position in the run layer: (segment x + prop x, prop y); the prop's own position without a segment.
    eng::Vec2 getCurrentPoint(const MyTiledMap* segment) const;
    /// Collision rectangle: the unscaled content size centred on `getCurrentPoint`.
    eng::Rect getRect(const MyTiledMap* segment) const;

    /// Collected: hidden, out of play, score added (5 % more with the bonus), effect event posted.
    void collderHou(bool bonus);
    /// Adds the prop's score to the run score (truncated, with 5 % on top when bonus) and posts "addScore".
    void sendScore(bool bonus);
    /// Attraction step: moves by (dx × k × 5, dy × k × 12).
    void moveByRole(float dx, float dy, float k);
    /// A trap taken from the map is dropped at `heroPoint` (run-layer coordinates) and arcs
    /// backwards onto the first cell of its segment that spans it.
    void luodi(const eng::Vec2& heroPoint);
    /// A trap sent from the backpack (a child of the run layer) is dropped at the hero and, when it
    /// lands on a cell of `segment`, scrolls with the world until it is off screen.
    void luodi(const eng::Vec2& heroPoint, MyTiledMap* segment);
    /// Scroll step of a landed sent trap; removes the prop once x < −100.
    void move_update(float dt);
    /// One flight step of the water bucket towards `target` (run-layer coordinates).
    void shuitongMove(const eng::Vec2& target);
    /// A pet turns the coin into a random prop kind (score 50, scale 1); the authored kind stays.
    void randomChangeType();
    /// A pet turns the coin into a big gold coin worth 200.
    void jinbiDa();
    /// Back to the start point and authored kind, collectable and visible at half size.
    void regani();
    /// Authored kind, frame and score, at scale 1.
    void regainType();

    /// The segment whose child this prop is; not retained. Set by the segment that placed it.
    MyTiledMap* getHomeSegment() const { return homeSegment_; }
    void setHomeSegment(MyTiledMap* segment) { homeSegment_ = segment; }

private:
    /// Landed frame of a thrown trap: it follows the authored kind.
    void showLandedFrame();
    /// The 0.3-s backwards arc from the current position down to height `landingY` (parent
    /// space); with `scrollAfter` the prop then scrolls with the world.
    void arcOnto(float landingY, bool scrollAfter);

    PropType type_ = BOCAI;
    PropType yuanType_ = BOCAI;
    bool collider_ = false;
    eng::Vec2 statrPoint_;
    std::string yuanImage_;
    int score_ = 0;
    MyTiledMap* homeSegment_ = nullptr;  // not retained: the segment retains us
};
