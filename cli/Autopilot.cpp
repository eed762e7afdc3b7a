/*
 * Plays the game unattended through simulated touches: a scheduled step() counts frames, notices
 * when the running scene changes and hands the frame to the current screen's handler. Menus and
 * results are passed by tapping buttons found by tag, with waits counted in frames. In a run, the
 * floors, walls and deadly enemies near the hero become plain boxes, AutopilotPlanner picks a move
 * from them, and the move becomes a tap or a held finger. Finished runs collect in runs_, which
 * serves both the run limit and the totals. Nothing happens until start() is called.
 */
#include "cli/Autopilot.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "actors/BaseChase.h"
#include "actors/BaseEnemy.h"
#include "actors/BaseHero.h"
#include "actors/EnemyKinds.h"
#include "cli/AutopilotPlanner.h"
#include "app/GameGlobal.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItem.h"
#include "profile/User.h"
#include "rules/RunRules.h"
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

constexpr long kBirdHoverFrames = RunRules::stepsIn(RunRules::kBirdHoverSeconds);
constexpr float kBirdFlightStep =  // units per frame
    RunRules::kBirdFlightScreens * RunRules::kScreenWidth / RunRules::kBirdFlightSeconds / float(RunRules::kStepsPerSecond);

using Box = AutopilotPlanner::Box;
using Terrain = AutopilotPlanner::Terrain;
using Mode = AutopilotPlanner::Mode;
using Move = AutopilotPlanner::Move;

/// What the bot remembers about enemies between looks, to know how they move.
struct EnemyMemory {
    // Both maps are references to the bot's own members, so what readTerrain() swaps in is still
    // there at the next look.
    std::map<const void*, std::pair<long, float>>& lastX;  // frame and screen x of each deadly enemy when last seen
    std::map<const void*, long>& hoverSince;  // frame at which each bird began to hover
};

Box boxOf(const eng::Rect& r) { return {r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY()}; }

/// `memory` carries what the enemies did at earlier looks; `worldStep` is the scroll of one
/// frame and `frame` the bot's frame count.
Terrain readTerrain(GameScene* run, float fromX, float toX, float worldStep, long frame, EnemyMemory& memory) {
    Terrain t;
    std::map<const void*, std::pair<long, float>> seen;
    std::map<const void*, long> hovering;
    for (MyTiledMap* segment : run->getSegments()) {
        const eng::Vec2 origin = segment->getPosition();
        // Segments wholly outside fromX..toX are skipped, so their enemies also drop out of the
        // memory and count as new when they come back into range.
        if (origin.x > toX || origin.x + segment->getContentSize().width < fromX) continue;
        for (Cell* cell : segment->getCells()) {
            const Cell::CellType type = cell->getType();
            // A bridge cell is a floor only while its segment's getFQiao() is true; before that
            // the planner sees a gap there.
            const bool floor = type == Cell::CELL_GROUND || type == Cell::CELL_STEP ||
                               (type == Cell::CELL_BRIDGE && segment->getFQiao());
            if (floor) {
                const eng::Vec2 p = cell->getCurrentPoint(origin);
                const eng::Size c = cell->getSize();
                t.floors.push_back({p.x, p.y, p.x + c.width, p.y + c.height});
            }
            // A step is listed twice, as a floor to land on and as a wall to run into.
            if (type == Cell::CELL_STEP || type == Cell::CELL_ENEMY) t.walls.push_back(boxOf(cell->getRect(origin)));
        }
        for (BaseEnemy* enemy : segment->getEnemies()) {
            if (enemy->getCollider()) continue;
            const EnemyKind& kind = enemyKind(enemy->getType());
            if (!kind.bites && kind.touch != TouchEffect::Kill) continue;
            Box box = boxOf(enemy->getRect(origin));
            const auto before = memory.lastX.find(enemy);
            // Speed comes from two sightings, so an enemy seen for the first time keeps the box's
            // default vx. Looks can be several frames apart, hence the division, and the test for
            // an earlier frame keeps the divisor above zero. Adding worldStep takes out the
            // scroll: from x 500 to 482 in 3 frames is -6 per frame, and with a scroll of 5 the
            // enemy itself moves at -1.
            if (before != memory.lastX.end() && before->second.first < frame) {
                const float frames = float(frame - before->second.first);
                box.vx = (box.x0 - before->second.second) / frames + worldStep;
            }
            seen[enemy] = {frame, box.x0};
            // A hovering bird keeps its place on the screen, then flies at the hero's height.
            if (enemy->isHovering()) {
                const auto since = memory.hoverSince.find(enemy);
                const long start = since == memory.hoverSince.end() ? frame : since->second;
                hovering[enemy] = start;
                // Standing still on a scrolling screen means moving forward through the world at
                // scroll speed, so this replaces the measured value. launchIn counts down from the
                // first look that saw the bird hover and stays at 0 once the hover time has
                // passed; vxAfter is its speed from then on.
                box.vx = worldStep;
                box.launchIn = int(std::max(0L, kBirdHoverFrames - (frame - start)));
                box.vxAfter = -kBirdFlightStep;
            }
            t.dangers.push_back(box);
        }
    }
    // Swapping in the fresh maps forgets each enemy this look did not record, so no pointer
    // outlives its last sighting by more than one look.
    memory.lastX.swap(seen);
    memory.hoverSince.swap(hovering);
    return t;
}

