#include "world/LevelChecker.h"

#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "actors/BaseChase.h"
#include "actors/BaseEnemy.h"
#include "actors/BaseHero.h"
#include "actors/BaseProp.h"
#include "actors/ChaseFactory.h"
#include "actors/EnemyKinds.h"
#include "app/GameGlobal.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/tilemap/TMXLayer.h"
#include "profile/User.h"
#include "rules/HeroMotion.h"
#include "world/MyTiledMap.h"
#include "world/ParserMapXML.h"

namespace {

using namespace RunRules;

// Screen and run layout.
constexpr float kHeroScreenX = kScreenWidth / 2;  // the hero holds the screen centre once it has caught up
constexpr float kFrame = kStepSeconds;
const float kFlightCeiling = HeroMotion::flightCeiling(kScreenHeight, kHeroSize);
constexpr float kMaxSink = 24;                 // units below a top that a standing body may show
constexpr float kRampSeconds = 600;            // ten minutes of play

// Actor timings that the run does not expose as numbers.
constexpr int kThrowFrames = 16;             // pick-up to the throw's release frame event
constexpr int kBirdHoverFrames = stepsIn(kBirdHoverSeconds);
constexpr int kBirdFlyFrames = stepsIn(kBirdFlightSeconds);
constexpr float kBirdFlyDistance = kBirdFlightScreens * kScreenWidth;
constexpr float kBirdWakeLeft = kScreenWidth - kBirdWakeBand;
constexpr float kFrogHop = 133;              // the frog's jump height: its whole column is unsafe
constexpr float kBirdMargin = 16;            // units around a bird: its timers may run a frame or two apart
constexpr int kChaserFallDelayFrames = stepsIn(kChaserFallDelay);

constexpr int kLevelCount = 6;
constexpr int kMinSegments = 6;
constexpr int kMaxSegments = 12;
constexpr float kMinLevelWidth = 3 * kScreenWidth;
constexpr float kSampleStep = 4;              // units between terrain samples
constexpr size_t kMaxNodes = 4'000'000;       // search states per segment and speed
constexpr size_t kMaxBirds = 4;
constexpr int kFlightDecisionFrames = 3;      // with flight, inputs change every third frame only

// In the order of LevelChecker::Input.
enum HeroAction { kNone, kJump, kFly, kRelease };

struct CellBox {
    int type = 0;
    eng::Rect floor;  // as the landing test sees it: from the cell point up and right
    eng::Rect wall;   // the cell's own rectangle, as the wall test sees it
};

struct EnemyBox {
    int type = 0;
    eng::Vec2 pos;
    eng::Rect body;
    eng::Rect top;
    eng::Rect under;  // the bottom of a stone
};

struct PropBox {
    bool coin = false;
    eng::Rect rect;
    eng::Vec2 pos;
};

/// What the checker needs of one segment, read once from the loaded segment.
struct Model {
    std::string file;
    float width = 0;
    std::vector<CellBox> cells;
    std::vector<EnemyBox> enemies;
    std::vector<PropBox> props;
    std::vector<int> propBit;  // bit of each non-coin prop in Node::taken, -1 for coins
    std::vector<int> birds;    // enemy indices of birds
};

struct Bird {
    uint8_t phase = 0;  // 0 waiting, 1 hovering, 2 flying, 3 gone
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
    bool holding = false, mogu = false;
    uint32_t destroyed = 0;
    uint64_t taken = 0;
    std::array<Bird, kMaxBirds> birds{};
};

struct Key {
    int32_t hx, y, vy;
    int16_t cur, pre;
    int8_t jumps;
    uint8_t throwLeft;
    uint8_t flags;
    uint32_t destroyed;
    uint64_t taken;
    std::array<int32_t, kMaxBirds> birds;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        size_t h = 1469598103934665603ull;
        auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        mix(uint32_t(k.hx)); mix(uint32_t(k.y)); mix(uint32_t(k.vy));
        mix(uint64_t(uint16_t(k.cur)) << 16 | uint16_t(k.pre));
        mix(uint64_t(uint8_t(k.jumps)) << 16 | uint64_t(k.throwLeft) << 8 | k.flags);
        mix(k.destroyed); mix(k.taken);
        for (int32_t b : k.birds) mix(uint32_t(b));
        return h;
    }
};

Key keyOf(const Node& n) {
    Key k{};
    k.hx = int32_t(std::lround(n.hx));
    k.y = int32_t(std::lround(n.y / 2));
    k.vy = int32_t(std::lround(n.vy * 2));
    k.cur = n.cur;
    k.pre = n.pre;
    k.jumps = n.jumps;
    k.throwLeft = n.throwLeft;
    k.flags = uint8_t((n.holding ? 1 : 0) | (n.mogu ? 2 : 0));
    k.destroyed = n.destroyed;
    k.taken = n.taken;
    for (size_t i = 0; i < kMaxBirds; ++i)
        k.birds[i] = int32_t(n.birds[i].phase) << 24 | int32_t(std::lround(n.birds[i].x / 2) & 0xffffff);
    return k;
}

