#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "actors/BaseChase.h"
#include "actors/BaseEnemy.h"
#include "actors/BaseHero.h"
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
constexpr double kFramesPerSecond = 60.0;
// Screen pacing, in frames: long enough for each screen's opening animations and timers.
constexpr long kMenuSettleFrames = 45;      // the launch gift bag opens 0.3 s after the menu
constexpr long kAfterCloseFrames = 30;
constexpr long kGameOverWaitFrames = 60;    // let the body fall before closing
constexpr long kResultsWaitFrames = 150;    // the counters finish counting up

// The hero's body as the run sees it; the planner pads it a little for the one-frame input lag.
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

struct Box {
    float x0, y0, x1, y1;
    bool hits(float ax0, float ay0, float ax1, float ay1) const {
        return ax0 < x1 && ax1 > x0 && ay0 < y1 && ay1 > y0;
    }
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
    int jumpAt[2] = {-1, -1};  // frames (from 1) of up to two jump presses
    int flyFrom = -1, flyTo = -1;  // fly held over [flyFrom, flyTo)
};

struct HeroState {
    float x, y, vy;
    float screenX;  // x on the screen, for the drift towards the middle
    Mode mode;
    bool entering;  // the state changed: its entry frame does not move
    int jumps;
    double stamina;
};

class Planner {
public:
    Planner(const Terrain& terrain, float worldStep) : terrain_(terrain), step_(worldStep) {}

