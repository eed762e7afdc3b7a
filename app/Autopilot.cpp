#include "app/Autopilot.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "actors/BaseChase.h"
#include "actors/BaseEnemy.h"
#include "actors/BaseHero.h"
#include "actors/EnemyBrid.h"
#include "app/GameGlobal.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItem.h"
#include "profile/User.h"
#include "run/GameScene.h"
#include "ui/menu/BigGilfLayer.h"
#include "ui/menu/MainScene.h"
#include "ui/run/GameOver.h"
#include "ui/run/InfiniteLayer.h"
#include "ui/run/JieSuan.h"
#include "world/Cell.h"
#include "world/MyTiledMap.h"

namespace {

constexpr const char* kTimerKey = "autopilot";
// One finger per job, so a held fly button never shares its touch with a tap.
constexpr int kFlyFinger = 1;
constexpr int kJumpFinger = 2;
constexpr int kButtonFinger = 3;
constexpr double kFramesPerSecond = 60.0;
// Screen pacing, in frames: long enough for each screen's opening animations and timers.
constexpr long kMenuSettleFrames = 45;      // the launch gift bag opens 0.3 s after the menu
constexpr long kAfterCloseFrames = 30;
constexpr long kGameOverWaitFrames = 60;    // let the body fall before closing
constexpr long kResultsWaitFrames = 150;    // the counters finish counting up

// The hero's body as the run sees it; obstacles get a small pad for the planner's modelling errors.
constexpr float kHeroHalf = 42.5f;          // units
constexpr float kFrontDepth = 0.6f * 85.0f; // units; the wall-test box in front of the centre
constexpr float kLandingWindow = 20.0f;     // units; the run lands a hero this far above a top
constexpr float kSafetyPad = 4.0f;          // units around every obstacle
constexpr float kJumpSpeed = 20.0f;         // units per frame
constexpr float kFallEntrySpeed = -4.0f;    // units per frame
constexpr float kFlyClimb = 6.5f;           // units per frame before gravity
constexpr float kMiddleX = 400.0f;          // the hero drifts right until here
constexpr float kDrift = 1.4f;              // units per frame while left of the middle
constexpr float kCeiling = 480.0f - kHeroHalf;
constexpr double kFlyPressCost = 2.0;
constexpr double kFlyMinimum = 5.0;
constexpr double kFlyDrain = 0.256;         // stamina per frame of flight
constexpr int kHorizon = 90;                // frames looked ahead
constexpr long kBirdHoverFrames = 90;       // a bird hovers 1.5 s before it sets off
constexpr float kBirdFlightStep = 2.0f * 800.0f / 4.0f / 60.0f;  // units per frame: two screens in 4 s

struct Box {
    float x0, y0, x1, y1;
    float vx = 0;       // units per frame in the terrain's frame, for moving enemies
    int launchIn = -1;  // frames until a hovering bird sets off; -1 when it does not
    float vxAfter = 0;  // its speed from then on
    /// How far the box has moved after `frames` frames.
    float offset(float frames) const {
        if (launchIn < 0 || frames <= float(launchIn)) return vx * frames;
        return vx * float(launchIn) + vxAfter * (frames - float(launchIn));
    }
    bool hits(float ax0, float ay0, float ax1, float ay1, float shift = 0) const {
        return ax0 < x1 + shift && ax1 > x0 + shift && ay0 < y1 && ay1 > y0;
    }
};

/// What the bot remembers about enemies between looks, to know how they move.
struct EnemyMemory {
    std::map<const void*, std::pair<long, float>>& lastX;  // frame and screen x of each deadly enemy when last seen
    std::map<const void*, long>& hoverSince;  // frame at which each bird began to hover
};

/// The terrain near the hero in run coordinates, frozen at this frame.
struct Terrain {
    std::vector<Box> floors;   // tops the hero can land on (x0..x1, bottom y0, top y1)
    std::vector<Box> walls;    // faces that stop the hero
    std::vector<Box> dangers;  // enemies that kill on contact
};

enum class Mode { Ground, Rising, Falling, Flying };

/// One imagined future: what the bot does at which frame.
struct Plan {
    int jumpAt[2] = {-1, -1};      // frames (from 1) of up to two jump presses
    int flyFrom = -1, flyTo = -1;  // fly held over [flyFrom, flyTo)
    int lastPress() const { return std::max({jumpAt[0], jumpAt[1], flyTo}); }
};

struct HeroState {
    float x, y, vy;
    float screenX;  // x on the screen, for the drift towards the middle
    Mode mode;
    bool entering;  // the state was set but its entry step has not run yet
    int jumps;
    double stamina;
    bool blocked = false;  // a wall holds the hero: it goes back with the world
    int blockedFrames = 0;
};

/// Imagines the hero's next frames against frozen terrain, in the order a frame runs: the
/// finger's input, the hero's own step, then the world's scroll and the run's collision tests.
/// The bot's timer runs before the hero's and the run's in each frame, so the first imagined
/// frame is the current one, without input.
class Planner {
public:
    /// `chaserX` is the chaser's x on the screen: a hero pushed behind it is caught.
    Planner(const Terrain& terrain, float worldStep, float chaserX)
        : terrain_(terrain), step_(worldStep), chaserX_(chaserX) {}

