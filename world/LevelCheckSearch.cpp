/*
 * Explores one segment frame by frame: run() keeps a frontier of hero states, tries the inputs on
 * each through CheckedHero, and merges states of one frame that share a rounded key. Nodes,
 * parents, inputs and success marks sit in parallel vectors under one id, while edges_ also
 * records merged arrivals. path() follows the parents back from the first goal, and reachedCoins()
 * passes success back over the edges. Both read what run() left behind, so run() comes first, and
 * once per object.
 */
#include "world/LevelCheckSearch.h"

#include <algorithm>
#include <unordered_map>

#include "actors/BaseHero.h"

namespace levelcheck {
namespace {

constexpr size_t kMaxNodes = 4'000'000;   // search states per segment and speed
constexpr int kFlightDecisionFrames = 3;  // with flight, inputs change every third frame only

struct Key {
    int32_t hx, y, vy;
    int16_t cur, pre;
    int8_t jumps;
    uint8_t throwLeft;
    uint8_t flags;
    uint32_t destroyed;
    uint64_t taken;
    std::array<int32_t, kMaxMovers> movers;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        size_t h = 1469598103934665603ull;
        auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        mix(uint32_t(k.hx)); mix(uint32_t(k.y)); mix(uint32_t(k.vy));
        // The casts to unsigned come first, or a negative pre would spread its sign bits over cur.
        mix(uint64_t(uint16_t(k.cur)) << 16 | uint16_t(k.pre));
        mix(uint64_t(uint8_t(k.jumps)) << 16 | uint64_t(k.throwLeft) << 8 | k.flags);
        mix(k.destroyed); mix(k.taken);
        for (int32_t b : k.movers) mix(uint32_t(b));
        return h;
    }
};

// Rounds x to 1 unit, height to 2 and fall speed to half a unit: heights 101 and 102 both give 51,
// so such states merge if the rest agrees. Stamina is left out; the merge in run() keeps the
// larger value.
Key keyOf(const Node& n) {
    Key k{};
    k.hx = int32_t(std::lround(n.hx));
    k.y = int32_t(std::lround(n.y / 2));
    k.vy = int32_t(std::lround(n.vy * 2));
    k.cur = n.cur;
    k.pre = n.pre;
    k.jumps = n.jumps;
    k.throwLeft = n.throwLeft;
    k.flags = uint8_t((n.holding ? 1 : 0) | (n.boost > 0 ? 2 : 0));
    k.destroyed = n.destroyed;
    k.taken = n.taken;
    // Phase 1 at x 300 packs to 1 << 24 | 150; the mask keeps a negative x out of the phase byte.
    for (size_t i = 0; i < kMaxMovers; ++i)
        k.movers[i] = int32_t(n.movers[i].phase) << 24 | int32_t(std::lround(n.movers[i].x / 2) & 0xffffff);
    return k;
}


}  // namespace

bool HeroSearch::run(const LevelChecker::Start& from) {
    Node start;
    start.hx = from.x;
    const float ground = surfaceAt(hero_.model(), from.x);
    start.y = from.y >= 0 ? from.y : (ground < 0 ? 0 : ground) + kHeroSize / 2;
    start.vy = from.fallSpeed;
    // A state of 0 in Start means not given: cur falls back to RUN, and pre to cur.
    start.cur = int16_t(from.state ? from.state : int(BaseHero::RUN));
    start.pre = int16_t(from.preState ? from.preState : start.cur);
    start.jumps = int8_t(from.jumps);
    start.stamina = from.stamina;
    start.sx = from.screenX;
    hero_.startAt(start);
    nodes_.push_back(start);
    parent_.push_back(-1);
    action_.push_back(kNone);
    success_.push_back(0);
    std::vector<int> frontier{0};
    // The time to cross the width plus 600 frames of slack: 2400 units at 5 per frame give 1080.
    const int maxFrames = int(hero_.model().width / (hero_.speed() * kFrame)) + 600;
    for (int frame = 0; frame < maxFrames && !frontier.empty(); ++frame) {
        // A new map for each frame: states merge only within a frame, so an edge leads from one
        // frame to the next.
        std::unordered_map<Key, int, KeyHash> next;
        std::vector<int> nextFrontier;
        // Flight spreads the hero over every height: coarser input timing keeps the search
        // small and only ever drops paths, so what it finds is still a real path.
        const bool decide = !hero_.allowsFlight() || frame % kFlightDecisionFrames == 0;
        for (int id : frontier) {
            for (HeroAction a : {kNone, kJump, kFly, kRelease}) {
                if (a != kNone && !decide) continue;
                // A copy, because the push_back below may move the nodes in memory.
                Node s = nodes_[size_t(id)];
                if (!hero_.applyInput(s, a)) continue;
                const int outcome = hero_.step(s);
                if (outcome < 0) continue;
                const Key k = keyOf(s);
                auto it = next.find(k);
                if (it != next.end()) {
                    Node& existing = nodes_[size_t(it->second)];
                    existing.stamina = std::max(existing.stamina, s.stamina);
                    edges_.emplace_back(id, it->second);
                    continue;
                }
                const int nid = int(nodes_.size());
                nodes_.push_back(s);
                parent_.push_back(id);
                action_.push_back(uint8_t(a));
                success_.push_back(outcome == 1 ? 1 : 0);
                if (outcome == 1 && goal_ < 0) goal_ = nid;
                edges_.emplace_back(id, nid);
                next.emplace(k, nid);
                // A hero past the right edge leaves the frontier, but the others go on, since
                // reachedCoins() needs more than the first path.
                if (outcome == 1) found_ = true;
                else nextFrontier.push_back(nid);
                // Gives up at the limit, though a goal found earlier still counts.
                if (nodes_.size() > kMaxNodes) {
                    tooLarge_ = true;
                    return found_;
                }
            }
        }
        frontier.swap(nextFrontier);
    }
    return found_;
}

std::vector<LevelChecker::Step> HeroSearch::path() const {
    std::vector<LevelChecker::Step> steps;
    // Stops at node 0, the start, which no input led to. Without a goal the path stays empty.
    for (int n = goal_; n > 0; n = parent_[size_t(n)])
        steps.push_back({LevelChecker::Input(action_[size_t(n)]), nodes_[size_t(n)].y});
    std::reverse(steps.begin(), steps.end());
    return steps;
}

std::vector<bool> HeroSearch::reachedCoins() const {
    const Model& m = hero_.model();
    std::vector<char> good(success_.begin(), success_.end());
    // Edges were added frame by frame, so one backward pass meets later frames first and carries
    // success right back to the start.
    for (auto it = edges_.rbegin(); it != edges_.rend(); ++it)
        if (good[size_t(it->second)]) good[size_t(it->first)] = 1;
    std::vector<bool> reached(m.props.size(), false);
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (!good[i]) continue;
        const eng::Rect body = hero_.heroRect(nodes_[i]);
        for (size_t c = 0; c < m.props.size(); ++c)
            if (!reached[c] && m.props[c].coin && overlaps(m.props[c].rect, body)) reached[c] = true;
    }
    return reached;
}

}  // namespace levelcheck