bool overlaps(const eng::Rect& a, const eng::Rect& b) { return a.intersectsRect(b); }

/// Strict overlap: bodies that only touch along an edge are not inside each other.
bool overlapsInside(const eng::Rect& a, const eng::Rect& b) {
    return a.getMaxX() > b.getMinX() + 1 && b.getMaxX() > a.getMinX() + 1 && a.getMaxY() > b.getMinY() + 1 &&
           b.getMaxY() > a.getMinY() + 1;
}

std::string place(const char* what, float x) {
    char text[160];
    std::snprintf(text, sizeof text, "%s at x %.0f", what, x);
    return text;
}

/// A touch the checked hero must avoid: it kills or hinders, and no stomp turns it into a bounce.
bool harmful(int type) {
    const EnemyKind& kind = enemyKind(type);
    return (kind.kills || kind.hinders) && !kind.stompedFromAbove;
}

Model buildModel(MyTiledMap* segment, const std::string& file) {
    Model m;
    m.file = file;
    m.width = segment->getContentSize().width;
    const eng::Vec2 origin(0, 0);  // the segment itself sits at the origin
    for (Cell* cell : segment->getCells()) {
        CellBox box;
        box.type = cell->getYuanType();
        const eng::Vec2 p = cell->getCellPoint();
        box.floor = eng::Rect(p.x, p.y, cell->getSize().width, cell->getSize().height);
        box.wall = cell->getRect(origin);
        m.cells.push_back(box);
    }
    for (BaseEnemy* enemy : segment->getEnemies()) {
        EnemyBox box;
        box.type = enemy->getType();
        box.pos = enemy->getPosition();
        box.body = enemy->getRect(origin);
        box.top = enemy->getRectTop(origin);
        const eng::Size s = enemy->getSize();
        box.under = eng::Rect(box.pos.x - s.width / 2, box.pos.y - s.height / 2, s.width, kStoneStrip);
        if (box.type == BaseEnemy::WA) box.body.size.height += kFrogHop;
        if (box.type == BaseEnemy::BRID) {
            m.birds.push_back(int(m.enemies.size()));
            box.body = eng::Rect(box.body.getMinX() - kBirdMargin, box.body.getMinY() - kBirdMargin / 4,
                                 box.body.size.width + 2 * kBirdMargin, box.body.size.height + kBirdMargin / 2);
        }
        m.enemies.push_back(box);
    }
    int bit = 0;
    for (BaseProp* prop : segment->getProps()) {
        PropBox box;
        box.coin = prop->getYuanType() == BaseProp::XINGXING;
        box.rect = prop->getRect(segment);
        box.pos = prop->getCurrentPoint(segment);
        m.props.push_back(box);
        m.propBit.push_back(box.coin ? -1 : bit++);
    }
    return m;
}

/// Top of the highest walkable terrain over unit x, or -1 over a pit.
float surfaceAt(const Model& m, float x) {
    float top = -1;
    for (const CellBox& c : m.cells) {
        if (c.type != Cell::CELL_GROUND && c.type != Cell::CELL_STEP) continue;
        if (x >= c.floor.getMinX() && x < c.floor.getMaxX()) top = std::max(top, c.floor.getMaxY());
    }
    return top;
}

/// One search over every input sequence for one speed.
class HeroSearch {
public:
    HeroSearch(const Model& m, const LevelChecker::Physics& p, BaseHero* probe, float speed, bool allowFlight)
        : m_(m), p_(p), probe_(probe), speed_(speed), allowFlight_(allowFlight) {}