    /// Frames `plan` keeps the hero alive, kHorizon when it works: alive to the horizon, or
    /// landed after its last press and kSettleFrames on the ground (from there the next look
    /// plans again).
    int life(HeroState s, const Plan& plan) const {
        // This frame's own steps come first: the hero's, then the world's.
        float shift = 0;
        move(s);
        if (!scroll(s, shift)) return 0;
        land(s);
        int landedAt = -1;
        for (int k = 1; k <= kHorizon; ++k) {
            press(s, plan, k);
            move(s);
            if (!scroll(s, shift)) return k;
            if (s.blockedFrames > kBlockedAllowance) return k;
            const bool airborne = s.mode != Mode::Ground;
            if (land(s) && airborne && k > plan.lastPress() && landedAt < 0) landedAt = k;
            if (s.mode != Mode::Ground) landedAt = -1;
            if (landedAt > 0 && k - landedAt >= kSettleFrames) return kHorizon;
        }
        return kHorizon;
    }
    /// A plan that lets a wall hold the hero this long loses ground to the chaser: it counts as
    /// failing, though the hero lives on.
    static constexpr int kBlockedAllowance = 3;

private:
    static constexpr int kSettleFrames = 12;

    void press(HeroState& s, const Plan& plan, int k) const {
        const bool flyNow = plan.flyFrom > 0 && k >= plan.flyFrom && k < plan.flyTo;
        if ((k == plan.jumpAt[0] || k == plan.jumpAt[1]) && s.jumps > 0 && s.mode != Mode::Flying) {
            --s.jumps;
            s.mode = Mode::Rising;
            s.entering = true;
        }
        if (flyNow && s.mode != Mode::Flying && s.stamina >= kFlyMinimum) {
            s.stamina -= kFlyPressCost;
            s.mode = Mode::Flying;
            s.entering = true;
        } else if (!flyNow && s.mode == Mode::Flying && plan.flyFrom > 0) {
            s.mode = Mode::Falling;
            s.entering = true;
        }
    }

