#pragma once
// The level checker's hero: one frame of the hero against a segment's boxes, with the motion
// the game's hero makes (rules/HeroMotion.h) and the run's collision passes in their order.
#include <array>
#include <cstdint>
#include <string>

#include "world/LevelCheckModel.h"
#include "world/LevelChecker.h"

class BaseHero;

namespace levelcheck {

// In the order of LevelChecker::Input.
enum HeroAction { kNone, kJump, kFly, kRelease };

/// A hovering or crawling enemy's state.
struct Mover {
    uint8_t phase = 0;  // 0 waiting, 1 hovering or crawling, 2 flying, 3 gone
    uint16_t timer = 0;
    float x = 0;
};

struct Node {
    float hx = 0, y = 0, vy = 0;
    double stamina = 0;
    float sx = kHeroScreenX;  // the hero's screen x; the same for every node of one frame
    int16_t cur = 0, pre = 0;
    int8_t jumps = 2;
    uint8_t throwLeft = 0;
    bool holding = false;
    float boost = 0;  // units per second a bounce added to the world until the next landing
    uint32_t destroyed = 0;
    uint64_t taken = 0;
    std::array<Mover, kMaxMovers> movers{};
};


/// The checked hero in one segment at one world speed. `probe` is a real hero used only for
/// its rectangles.
class CheckedHero {
public:
    CheckedHero(const Model& m, const LevelChecker::Physics& p, BaseHero* probe, float speed, bool allowFlight)
        : m_(m), p_(p), probe_(probe), speed_(speed), allowFlight_(allowFlight) {}

    /// Remembers how deep `start` already stands in a top: the run lands a hero up to a
    /// frame's fall inside one, and only sinking further counts as running into terrain.
    void startAt(const Node& start);
    /// A button change at the start of a frame; false when it changes nothing it may.
    bool applyInput(Node& s, HeroAction a) const;
    /// One frame; returns -1 dead, 0 alive, 1 past the right edge.
    int step(Node& s);
    /// The hero's collision rectangle at `n`.
    eng::Rect heroRect(const Node& n) const;
    /// The furthest the hero got and what stopped it there.
    std::string blocker() const;

    const Model& model() const { return m_; }
    float speed() const { return speed_; }
    bool allowsFlight() const { return allowFlight_; }

private:
    void fail(const Node& s, const std::string& why);
    /// The hero's own update: state entry or continuation, the flight climb, then the walk to
    /// the screen centre that the run sets one frame ahead.
    void heroUpdate(Node& s) const;
    static bool jumping(const Node& s);
    void moveEnemies(Node& s, float worldStep) const;
    eng::Rect enemyBody(const Node& s, size_t i) const;
    // The run's passes of a frame, in its order; false where the hero fails.
    bool landPass(Node& s);                                   // landing and falling
    bool sinkPass(const Node& s, const eng::Rect& body);      // never through terrain
    bool wallPass(Node& s);                                   // walls stop it
    void propPass(Node& s, const eng::Rect& body);            // traps picked up
    bool enemyPass(Node& s, const eng::Rect& body);           // touches, stomps, bites
    void stonePass(Node& s);                                  // stones broken from below

    const Model& m_;
    const LevelChecker::Physics& p_;
    BaseHero* probe_;
    float speed_;
    bool allowFlight_;
    float allowedSink_ = kMaxSink;
    float furthest_ = 0;
    std::string reason_ = "no way on";
};

}  // namespace levelcheck