/// The deepest node tagged `tag` below `root` (a button inside a menu of the same tag wins).
eng::Node* findTag(eng::Node* root, int tag) {
    // The root itself is never tested, only what lies below it. Each child's subtree is searched
    // before the child's own tag, which is what makes the inner node win.
    if (!root) return nullptr;
    for (eng::Node* child : root->getChildren()) {
        if (eng::Node* deeper = findTag(child, tag)) return deeper;
        if (child->getTag() == tag) return child;
    }
    return nullptr;
}

// Converted to world space because the touches are not relative to the node's parent.
eng::Vec2 centreOf(const eng::Node* node) {
    return node->convertToWorldSpace(eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
}

// A node's own flag stays true when an ancestor is hidden, so the whole chain up to the root has
// to be checked.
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

Autopilot::Autopilot(Options options, eng::InputSink& fingers, std::FILE* out)
    : options_(options), out_(out), fingers_(fingers) {}

Autopilot::~Autopilot() {
    // The scheduled callback captures this, so it is removed before the bot goes away; the target
    // is released only after that, as the scheduler call still needs it.
    if (timerTarget_) {
        eng::Director::getInstance().getScheduler().unscheduleAllForTarget(timerTarget_);
        timerTarget_->release();
    }
}

void Autopilot::start() {
    // The node exists only to own the timer. It is retained here because it is in no scene, and a
    // second start() reuses it.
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
    // Covers the whole of play(), including the frames on which it returns early.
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

    // The limit covers the whole session, menus and results included, and counts frames rather
    // than clock time: 0.5 minutes is 0.5 * 60 * 60 = 1800 frames. A run still going is summed up
    // first so that it appears in the totals; runOver_ keeps one already reported from being added
    // twice.
    if (options_.minutes > 0 && double(frame_) >= options_.minutes * 60.0 * kFramesPerSecond) {
        if (screen_ == Screen::Run && !runOver_) finishRun(static_cast<GameScene*>(layer), "time limit");
        stopAll();
        return;
    }
    switch (screen_) {
        case Screen::Loading: break;
        case Screen::Menu: stepMenu(layer); break;
        // The cast relies on screen_ being in step with the scenes, which enterScreen() derives
        // from their order alone and not from their type.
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
    // The first scene seen is taken as the loading screen; from then on each change of scene moves
    // one step along Loading, Menu, Run, Results and back to Menu.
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
    // A wait left over from the previous screen must not hold up the new one.
    waitUntil_ = 0;
}

void Autopilot::stepMenu(eng::Node* layer) {
    // Two waits apply: screenFrame_ counts from entering the screen, while waitUntil_ spaces the
    // taps made on it.
    if (screenFrame_ < kMenuSettleFrames || frame_ < waitUntil_) return;
    // Checked in the menu, so the last run's results screen has been passed before the game ends.
    // A limit of 0 means no limit.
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
    // If the tap did not change the screen, the next one follows 30 frames later, until a new
    // scene appears.
    waitUntil_ = frame_ + kAfterCloseFrames;
}

void Autopilot::stepRun(GameScene* run) {
    GameOver* over = run->getGameOver();
    BaseHero* hero = run->getHero();
    if (!hero) return;
    if (over && over->isVisible()) {
        if (!runOver_) {
            const BaseChase* chaser = run->getChaser();
            // The cause is read from where the hero ended up, and the order matters: below the
            // screen counts as a fall even if the chaser has also passed him. What is neither a
            // fall nor a catch is put down to an enemy.
            const char* cause = hero->getPositionY() < 0                                    ? "fell"
                                : chaser && hero->getPositionX() < chaser->getPositionX() ? "caught"
                                                                                           : "enemy";
            finishRun(run, cause);
            waitUntil_ = frame_ + kGameOverWaitFrames;
        }
        // On the frame of death waitUntil_ has just been set, so the first tap comes 60 frames
        // later and repeats every 30 while the panel stays visible.
        if (frame_ >= waitUntil_) {
            tapNode(findTag(over, GameOver::kCloseTag));
            waitUntil_ = frame_ + kAfterCloseFrames;
        }
        return;
    }
    // Once the run has been reported the hero is left alone, even if the panel is no longer
    // visible.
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
    if (options_.handsOffAfterSeconds > 0 &&
        double(frame_ - runStartFrame_) >= options_.handsOffAfterSeconds * kFramesPerSecond) {
        if (flyHeld_) releaseFly(fly);
        return;
    }
    if (hero->getAddSpeed()) {
        // A dash carries the hero and ignores touches; a held finger is lifted meanwhile.
        if (flyHeld_) releaseFly(fly);
        return;
    }
    // A press shows in the hero's state one frame later: no second press before that.
    if (frame_ < nextPressFrame_) return;

    // The skill whenever it is charged.
    if (eng::Node* skill = buttons->getChildByTag(InfiniteLayer::kSkillButtonTag)) {
        // Skipped while the fly finger is down, so a tap never interrupts a flight.
        if (static_cast<eng::MenuItem*>(skill)->isEnabled() && !flyHeld_) {
            tapNode(skill);
            nextPressFrame_ = frame_ + 2;
            return;
        }
    }

    // Units per second become units per frame: a speed of 300 gives 5.
    const float worldStep = global->getSpeed() / float(kFramesPerSecond);
    const float hx = hero->getPositionX();
    EnemyMemory memory{lastEnemyX_, birdHoverSince_};
    // The view reaches 200 units behind the hero, and ahead as far as the world scrolls within the
    // planner's horizon plus 400 units.
    const Terrain terrain = readTerrain(run, hx - 200.0f, hx + worldStep * AutopilotPlanner::kHorizon + 400.0f,
                                        worldStep, frame_, memory);
    const BaseChase* chaser = run->getChaser();
    // With no chaser its position is put a million units to the left, far from the hero.
    const AutopilotPlanner planner(terrain, worldStep, chaser ? chaser->getPositionX() : -1e6f, global->getGravity());

    AutopilotPlanner::HeroState now{hx, hero->getPositionY(), global->getHeroFallSpeed(), hx, Mode::Falling,
                  hero->getCurrentState() != hero->getPreState(), std::max(0, global->getHeroJumpCount()),
                  hud->get_tl(), hero->getRightColliderCell(), 0, global->user->getRoleStaminaBonus()};
    // States that keep the hero on his feet count as Ground; any state not listed is planned as
    // Falling.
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
    const Move move = planner.chooseMove(now, found);
    // While the finger is down the only choice is to keep it there or lift it. Any other move, a
    // jump included, first costs a release and is chosen again at a later look.
    if (flyHeld_) {
        // The finger stays on the fly button while letting go would fail.
        if (move != Move::Fly) releaseFly(fly);
        return;
    }
    // At most one item is used per look, and the planner's move is then dropped. With no visible
    // item the move is still carried out below, although no way out was found.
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
        fingers_.tap(centreOf(jump), kJumpFinger);
        // Pressed on frame 100, the bot skips 101 and decides again on 102.
        nextPressFrame_ = frame_ + 2;
    } else if (move == Move::Fly) {
        // Only the start of the touch is sent; the finger stays down over the following frames
        // until releaseFly() ends it.
        fingers_.touchBegin(kFlyFinger, centreOf(fly));
        flyHeld_ = true;
        nextPressFrame_ = frame_ + 2;
    }
}

void Autopilot::releaseFly(const eng::Node* fly) {
    fingers_.touchEnd(kFlyFinger, centreOf(fly));
    flyHeld_ = false;
    nextPressFrame_ = frame_ + 2;
}

void Autopilot::finishRun(GameScene* run, const std::string& cause) {
    runOver_ = true;
    // The finger is lifted before the summary, and the flag is cleared even when the button can no
    // longer be found, so the next run starts with no finger held.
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
    // Game time from the frame count, so it does not depend on how fast the frames are stepped:
    // 750 frames are 12.5 s.
    r.seconds = double(frame_ - runStartFrame_) / kFramesPerSecond;
    runs_.push_back(r);
    if (out_) {
        std::fprintf(out_, "run %zu: level %s distance %d score %d coins %d death %s time %.1f s\n", runs_.size(),
                     r.level.c_str(), r.distance, r.score, r.coins, r.cause.c_str(), r.seconds);
        // Flushed after each run, so the line is out even if the process stops before the totals.
        std::fflush(out_);
    }
}

void Autopilot::stepResults(eng::Node* layer) {
    if (screenFrame_ < kResultsWaitFrames || frame_ < waitUntil_) return;
    JieSuan* results = static_cast<JieSuan*>(layer);
    // An open gift bag is closed first; the results' own close button gets its tap on a later
    // pass, 30 frames on.
    if (BigGilfLayer* bag = results->getGiftBag(); bag && bag->isVisible()) {
        tapNode(findTag(bag, BigGilfLayer::kCloseTag));
    } else {
        tapNode(findTag(results, JieSuan::kCloseTag));
    }
    waitUntil_ = frame_ + kAfterCloseFrames;
}

void Autopilot::tapNode(const eng::Node* node) {
    // A null node is ignored, so callers can pass a failed tag lookup straight in and simply try
    // again after their wait.
    if (node) fingers_.tap(centreOf(node), kButtonFinger);
}

void Autopilot::stopAll() {
    // Makes play() return at once on any step that still comes after the end was requested.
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
    // With no runs the divisor is 1, so the means print as 0 instead of dividing by zero.
    const double n = runs_.empty() ? 1.0 : double(runs_.size());
    std::fprintf(out_, "total: runs %zu distance %ld score %ld coins %ld mean survival %.1f s mean distance %.0f\n",
                 runs_.size(), distance, score, coins, seconds / n, double(distance) / n);
    std::fflush(out_);
}