    void move(HeroState& s) const {
        const float g = GameGlobal::getInstance()->getGravity();
        if (s.blocked) {
            s.screenX -= step_;
            s.x -= step_;
        } else {
            const float drift = s.screenX < kMiddleX ? kDrift : 0.0f;
            s.screenX += drift;
            s.x += drift;
        }
        const bool entry = s.entering;
        s.entering = false;
        switch (s.mode) {
            case Mode::Ground: return;
            case Mode::Rising:
                if (entry) { s.vy = kJumpSpeed; return; }
                s.vy -= g;
                s.y += s.vy;
                if (s.vy < 0) { s.mode = Mode::Falling; s.entering = true; }
                return;
            case Mode::Falling:
                if (entry) { s.vy = kFallEntrySpeed; return; }
                s.vy -= g;
                s.y += s.vy;
                return;
            case Mode::Flying:
                if (entry) return;
                if (s.y <= kCeiling) s.y += kFlyClimb - g;
                s.stamina -= kFlyDrain;
                if (s.stamina <= 0) { s.mode = Mode::Falling; s.entering = true; }
                return;
        }
    }

    /// The world's scroll, the wall test and the deadly tests; false when the hero dies.
    bool scroll(HeroState& s, float& shift) const {
        s.x += step_;
        shift += 1.0f;
        s.blocked = againstWall(s);
        if (s.blocked) ++s.blockedFrames;
        return s.y >= 0 && s.screenX >= chaserX_ && !touches(s, shift);
    }

    bool againstWall(const HeroState& s) const {
        const float top = s.y + kHeroHalf, bottom = s.y - kHeroHalf;
        for (const Box& w : terrain_.walls)
            if (w.hits(s.x, bottom, s.x + kFrontDepth + kSafetyPad, top)) return true;
        return false;
    }

    /// Landing and walking off edges; true when the hero stands on ground.
    bool land(HeroState& s) const {
        const bool rising = s.mode == Mode::Rising || s.mode == Mode::Flying;
        if (rising) return false;
        if (supported(s)) {
            if (s.mode != Mode::Ground) s.jumps = 2;
            s.mode = Mode::Ground;
            return true;
        }
        if (s.mode == Mode::Ground) { s.mode = Mode::Falling; s.entering = true; }
        return false;
    }

    bool supported(const HeroState& s) const {
        const float bottom = s.y - kHeroHalf;
        for (const Box& f : terrain_.floors) {
            if (f.x1 > s.x - kHeroHalf + kSafetyPad && f.x0 < s.x - kSafetyPad && bottom - kLandingWindow <= f.y1 &&
                bottom >= f.y0)
                return true;
        }
        return false;
    }

    bool touches(const HeroState& s, float frames) const {
        const float top = s.y + kHeroHalf, bottom = s.y - kHeroHalf;
        for (const Box& d : terrain_.dangers)
            if (d.hits(s.x - kHeroHalf - kSafetyPad, bottom - kSafetyPad, s.x + kHeroHalf + kSafetyPad,
                       top + kSafetyPad, d.offset(frames)))
                return true;
        return false;
    }

