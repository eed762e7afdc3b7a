#include "world/LevelCheckOpening.h"

#include <optional>

#include "actors/BaseHero.h"
#include "world/LevelCheckHero.h"

namespace levelcheck {

Node runStart() {
    // As the run builds it: mid-air, before the first step's entry into the fall.
    Node s;
    s.hx = kRunStartX;
    s.sx = kRunStartX;
    s.y = kRunStartY;
    s.cur = BaseHero::JIANGLUO;
    s.pre = 0;
    s.stamina = kStaminaMax;
    return s;
}

void intoNextSegment(Node& s, float width) {
    // The next segment's enemies and props are all still there.
    s.hx -= width;
    s.destroyed = 0;
    s.taken = 0;
    s.movers = {};
}

IdleRun idleStart(const std::vector<Model>& ring, const LevelChecker::Physics& physics, BaseHero* probe, int limit) {
    IdleRun run;
    if (ring.empty()) return run;
    Node s = runStart();
    size_t at = 0;
    std::optional<CheckedHero> hero;
    hero.emplace(ring[at], physics, probe, physics.startSpeed, false);
    hero->startAt(s);
    while (run.frames < limit) {
        ++run.frames;
        const int outcome = hero->step(s);
        if (outcome < 0) {
            run.what = ring[at].file + ": " + hero->blocker();
            return run;
        }
        if (outcome == 0) continue;
        intoNextSegment(s, ring[at].width);
        at = (at + 1) % ring.size();
        hero.emplace(ring[at], physics, probe, physics.startSpeed, false);
        hero->startAt(s);
    }
    return run;
}

}  // namespace levelcheck
