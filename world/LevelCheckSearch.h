#pragma once
// The level checker's path search: every input sequence for one segment and one world speed,
// breadth first, with equal hero states merged.
#include <string>
#include <utility>
#include <vector>

#include "world/LevelCheckHero.h"

namespace levelcheck {

class HeroSearch {
public:
    HeroSearch(const Model& m, const LevelChecker::Physics& p, BaseHero* probe, float speed, bool allowFlight)
        : hero_(m, p, probe, speed, allowFlight) {}

    /// Searches from the running hero at the left edge, or from `from`.
    bool run(const LevelChecker::Start& from = {});
    bool tooLarge() const { return tooLarge_; }
    /// The frames of the first path found.
    std::vector<LevelChecker::Step> path() const;
    /// The furthest the hero got and what stopped it there.
    std::string blocker() const { return hero_.blocker(); }
    /// Coins touched on some path that goes on to the right edge.
    std::vector<bool> reachedCoins() const;

private:
    CheckedHero hero_;
    std::vector<Node> nodes_;
    std::vector<char> success_;
    std::vector<int> parent_;       // the node each node was first reached from
    std::vector<uint8_t> action_;   // the input of that step
    int goal_ = -1;
    std::vector<std::pair<int, int>> edges_;
    bool found_ = false;
    bool tooLarge_ = false;
};

}  // namespace levelcheck