    /// Searches from the running hero at the left edge, or from `from`.
    bool run(const LevelChecker::Start& from = {}) {
        Node start;
        start.hx = from.x;
        const float ground = surfaceAt(m_, from.x);
        start.y = from.y >= 0 ? from.y : (ground < 0 ? 0 : ground) + kHeroSize / 2;
        start.vy = from.fallSpeed;
        start.cur = int16_t(from.state ? from.state : int(BaseHero::RUN));
        start.pre = int16_t(from.preState ? from.preState : start.cur);
        start.jumps = int8_t(from.jumps);
        start.stamina = from.stamina;
        start.sx = from.screenX;
        // A hero that already stands sunk (the run lands it up to a frame's fall inside a top) may
        // stay that deep; only sinking further counts as running into terrain.
        allowedSink_ = kMaxSink;
        for (const CellBox& c : m_.cells) {
            if (c.type != Cell::CELL_GROUND && c.type != Cell::CELL_STEP) continue;
            if (c.floor.getMinX() < start.hx && c.floor.getMaxX() > start.hx - kHeroSize / 2)
                allowedSink_ = std::max(allowedSink_, c.floor.getMaxY() - (start.y - kHeroSize / 2) + 1);
        }
        nodes_.push_back(start);
        parent_.push_back(-1);
        action_.push_back(kNone);
        success_.push_back(0);
        std::vector<int> frontier{0};
        const int maxFrames = int(m_.width / (speed_ * kFrame)) + 600;
        for (int frame = 0; frame < maxFrames && !frontier.empty(); ++frame) {
            std::unordered_map<Key, int, KeyHash> next;
            std::vector<int> nextFrontier;
            // Flight spreads the hero over every height: coarser input timing keeps the search
            // small and only ever drops paths, so what it finds is still a real path.
            const bool decide = !allowFlight_ || frame % kFlightDecisionFrames == 0;
            for (int id : frontier) {
                for (HeroAction a : {kNone, kJump, kFly, kRelease}) {
                    if (a != kNone && !decide) continue;
                    Node s = nodes_[size_t(id)];
                    if (!applyInput(s, a)) continue;
                    const int outcome = step(s);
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
                    if (outcome == 1) found_ = true;
                    else nextFrontier.push_back(nid);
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

    bool tooLarge() const { return tooLarge_; }

    /// The frames of the first path found.
    std::vector<LevelChecker::Step> path() const {
        std::vector<LevelChecker::Step> steps;
        for (int n = goal_; n > 0; n = parent_[size_t(n)])
            steps.push_back({LevelChecker::Input(action_[size_t(n)]), nodes_[size_t(n)].y});
        std::reverse(steps.begin(), steps.end());
        return steps;
    }
    /// The furthest the hero got and what stopped it there.
    std::string blocker() const {
        char text[200];
        std::snprintf(text, sizeof text, "furthest x %.0f, then %s", furthest_, reason_.c_str());
        return text;
    }

    /// Coins touched on some path that goes on to the right edge.
    std::vector<bool> reachedCoins() const {
        std::vector<char> good(success_.begin(), success_.end());
        for (auto it = edges_.rbegin(); it != edges_.rend(); ++it)
            if (good[size_t(it->second)]) good[size_t(it->first)] = 1;
        std::vector<bool> reached(m_.props.size(), false);
        for (size_t i = 0; i < nodes_.size(); ++i) {
            if (!good[i]) continue;
            const eng::Rect body = heroRect(nodes_[i]);
            for (size_t c = 0; c < m_.props.size(); ++c)
                if (!reached[c] && m_.props[c].coin && overlaps(m_.props[c].rect, body)) reached[c] = true;
        }
        return reached;
    }

private:
    eng::Rect heroRect(const Node& n) const {
        probe_->setPosition(n.hx, n.y);
        return probe_->getRect(kHeroSize, kHeroSize);
    }

    bool applyInput(Node& s, HeroAction a) const {
        if (s.throwLeft > 0 && a != kNone) return false;  // a throw ignores the buttons' states
        switch (a) {
            case kNone: return true;
            case kJump:
                if (s.holding || s.jumps < 1) return false;
                s.mogu = false;
                s.cur = s.jumps == 2 ? BaseHero::JUMP1 : BaseHero::JUMP2;
                s.jumps = int8_t(s.jumps - 1);
                return true;
            case kFly:
                if (!allowFlight_ || s.holding || s.stamina < kFlyMinimum) return false;
                s.mogu = false;
                s.stamina = HeroMotion::staminaAfterPress(s.stamina);
                s.cur = BaseHero::JUMP3;
                s.holding = true;
                return true;
            case kRelease:
                if (!s.holding) return false;
                s.mogu = false;
                s.holding = false;
                s.cur = BaseHero::JIANGLUO;
                return true;
        }
        return false;
    }

    void fail(const Node& s, const std::string& why) {
        if (s.hx >= furthest_) {
            furthest_ = s.hx;
            reason_ = why;
        }
    }

    /// The hero's own update: state entry or continuation, the flight climb, then the walk to
    /// the screen centre that the run sets one frame ahead.
    void heroUpdate(Node& s) const {
        const float walk = HeroMotion::driftStep(s.sx < kHeroScreenX, p_.gravity);
        s.sx += walk;
        s.hx += walk;
        if (s.throwLeft > 0) {
            s.pre = BaseHero::DAOJU;
            if (--s.throwLeft == 0) s.cur = BaseHero::JIANGLUO;
            return;
        }
        const bool entry = s.cur != s.pre;
        if (entry) s.pre = s.cur;
        switch (s.cur) {
            case BaseHero::JUMP1:
            case BaseHero::JUMP2:
                if (entry) {
                    s.vy = p_.jumpSpeed;
                } else {
                    HeroMotion::fallStep(s.y, s.vy, p_.gravity);
                    if (s.vy < 0) s.cur = BaseHero::JIANGLUO;
                }
                break;
            case BaseHero::JUMP3:
                if (!entry) HeroMotion::flightStep(s.y, s.vy, p_.gravity, kFlightCeiling, false);
                break;
            case BaseHero::RUN:
                if (entry) s.jumps = 2;
                break;
            case BaseHero::JIANGLUO:
                if (entry) {
                    s.vy = p_.fallEntrySpeed;
                } else {
                    HeroMotion::fallStep(s.y, s.vy, p_.gravity);
                }
                break;
            default: break;
        }
    }

    static bool jumping(const Node& s) {
        return s.cur == BaseHero::JUMP1 || s.cur == BaseHero::JUMP2 || s.cur == BaseHero::JUMP3 ||
               s.cur == BaseHero::DAOJU;
    }

    void birdControl(Node& s, float worldStep) const {
        for (size_t b = 0; b < m_.birds.size(); ++b) {
            Bird& bird = s.birds[b];
            const EnemyBox& e = m_.enemies[size_t(m_.birds[b])];
            if (bird.phase == 0 && bird.x == 0) bird.x = e.pos.x;
            if (bird.phase == 3 || (s.destroyed >> m_.birds[b] & 1)) continue;
            if (bird.phase == 2) {
                bird.x -= kBirdFlyDistance / kBirdFlyFrames;
                if (--bird.timer == 0) bird.phase = 3;
                continue;
            }
            const float screen = bird.x - s.hx + s.sx;
            if (screen > kBirdWakeLeft && screen < kScreenWidth) {
                if (bird.phase == 0) {
                    bird.phase = 1;
                    bird.timer = kBirdHoverFrames;
                }
                bird.x += worldStep;  // hovering cancels the scroll
            }
            if (bird.phase == 1 && --bird.timer == 0) {
                bird.phase = 2;
                bird.timer = kBirdFlyFrames;
            }
        }
    }

    eng::Rect enemyBody(const Node& s, size_t i) const {
        eng::Rect r = m_.enemies[i].body;
        for (size_t b = 0; b < m_.birds.size(); ++b)
            if (size_t(m_.birds[b]) == i && s.birds[b].x != 0) r.origin.x += s.birds[b].x - m_.enemies[i].pos.x;
        return r;
    }

    /// One frame; returns -1 dead, 0 alive, 1 past the right edge.
    int step(Node& s) {
        heroUpdate(s);
        const float worldStep = (speed_ + (s.mogu ? kMushroomBoost : 0.0f)) * kFrame;
        s.hx += worldStep;
        probe_->setPosition(s.hx, s.y);
        const eng::Rect body = probe_->getRect(kHeroSize, kHeroSize);
        const float half = kHeroSize / 2;
        const float heroBottom = s.y - half;

        birdControl(s, worldStep);

        // Landing and falling, first decisive cell ends the pass.
        for (const CellBox& c : m_.cells) {
            if (c.type != Cell::CELL_GROUND && c.type != Cell::CELL_STEP) continue;  // bridges stay hidden
            const bool overlapX = c.floor.getMaxX() > s.hx - half && c.floor.getMinX() < s.hx;
            if (!overlapX) {
                if (!jumping(s)) s.cur = BaseHero::JIANGLUO;
                continue;
            }
            if (heroBottom - kLandingWindow > c.floor.getMaxY()) {
                if (!jumping(s)) s.cur = BaseHero::JIANGLUO;
                break;
            }
            if (heroBottom >= c.floor.getMinY()) {
                if (!jumping(s)) {
                    if (c.floor.getMaxY() - heroBottom > allowedSink_) {
                        fail(s, place("it would run inside the terrain", c.floor.getMinX()));
                        return -1;
                    }
                    s.cur = BaseHero::RUN;
                    s.mogu = false;
                }
                break;
            }
        }

        // What the player sees: the body may sink a little into a top, never pass through terrain.
        for (const CellBox& c : m_.cells) {
            if (c.type != Cell::CELL_GROUND && c.type != Cell::CELL_STEP) continue;
            const float depthX = std::min(body.getMaxX(), c.floor.getMaxX()) - std::max(body.getMinX(), c.floor.getMinX());
            const float depthY = std::min(body.getMaxY(), c.floor.getMaxY()) - std::max(body.getMinY(), c.floor.getMinY());
            if (depthX > kMaxSink && depthY > allowedSink_) {
                fail(s, place(c.type == Cell::CELL_STEP ? "it would pass through a block" : "it would pass through the ground",
                              c.floor.getMinX()));
                return -1;
            }
        }

        // Walls: any contact stops the hero and hands it to the chaser.
        const eng::Rect right = probe_->getRightRect(kHeroSize, kHeroSize);
        for (const CellBox& c : m_.cells) {
            if (c.type != Cell::CELL_STEP && c.type != Cell::CELL_ENEMY) continue;
            if (overlaps(c.wall, right)) {
                fail(s, place(c.type == Cell::CELL_STEP ? "a block stops it" : "an enemy body stops it",
                              c.wall.getMinX()));
                return -1;
            }
        }

        // Props: power-ups and traps may be anything; the worst is the throw that hangs the hero.
        for (size_t i = 0; i < m_.props.size(); ++i) {
            const int bit = m_.propBit[i];
            if (bit < 0 || (s.taken >> bit & 1)) continue;
            if (!overlaps(m_.props[i].rect, body)) continue;
            s.taken |= uint64_t(1) << bit;
            if (s.throwLeft == 0) {
                s.cur = BaseHero::DAOJU;
                s.throwLeft = kThrowFrames;
            }
        }

        // Enemies.
        const eng::Rect feet = probe_->getButtomRect(kHeroSize, kHeroSize);
        for (size_t i = 0; i < m_.enemies.size(); ++i) {
            if (s.destroyed >> i & 1) continue;
            const EnemyBox& e = m_.enemies[i];
            const eng::Rect bodyRect = enemyBody(s, i);
            if (enemyKind(e.type).bitesAnywhere && overlaps(bodyRect, body)) {
                fail(s, place("a man-eating flower bites", e.pos.x));
                return -1;
            }
            const bool hit = enemyKind(e.type).stompedFromAbove ? overlaps(feet, e.top) : overlaps(body, bodyRect);
            if (!hit) continue;
            s.mogu = false;
            s.destroyed |= uint32_t(1) << i;
            if (harmful(e.type)) {
                fail(s, place("a harmful enemy touches it", e.pos.x));
                return -1;
            }
            s.jumps = 1;
            s.vy = e.type == BaseEnemy::MOGU ? kMushroomBounce : kStompBounce;
            if (e.type == BaseEnemy::MOGU) s.mogu = true;
        }

        // Stones broken from below.
        const eng::Rect head = probe_->getTopRect(kHeroTopSize, kHeroTopSize);
        for (size_t i = 0; i < m_.enemies.size(); ++i) {
            const EnemyBox& e = m_.enemies[i];
            if (e.type != BaseEnemy::SHITOU || (s.destroyed >> i & 1)) continue;
            if (!overlaps(e.under, head)) continue;
            s.destroyed |= uint32_t(1) << i;
            s.mogu = false;
            s.vy = kHeadButtSpeed;
        }

        if (s.y < 0) {
            fail(s, place("it falls out of the world", s.hx));
            return -1;
        }
        if (s.cur == BaseHero::JUMP3) {
            s.stamina = HeroMotion::staminaAfterFlight(s.stamina);
            if (s.stamina <= 0) s.cur = BaseHero::JIANGLUO;
        } else if (s.cur == BaseHero::RUN) {
            s.stamina = HeroMotion::staminaAfterRun(s.stamina, p_.staminaBonus);
        }
        return s.hx >= m_.width + half ? 1 : 0;
    }

    const Model& m_;
    const LevelChecker::Physics& p_;
    BaseHero* probe_;
    float speed_;
    bool allowFlight_;
    std::vector<Node> nodes_;
    std::vector<char> success_;
    std::vector<int> parent_;       // the node each node was first reached from
    std::vector<uint8_t> action_;   // the input of that step
    int goal_ = -1;
    float allowedSink_ = kMaxSink;
    std::vector<std::pair<int, int>> edges_;
    bool found_ = false;
    bool tooLarge_ = false;
    float furthest_ = 0;
    std::string reason_ = "no way on";
};

/// Runs the real chaser over the segment; "" when it reaches the right edge over the terrain.
std::string followChaser(const Model& m, float speed) {
    BaseChase* chaser = ChaseFactory::create(BaseChase::TUFEI);
    if (!chaser) return "the chaser cannot be created (armature data missing)";
    eng::RefPtr<BaseChase> hold(chaser);
    GameGlobal& g = *GameGlobal::getInstance();
    const eng::Size size = chaser->getSize();
    const float ground = surfaceAt(m, 0);
    float cx = 1;
    chaser->setPosition(cx, (ground < 0 ? 0 : ground) + size.height / 2);
    chaser->setCurrentState(BaseChase::CHASE_RUN);
    chaser->setSpeedX(g.chaseSpeedX);
    int fallAt = -1;
    const int maxFrames = int(m.width / (speed * kFrame)) + 600;
    for (int frame = 0; frame < maxFrames; ++frame) {
        cx += speed * kFrame;
        chaser->setPositionX(cx);
        const float y = chaser->getPositionY();
        const float bottom = y - size.height / 2;
        const bool jumping = chaser->isJump();
        // Ground: the first decisive ground cell ends the pass.
        for (const CellBox& c : m.cells) {
            if (c.type != Cell::CELL_GROUND) continue;
            const bool overlapX = c.floor.getMaxX() > cx - size.width / 2 && c.floor.getMinX() < cx;
            if (!overlapX) {
                if (jumping) break;
                chaser->setCurrentState(BaseChase::CHASE_JIANGLUO);
                continue;
            }
            if (bottom - kChaserLandingWindow > c.floor.getMaxY()) {
                if (!jumping) chaser->setCurrentState(BaseChase::CHASE_JIANGLUO);
                break;
            }
            if (bottom >= c.floor.getMinY()) {
                if (!jumping) {
                    if (c.floor.getMaxY() - bottom > kMaxSink) return place("the chaser runs into a step", c.floor.getMinX());
                    chaser->setCurrentState(BaseChase::CHASE_RUN);
                }
                break;
            }
        }
        // Marks.
        const eng::Rect box = chaser->getRect();
        for (const CellBox& c : m.cells) {
            if (c.type == Cell::CELL_GROUND || c.type == Cell::CELL_ENEMY) continue;
            if (!overlaps(box, c.wall)) continue;
            if (c.type == Cell::CELL_STEP || c.type == Cell::CELL_CHASE_JUMP) {
                chaser->setCurrentState(BaseChase::CHASE_JUMP1);
            } else if (c.type == Cell::CELL_CHASE_FLY) {
                chaser->setCurrentState(BaseChase::CHASE_JUMP3);
                if (fallAt < 0) fallAt = frame + kChaserFallDelayFrames;
            }
        }
        if (frame == fallAt) {
            chaser->setCurrentState(BaseChase::CHASE_JIANGLUO);
            fallAt = -1;
        }
        const float before = cx;
        chaser->qhState();
        cx = chaser->getPositionX();
        if (chaser->getPositionY() < kChaserBottomLimit || chaser->getPositionX() < 0)
            return place("the chaser falls into a pit", before);
        const eng::Rect now = chaser->getRect();
        for (const CellBox& c : m.cells) {
            const bool solid = c.type == Cell::CELL_STEP || c.type == Cell::CELL_ENEMY;
            if (!solid) continue;
            // A block is drawn from its point up and right; an enemy's body is centred on its point.
            const eng::Rect drawn = c.type == Cell::CELL_STEP
                                        ? c.floor
                                        : eng::Rect(c.floor.getMinX() - c.floor.size.width / 2,
                                                    c.floor.getMinY() - c.floor.size.height / 2, c.floor.size.width,
                                                    c.floor.size.height);
            if (overlapsInside(now, drawn))
                return place(c.type == Cell::CELL_STEP ? "the chaser runs into a block" : "the chaser runs into an enemy",
                             drawn.getMinX());
        }
        if (cx >= m.width + size.width / 2) return "";
    }
    return place("the chaser does not get through", cx);
}

/// Drawn tiles of a layer against the cells of the given types, tile by tile.
void compareTiles(MyTiledMap* segment, const Model& m, const char* layerName, std::initializer_list<int> types,
                  std::vector<std::string>& problems) {
    eng::TMXLayer* layer = segment->getLayer(layerName);
    bool anyCell = false;
    for (const CellBox& c : m.cells)
        for (int t : types) anyCell = anyCell || c.type == t;
    if (!layer) {
        if (anyCell) problems.push_back(std::string("cells without the \"") + layerName + "\" tile layer that draws them");
        return;
    }
    const eng::Size tiles = layer->getLayerSize();
    const eng::Size tile = layer->getMapTileSize();
    int wrong = 0;
    std::string first;
    for (int row = 0; row < int(tiles.height); ++row) {
        for (int col = 0; col < int(tiles.width); ++col) {
            const eng::Vec2 at = layer->getPositionAt(eng::Vec2(float(col), float(row)));
            const eng::Vec2 centre(at.x + tile.width / 2, at.y + tile.height / 2);
            bool covered = false;
            for (const CellBox& c : m.cells)
                for (int t : types) covered = covered || (c.type == t && c.floor.containsPoint(centre));
            const bool drawn = layer->getTileGIDAt(eng::Vec2(float(col), float(row))) != 0;
            if (covered == drawn) continue;
            if (wrong++ == 0) first = place(drawn ? "a tile drawn where no cell is" : "a cell where no tile is drawn", at.x);
        }
    }
    if (wrong > 0) problems.push_back(std::string("layer \"") + layerName + "\": " + std::to_string(wrong) + " tiles disagree with the cells, first " + first);
}

void measureTerrain(const Model& m, LevelChecker::SegmentReport& r) {
    float pitStart = -1, lastTop = -1;
    for (float x = 0; x < m.width; x += kSampleStep) {
        const float top = surfaceAt(m, x);
        if (top < 0) {
            if (pitStart < 0) pitStart = x;
            r.widestPit = std::max(r.widestPit, x + kSampleStep - pitStart);
            continue;
        }
        pitStart = -1;
        if (lastTop >= 0) r.highestStep = std::max(r.highestStep, top - lastTop);
        lastTop = top;
    }
}

std::vector<std::string> levelEntries(const std::string& levelFile, std::string& error) {
    std::vector<std::string> names;
    const auto data = eng::FileUtils::getInstance().getDataFromFile(levelFile);
    if (!data) {
        error = "cannot be read";
        return names;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(reinterpret_cast<const char*>(data->data()), data->size()) != tinyxml2::XML_SUCCESS ||
        !doc.RootElement()) {
        error = std::string("is not XML: ") + doc.ErrorStr();
        return names;
    }
    for (const tinyxml2::XMLElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
        names.emplace_back(e->GetText() ? e->GetText() : "");
    return names;
}

}  // namespace

bool LevelChecker::LevelReport::ok() const {
    if (!problems.empty()) return false;
    return std::all_of(segments.begin(), segments.end(), [](const SegmentReport& s) { return s.problems.empty(); });
}

LevelChecker::Physics LevelChecker::measure() {
    Physics p;
    GameGlobal& g = *GameGlobal::getInstance();
    g.init();
    p.gravity = g.getGravity();
    p.startSpeed = g.getSpeed();
    g.setMapSpeed(g.getMapSpeed() + kSpeedRampStep * std::floor(kRampSeconds / kSpeedRampInterval));
    p.rampedSpeed = g.getSpeed();
    g.init();

    // The hero's own state entries set the speeds: read them back from the game state.
    eng::RefPtr<BaseHero> hero(BaseHero::create());
    hero->setPosition(kScreenWidth / 2, kScreenHeight / 3);
    hero->setCurrentState(BaseHero::JUMP1);
    hero->update(kFrame);
    p.jumpSpeed = g.getHeroFallSpeed();
    hero->setCurrentState(BaseHero::JIANGLUO);
    hero->update(kFrame);
    p.fallEntrySpeed = g.getHeroFallSpeed();
    hero->setCurrentState(BaseHero::JUMP3);
    hero->update(kFrame);
    p.flySpeed = g.getHeroFallSpeed();
    g.init();
    // The HUD regains stamina by the playing role's attribute; so does the checked hero.
    if (g.user) p.staminaBonus = g.user->getRoleStaminaBonus();
    return p;
}

std::vector<LevelChecker::Step> LevelChecker::planPath(const std::string& segmentFile, const Physics& physics,
                                                        float speed, const Start& start) {
    MyTiledMap* segment = MyTiledMap::create(segmentFile);
    if (!segment) return {};
    eng::RefPtr<MyTiledMap> hold(segment);
    const Model m = buildModel(segment, segmentFile);
    eng::RefPtr<BaseHero> probe(BaseHero::create());
    // The plainest path first: jumps only, then with flight.
    for (bool flight : {false, true}) {
        HeroSearch search(m, physics, probe.get(), speed, flight);
        if (search.run(start)) return search.path();
    }
    return {};
}

std::vector<std::string> LevelChecker::levelFiles() {
    std::vector<std::string> files;
    for (int i = 0; i < kLevelCount; ++i) files.push_back("map/config/gk" + std::to_string(i) + ".xml");
    return files;
}

void LevelChecker::loadGameData() {
    eng::ArmatureDataManager& armatures = eng::ArmatureDataManager::getInstance();
    armatures.addArmatureFileInfo("animation/enemy/enemy.ExportJson");
    armatures.addArmatureFileInfo("animation/zhangaiwu/zhangaiwu.ExportJson");
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("gamelayer/daoju.plist");
}

LevelChecker::LevelReport LevelChecker::checkLevel(const std::string& levelFile, const Physics& physics) {
    LevelReport report;
    report.file = levelFile;
    std::string error;
    const std::vector<std::string> names = levelEntries(levelFile, error);
    if (!error.empty()) {
        report.problems.push_back(levelFile + " " + error);
        return report;
    }
    const eng::RefVector<MyTiledMap> ring = ParserMapXML::parserCJXML(levelFile);
    if (ring.size() != names.size())
        report.problems.push_back(levelFile + ": " + std::to_string(names.size() - ring.size()) +
                                  " listed segments do not load (the log names them)");
    if (names.size() < size_t(kMinSegments) || names.size() > size_t(kMaxSegments))
        report.problems.push_back(levelFile + ": " + std::to_string(names.size()) + " segments, not 6 to 12");

    eng::RefPtr<BaseHero> probe(BaseHero::create());
    std::vector<Model> models;
    float total = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        SegmentReport r;
        r.file = names[i];
        MyTiledMap* segment = MyTiledMap::create(names[i]);
        auto where = [&](const std::string& what) {
            return levelFile + ": segment " + std::to_string(i + 1) + " " + names[i] + ": " + what;
        };
        if (!segment) {
            r.problems.push_back(where("cannot be loaded"));
            report.segments.push_back(r);
            models.emplace_back();
            continue;
        }
        eng::RefPtr<MyTiledMap> hold(segment);
        Model m = buildModel(segment, names[i]);
        r.width = m.width;
        total += m.width;
        measureTerrain(m, r);
        std::vector<std::string> tileProblems;
        compareTiles(segment, m, "dimian", {Cell::CELL_GROUND, Cell::CELL_STEP}, tileProblems);
        compareTiles(segment, m, "qiao", {Cell::CELL_BRIDGE}, tileProblems);
        for (const std::string& t : tileProblems) r.problems.push_back(where(t));
        if (m.birds.size() > kMaxBirds || m.enemies.size() > 32 || m.props.size() > 64 * 4)
            r.problems.push_back(where("more birds, enemies or props than the checker follows"));

        for (int c = 0; c < 2; ++c) {
            const float speed = c == 0 ? physics.startSpeed : physics.rampedSpeed;
            HeroSearch jumpsOnly(m, physics, probe.get(), speed, false);
            const bool byJumps = jumpsOnly.run();
            bool passable = byJumps;
            if (!byJumps) {
                r.needsFlight = true;
                HeroSearch full(m, physics, probe.get(), speed, true);
                passable = full.run();
                char speedText[40];
                std::snprintf(speedText, sizeof speedText, " at %.0f units/s", speed);
                if (!passable)
                    r.problems.push_back(where(std::string(full.tooLarge() ? "search too large" : "hero cannot pass") +
                                               speedText + ": " + full.blocker()));
                if (c == 0 && passable) {
                    const std::vector<bool> reached = full.reachedCoins();
                    for (size_t p = 0; p < m.props.size(); ++p)
                        if (m.props[p].coin && !reached[p]) r.unreachedCoins.push_back(m.props[p].pos);
                }
            } else if (c == 0) {
                // Flight reaches more than jumps: ask the full search for coins only where jumps miss some.
                const std::vector<bool> reached = jumpsOnly.reachedCoins();
                bool missing = false;
                for (size_t p = 0; p < m.props.size(); ++p) missing = missing || (m.props[p].coin && !reached[p]);
                std::vector<bool> all = reached;
                if (missing) {
                    HeroSearch full(m, physics, probe.get(), speed, true);
                    if (full.run()) all = full.reachedCoins();
                }
                for (size_t p = 0; p < m.props.size(); ++p)
                    if (m.props[p].coin && !all[p]) r.unreachedCoins.push_back(m.props[p].pos);
            }
            (c == 0 ? r.passableStart : r.passableRamped) = passable;
            const std::string chaser = followChaser(m, speed);
            if (c == 0) r.chaserFollows = chaser.empty();
            else r.chaserFollows = r.chaserFollows && chaser.empty();
            if (!chaser.empty()) {
                char speedText[40];
                std::snprintf(speedText, sizeof speedText, " at %.0f units/s", speed);
                r.problems.push_back(where(chaser + speedText));
            }
        }
        for (const PropBox& p : m.props) r.coins += p.coin ? 1 : 0;
        for (const eng::Vec2& c : r.unreachedCoins) r.problems.push_back(where(place("no path reaches the coin", c.x)));
        report.segments.push_back(r);
        models.push_back(std::move(m));
    }
    if (total < kMinLevelWidth)
        report.problems.push_back(levelFile + ": " + std::to_string(int(total)) + " units long, less than three screens");

    // Seams: the ground at the end of each segment meets the ground at the start of the next.
    for (size_t i = 0; i < models.size() && models.size() > 1; ++i) {
        const Model& a = models[i];
        const Model& b = models[(i + 1) % models.size()];
        if (a.width <= 0 || b.width <= 0) continue;
        const float end = surfaceAt(a, a.width - 1), start = surfaceAt(b, 0);
        if (end >= 0 && end == start) continue;
        char text[300];
        std::snprintf(text, sizeof text, "%s: seam after segment %zu %s: ground %s %.0f, next %s starts at %.0f",
                      levelFile.c_str(), i + 1, a.file.c_str(), end < 0 ? "ends in a pit," : "ends at", end, b.file.c_str(),
                      start);
        report.problems.push_back(text);
    }
    return report;
}

std::string LevelChecker::format(const LevelReport& report) {
    std::string out = report.file + (report.ok() ? "  ok\n" : "  FAILED\n");
    char line[400];
    for (size_t i = 0; i < report.segments.size(); ++i) {
        const SegmentReport& s = report.segments[i];
        std::snprintf(line, sizeof line,
                      "  %2zu %-26s width %5.0f  widest pit %4.0f  highest step %4.0f  %s%s  coins %d, unreached %zu  chaser %s\n",
                      i + 1, s.file.c_str(), s.width, s.widestPit, s.highestStep,
                      s.passableStart && s.passableRamped ? "passable" : "BLOCKED",
                      s.needsFlight ? " (needs flight)" : " (by jumps)", s.coins, s.unreachedCoins.size(),
                      s.chaserFollows ? "follows" : "LOST");
        out += line;
    }
    for (const std::string& p : report.problems) out += "  problem: " + p + "\n";
    for (const SegmentReport& s : report.segments)
        for (const std::string& p : s.problems) out += "  problem: " + p + "\n";
    return out;
}

int LevelChecker::runCommandLine() {
    loadGameData();
    const Physics physics = measure();
    GameGlobal::getInstance()->setisLog(false);  // the report, not each level file's text
    std::printf("hero: gravity %.2f, jump %.1f, fall %.1f, flight %.1f; world %.0f units/s at the start, %.0f after ten minutes\n",
                physics.gravity, physics.jumpSpeed, physics.fallEntrySpeed, physics.flySpeed, physics.startSpeed,
                physics.rampedSpeed);
    bool ok = true;
    for (const std::string& file : levelFiles()) {
        const LevelReport report = checkLevel(file, physics);
        std::fputs(format(report).c_str(), stdout);
        ok = ok && report.ok();
    }
    std::puts(ok ? "all levels pass" : "some levels FAIL");
    return ok ? 0 : 1;
}