    const Terrain& terrain_;
    float step_;
    float chaserX_;
};

enum class Move { Wait, Jump, Fly };

/// The futures the bot imagines each frame: one or two jump presses at chosen frames, and
/// flights of chosen lengths with or without a jump after them.
std::vector<Plan> candidatePlans(bool flying) {
    std::vector<Plan> plans;
    auto add = [&plans](int j0, int j1, int f0, int f1) {
        Plan p;
        p.jumpAt[0] = j0;
        p.jumpAt[1] = j1;
        p.flyFrom = f0;
        p.flyTo = f1;
        plans.push_back(p);
    };
    for (int k = 1; k <= 31; k += 2) add(k, -1, -1, -1);
    for (int k1 : {1, 3, 5, 8, 12, 16, 20})
        for (int gap = 6; gap <= 30; gap += 3) add(k1, k1 + gap, -1, -1);
    for (int from : {1, 6, 12, 20}) {
        if (flying && from != 1) continue;
        for (int n : {4, 8, 16, 30, 45, 60, 90}) {
            add(-1, -1, from, from + n);
            add(from + n + 4, -1, from, from + n);
        }
    }
    return plans;
}

/// Frames before which a press counts as now: pressing this late leaves no room for the
/// planner's small errors, so the bot presses instead.
constexpr int kLatestWait = 5;

/// The first move of the best imagined future: waiting when doing nothing works or a press
/// kLatestWait or more frames ahead does (it keeps the jumps and the stamina for what follows),
/// else pressing now, else a press a few frames ahead. When nothing works `found` is false and
/// the move is the one that keeps the hero alive longest.
Move chooseMove(const Planner& planner, const HeroState& now, bool& found) {
    static const std::vector<Plan> grounded = candidatePlans(false);
    static const std::vector<Plan> flying = candidatePlans(true);
    const std::vector<Plan>& plans = now.mode == Mode::Flying ? flying : grounded;
    found = true;
    Plan idle;
    if (now.mode == Mode::Flying) {
        idle.flyFrom = 1;  // letting go now
        idle.flyTo = 1;
    }
    const int idleLife = planner.life(now, idle);
    if (idleLife >= kHorizon) return Move::Wait;
    bool soon = false, jumpNow = false, flyNow = false;
    int longest[3] = {idleLife, 0, 0};  // by first move: wait, jump, fly
    for (const Plan& p : plans) {
        const int first = std::min(p.jumpAt[0] > 0 ? p.jumpAt[0] : 1000, p.flyFrom > 0 ? p.flyFrom : 1000);
        const bool isJumpNow = p.jumpAt[0] == 1, isFlyNow = p.flyFrom == 1;
        if ((isJumpNow && jumpNow) || (isFlyNow && flyNow) || (!isJumpNow && !isFlyNow && first < kLatestWait && soon))
            continue;
        const int life = planner.life(now, p);
        const Move m = isJumpNow ? Move::Jump : isFlyNow ? Move::Fly : Move::Wait;
        longest[int(m)] = std::max(longest[int(m)], life);
        if (life < kHorizon) continue;
        if (first >= kLatestWait) return Move::Wait;
        if (isJumpNow) jumpNow = true;
        else if (isFlyNow) flyNow = true;
        else soon = true;
    }
    if (jumpNow) return Move::Jump;
    if (flyNow) return Move::Fly;
    if (soon) return Move::Wait;
    found = false;
    // Nothing works: the move that keeps the hero alive longest buys time to look again.
    Move best = Move::Wait;
    for (Move m : {Move::Jump, Move::Fly})
        if (longest[int(m)] > longest[int(best)]) best = m;
    return best;
}

Box boxOf(const eng::Rect& r) { return {r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY()}; }

/// `memory` carries what the enemies did at earlier looks; `worldStep` is the scroll of one
/// frame and `frame` the bot's frame count.
Terrain readTerrain(GameScene* run, float fromX, float toX, float worldStep, long frame, EnemyMemory& memory) {
    Terrain t;
    std::map<const void*, std::pair<long, float>> seen;
    std::map<const void*, long> hovering;
    for (MyTiledMap* segment : run->getSegments()) {
        const eng::Vec2 origin = segment->getPosition();
        if (origin.x > toX || origin.x + segment->getContentSize().width < fromX) continue;
        for (Cell* cell : segment->getCells()) {
            const Cell::CellType type = cell->getType();
            const bool floor = type == Cell::CELL_GROUND || type == Cell::CELL_STEP ||
                               (type == Cell::CELL_BRIDGE && segment->getFQiao());
            if (floor) {
                const eng::Vec2 p = cell->getCurrentPoint(origin);
                const eng::Size c = cell->getSize();
                t.floors.push_back({p.x, p.y, p.x + c.width, p.y + c.height});
            }
            if (type == Cell::CELL_STEP || type == Cell::CELL_ENEMY) t.walls.push_back(boxOf(cell->getRect(origin)));
        }
        for (BaseEnemy* enemy : segment->getEnemies()) {
            if (enemy->getCollider()) continue;
            const int type = enemy->getType();
            if (type != BaseEnemy::DICI && type != BaseEnemy::BRID && type != BaseEnemy::SHIRENHUA) continue;
            Box box = boxOf(enemy->getRect(origin));
            const auto before = memory.lastX.find(enemy);
            if (before != memory.lastX.end() && before->second.first < frame) {
                const float frames = float(frame - before->second.first);
                box.vx = (box.x0 - before->second.second) / frames + worldStep;
            }
            seen[enemy] = {frame, box.x0};
            // A hovering bird keeps its place on the screen, then flies at the hero's height.
            if (type == BaseEnemy::BRID && static_cast<EnemyBrid*>(enemy)->getIsFly() && !enemy->getBridFly()) {
                const auto since = memory.hoverSince.find(enemy);
                const long start = since == memory.hoverSince.end() ? frame : since->second;
                hovering[enemy] = start;
                box.vx = worldStep;
                box.launchIn = int(std::max(0L, kBirdHoverFrames - (frame - start)));
                box.vxAfter = -kBirdFlightStep;
            }
            t.dangers.push_back(box);
        }
    }
    memory.lastX.swap(seen);
    memory.hoverSince.swap(hovering);
    return t;
}

/// The deepest node tagged `tag` below `root` (a button inside a menu of the same tag wins).
eng::Node* findTag(eng::Node* root, int tag) {
    if (!root) return nullptr;
    for (eng::Node* child : root->getChildren()) {
        if (eng::Node* deeper = findTag(child, tag)) return deeper;
        if (child->getTag() == tag) return child;
    }
    return nullptr;
}

eng::Vec2 centreOf(const eng::Node* node) {
    return node->convertToWorldSpace(eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
}

bool visibleChain(const eng::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Autopilot::Autopilot(Options options, std::FILE* out) : options_(options), out_(out) {}

Autopilot::~Autopilot() {
    if (timerTarget_) {
        eng::Director::getInstance().getScheduler().unscheduleAllForTarget(timerTarget_);
        timerTarget_->release();
    }
}

void Autopilot::start() {
    if (!timerTarget_) {
        timerTarget_ = eng::Node::create();
        timerTarget_->retain();
    }
    eng::Director::getInstance().getScheduler().schedule([this](float) { step(); }, timerTarget_, 0, false, kTimerKey,
                                                         false);
}

void Autopilot::step() {
    const auto began = std::chrono::steady_clock::now();
    play();
    lastStepMicros_ = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count();
}

void Autopilot::play() {
    if (stopped_) return;
    ++frame_;
    ++screenFrame_;
    eng::Director& director = eng::Director::getInstance();
    eng::Scene* scene = director.getRunningScene();
    if (!scene) return;
    if (scene != scene_) enterScreen(scene);
    if (scene->getChildren().empty()) return;
    eng::Node* layer = scene->getChildren().front();

    if (options_.minutes > 0 && double(frame_) >= options_.minutes * 60.0 * kFramesPerSecond) {
        if (screen_ == Screen::Run && !runOver_) finishRun(static_cast<GameScene*>(layer), "time limit");
        stopAll();
        return;
    }
    switch (screen_) {
        case Screen::Loading: break;
        case Screen::Menu: stepMenu(layer); break;
        case Screen::Run: stepRun(static_cast<GameScene*>(layer)); break;
        case Screen::Results: stepResults(layer); break;
    }
}

void Autopilot::enterScreen(eng::Scene* scene) {
    // The bot never pauses, so the scenes follow the one order the game has.
    const bool first = scene_ == nullptr;
    scene_ = scene;
    screenFrame_ = 0;
    flyHeld_ = false;
    if (first) { screen_ = Screen::Loading; return; }
    switch (screen_) {
        case Screen::Loading:
        case Screen::Results: screen_ = Screen::Menu; break;
        case Screen::Menu:
            screen_ = Screen::Run;
            runStartFrame_ = frame_;
            runOver_ = false;
            break;
        case Screen::Run: screen_ = Screen::Results; break;
    }
    waitUntil_ = 0;
}

void Autopilot::stepMenu(eng::Node* layer) {
    if (screenFrame_ < kMenuSettleFrames || frame_ < waitUntil_) return;
    if (options_.runs > 0 && int(runs_.size()) >= options_.runs) {
        stopAll();
        return;
    }
    MainScene* menu = static_cast<MainScene*>(layer);
    if (BigGilfLayer* bag = menu->getGiftBag(); bag && bag->isVisible()) {
        tapNode(findTag(bag, BigGilfLayer::kCloseTag));
        waitUntil_ = frame_ + kAfterCloseFrames;
        return;
    }
    eng::Node* buttons = menu->getChildByTag(MainScene::kButtonMenuTag);
    tapNode(buttons ? buttons->getChildByTag(MainScene::kStartTag) : nullptr);
    waitUntil_ = frame_ + kAfterCloseFrames;
}

void Autopilot::stepRun(GameScene* run) {
    GameOver* over = run->getGameOver();
    BaseHero* hero = run->getHero();
    if (!hero) return;
    if (over && over->isVisible()) {
        if (!runOver_) {
            const BaseChase* chaser = run->getChaser();
            const char* cause = hero->getPositionY() < 0                                    ? "fell"
                                : chaser && hero->getPositionX() < chaser->getPositionX() ? "caught"
                                                                                           : "enemy";
            finishRun(run, cause);
            waitUntil_ = frame_ + kGameOverWaitFrames;
        }
        if (frame_ >= waitUntil_) {
            tapNode(findTag(over, GameOver::kCloseTag));
            waitUntil_ = frame_ + kAfterCloseFrames;
        }
        return;
    }
    if (runOver_) return;
    playRun(run);
}

void Autopilot::playRun(GameScene* run) {
    GameGlobal* global = GameGlobal::getInstance();
    BaseHero* hero = run->getHero();
    InfiniteLayer* hud = run->getHud();
    if (!hud || global->getPause() || hero->getSiWang()) return;
    eng::Node* buttons = hud->getChildByTag(InfiniteLayer::kMenuTag);
    eng::Node* fly = hud->getChildByTag(InfiniteLayer::kFlyButtonTag);
    eng::Node* jump = buttons ? buttons->getChildByTag(InfiniteLayer::kJumpButtonTag) : nullptr;
    if (!fly || !jump) return;
    if (hero->getAddSpeed()) {
        // A dash carries the hero and ignores touches; a held finger is lifted meanwhile.
        if (flyHeld_) releaseFly(fly);
        return;
    }
    // A press shows in the hero's state one frame later: no second press before that.
    if (frame_ < nextPressFrame_) return;

    // The skill whenever it is charged.
    if (eng::Node* skill = buttons->getChildByTag(InfiniteLayer::kSkillButtonTag)) {
        if (static_cast<eng::MenuItem*>(skill)->isEnabled() && !flyHeld_) {
            tapNode(skill);
            nextPressFrame_ = frame_ + 2;
            return;
        }
    }

    const float worldStep = global->getSpeed() / float(kFramesPerSecond);
    const float hx = hero->getPositionX();
    EnemyMemory memory{lastEnemyX_, birdHoverSince_};
    const Terrain terrain = readTerrain(run, hx - 200.0f, hx + worldStep * kHorizon + 400.0f, worldStep, frame_, memory);
    const BaseChase* chaser = run->getChaser();
    const Planner planner(terrain, worldStep, chaser ? chaser->getPositionX() : -1e6f);

    HeroState now{hx, hero->getPositionY(), global->getHeroFallSpeed(), hx, Mode::Falling,
                  hero->getCurrentState() != hero->getPreState(), std::max(0, global->getHeroJumpCount()),
                  hud->get_tl(), hero->getRightColliderCell(), 0};
    switch (hero->getCurrentState()) {
        case BaseHero::RUN:
        case BaseHero::LUODI:
        case BaseHero::JINENG:
        case BaseHero::DAOJU:
        case BaseHero::YUANDI: now.mode = Mode::Ground; break;
        case BaseHero::JUMP1:
        case BaseHero::JUMP2: now.mode = Mode::Rising; break;
        case BaseHero::JUMP3: now.mode = Mode::Flying; break;
        default: now.mode = Mode::Falling; break;
    }

    bool found = false;
    const Move move = chooseMove(planner, now, found);
    if (flyHeld_) {
        // The finger stays on the fly button while letting go would fail.
        if (move != Move::Fly) releaseFly(fly);
        return;
    }
    if (!found && buttons) {
        // No way out by jumping or flying: spend a backpack item if there is one.
        for (int i = 0; i < 3; ++i) {
            eng::Node* item = buttons->getChildByTag(InfiniteLayer::kFirstItemTag + i);
            if (item && visibleChain(item)) {
                tapNode(item);
                nextPressFrame_ = frame_ + 2;
                return;
            }
        }
    }
    if (move == Move::Jump) {
        driver_.tap(centreOf(jump), kJumpFinger);
        nextPressFrame_ = frame_ + 2;
    } else if (move == Move::Fly) {
        driver_.touchBegin(kFlyFinger, centreOf(fly));
        flyHeld_ = true;
        nextPressFrame_ = frame_ + 2;
    }
}

void Autopilot::releaseFly(const eng::Node* fly) {
    driver_.touchEnd(kFlyFinger, centreOf(fly));
    flyHeld_ = false;
    nextPressFrame_ = frame_ + 2;
}

void Autopilot::finishRun(GameScene* run, const std::string& cause) {
    runOver_ = true;
    if (flyHeld_) {
        if (InfiniteLayer* hud = run->getHud())
            if (eng::Node* fly = hud->getChildByTag(InfiniteLayer::kFlyButtonTag)) releaseFly(fly);
        flyHeld_ = false;
    }
    RunSummary r;
    r.level = baseName(run->getLevelFile());
    r.distance = GameGlobal::getInstance()->user->getCurrentLuli();
    r.score = run->getHud() ? run->getHud()->getSroce() : 0;
    r.coins = run->getCoinCount();
    r.cause = cause;
    r.seconds = double(frame_ - runStartFrame_) / kFramesPerSecond;
    runs_.push_back(r);
    if (out_) {
        std::fprintf(out_, "run %zu: level %s distance %d score %d coins %d death %s time %.1f s\n", runs_.size(),
                     r.level.c_str(), r.distance, r.score, r.coins, r.cause.c_str(), r.seconds);
        std::fflush(out_);
    }
}

void Autopilot::stepResults(eng::Node* layer) {
    if (screenFrame_ < kResultsWaitFrames || frame_ < waitUntil_) return;
    JieSuan* results = static_cast<JieSuan*>(layer);
    if (BigGilfLayer* bag = results->getGiftBag(); bag && bag->isVisible()) {
        tapNode(findTag(bag, BigGilfLayer::kCloseTag));
    } else {
        tapNode(findTag(results, JieSuan::kCloseTag));
    }
    waitUntil_ = frame_ + kAfterCloseFrames;
}

void Autopilot::tapNode(const eng::Node* node) {
    if (node) driver_.tap(centreOf(node), kButtonFinger);
}

void Autopilot::stopAll() {
    stopped_ = true;
    eng::Director::getInstance().end();
}

void Autopilot::printTotals() const {
    if (!out_) return;
    double seconds = 0;
    long distance = 0, score = 0, coins = 0;
    for (const RunSummary& r : runs_) {
        seconds += r.seconds;
        distance += r.distance;
        score += r.score;
        coins += r.coins;
    }
    const double n = runs_.empty() ? 1.0 : double(runs_.size());
    std::fprintf(out_, "total: runs %zu distance %ld score %ld coins %ld mean survival %.1f s mean distance %.0f\n",
                 runs_.size(), distance, score, coins, seconds / n, double(distance) / n);
    std::fflush(out_);
}