    /// Frames survived by `plan` from `start`, up to kHorizon.
    int survive(HeroState s, const Plan& plan) const {
        for (int k = 1; k <= kHorizon; ++k) {
            // The world moves left; the hero's place in this frame's terrain moves right.
            const float drift = s.screenX < kMiddleX ? kDrift : 0.0f;
            s.screenX += drift;
            s.x += step_ + drift;
            const bool flyNow = k >= plan.flyFrom && k < plan.flyTo && plan.flyFrom > 0;
            if ((k == plan.jumpAt[0] || k == plan.jumpAt[1]) && s.jumps > 0 && s.mode != Mode::Flying) {
                --s.jumps;
                s.mode = Mode::Rising;
                s.vy = kJumpSpeed;
                s.entering = true;
            }
            if (flyNow && s.mode != Mode::Flying && s.stamina >= kFlyMinimum) {
                s.stamina -= kFlyPressCost;
                s.mode = Mode::Flying;
                s.entering = true;
            } else if (!flyNow && s.mode == Mode::Flying) {
                s.mode = Mode::Falling;
                s.entering = true;
            }
            move(s);
            if (s.y < 0 || touches(s)) return k - 1;
        }
        return kHorizon;
    }

private:
    void move(HeroState& s) const {
        const float g = GameGlobal::getInstance()->getGravity();
        switch (s.mode) {
            case Mode::Ground:
                if (!supported(s)) {
                    s.mode = Mode::Falling;
                    s.vy = kFallEntrySpeed;
                }
                return;
            case Mode::Rising:
                if (s.entering) { s.entering = false; return; }
                s.vy -= g;
                s.y += s.vy;
                if (s.vy < 0) { s.mode = Mode::Falling; s.entering = true; }
                return;
            case Mode::Falling:
                if (s.entering) { s.entering = false; s.vy = kFallEntrySpeed; }
                else { s.vy -= g; s.y += s.vy; }
                if (supported(s)) { s.mode = Mode::Ground; s.jumps = 2; }
                return;
            case Mode::Flying:
                if (s.entering) { s.entering = false; return; }
                if (s.y <= kCeiling) s.y += kFlyClimb - g;
                s.stamina -= kFlyDrain;
                if (s.stamina <= 0) { s.mode = Mode::Falling; s.entering = true; }
                return;
        }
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

    bool touches(const HeroState& s) const {
        const float top = s.y + kHeroHalf, bottom = s.y - kHeroHalf;
        for (const Box& w : terrain_.walls)
            if (w.hits(s.x, bottom + kSafetyPad, s.x + kFrontDepth + kSafetyPad, top)) return true;
        for (const Box& d : terrain_.dangers)
            if (d.hits(s.x - kHeroHalf - kSafetyPad, bottom - kSafetyPad, s.x + kHeroHalf + kSafetyPad, top + kSafetyPad))
                return true;
        return false;
    }

    const Terrain& terrain_;
    float step_;
};

Box boxOf(const eng::Rect& r) { return {r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY()}; }

Terrain readTerrain(GameScene* run, float fromX, float toX) {
    Terrain t;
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
            if (type == BaseEnemy::DICI || type == BaseEnemy::BRID || type == BaseEnemy::SHIRENHUA)
                t.dangers.push_back(boxOf(enemy->getRect(origin)));
        }
    }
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
        if (flyHeld_) { driver_.touchEnd(1, centreOf(fly)); flyHeld_ = false; }
        return;
    }

    // The skill whenever it is charged.
    if (eng::Node* skill = buttons->getChildByTag(InfiniteLayer::kSkillButtonTag)) {
        if (static_cast<eng::MenuItem*>(skill)->isEnabled() && !flyHeld_) {
            tapNode(skill);
            return;
        }
    }

    const float worldStep = global->getSpeed() / float(kFramesPerSecond);
    const float hx = hero->getPositionX();
    const Terrain terrain = readTerrain(run, hx - 200.0f, hx + worldStep * kHorizon + 400.0f);
    const Planner planner(terrain, worldStep);

    HeroState now{hx, hero->getPositionY(), global->getHeroFallSpeed(), hx, Mode::Falling, false,
                  std::max(0, global->getHeroJumpCount()), hud->get_tl()};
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

    // Keep the finger on the fly button while letting go would fail.
    if (flyHeld_) {
        Plan release;
        if (planner.survive(now, release) >= kHorizon || now.stamina <= 0) {
            driver_.touchEnd(1, centreOf(fly));
            flyHeld_ = false;
        }
        return;
    }

    Plan idle;
    const int idleLife = planner.survive(now, idle);
    if (idleLife >= kHorizon) return;

    // Waiting is best when a later press still works: it keeps the jumps for what follows.
    int best = idleLife;
    enum class Act { Wait, Jump, Fly } act = Act::Wait;
    auto consider = [&](const Plan& p, Act a) {
        const int life = planner.survive(now, p);
        if (life > best) { best = life; act = a; }
        return life >= kHorizon;
    };
    bool laterWorks = false;
    for (int k = 3; k <= 30 && !laterWorks; k += 3) {
        Plan later;
        later.jumpAt[0] = k;
        later.jumpAt[1] = -1;
        if (planner.survive(now, later) >= kHorizon) laterWorks = true;
    }
    if (laterWorks) return;

    bool found = false;
    if (now.jumps > 0) {
        Plan jumpNow;
        jumpNow.jumpAt[0] = 1;
        found = consider(jumpNow, Act::Jump);
        for (int k = 6; k <= 40 && !found && now.jumps > 1; k += 2) {
            Plan twice;
            twice.jumpAt[0] = 1;
            twice.jumpAt[1] = k;
            found = consider(twice, Act::Jump);
        }
    }
    for (int n : {15, 30, 45, 60, 90}) {
        if (found || now.stamina < kFlyMinimum) break;
        Plan flyNow;
        flyNow.flyFrom = 1;
        flyNow.flyTo = 1 + n;
        found = consider(flyNow, Act::Fly);
    }
    if (!found && buttons) {
        // No way out by jumping or flying: spend a backpack item if there is one.
        for (int i = 0; i < 3; ++i) {
            eng::Node* item = buttons->getChildByTag(InfiniteLayer::kFirstItemTag + i);
            if (item && visibleChain(item)) {
                tapNode(item);
                return;
            }
        }
    }
    if (act == Act::Jump) {
        driver_.tap(centreOf(jump), 2);
    } else if (act == Act::Fly) {
        driver_.touchBegin(1, centreOf(fly));
        flyHeld_ = true;
    }
}

void Autopilot::finishRun(GameScene* run, const std::string& cause) {
    runOver_ = true;
    if (flyHeld_) {
        if (InfiniteLayer* hud = run->getHud())
            if (eng::Node* fly = hud->getChildByTag(InfiniteLayer::kFlyButtonTag)) driver_.touchEnd(1, centreOf(fly));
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
    if (node) driver_.tap(centreOf(node), 3);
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
