/*
 * Checks whole levels and reports where a player would get stuck. measure() takes the hero's
 * speeds from the game's own code. checkLevel() lists a level's segments, models and searches each
 * distinct one at two world speeds, then uses the models as a ring for the idle player, the prompt
 * followers and the seams. Findings gather as text in the problems of the level or of a segment,
 * and ok() holds only when both are empty. runCommandLine() loads the game data, measures once and
 * passes the same Physics to each level.
 */
#include "world/LevelChecker.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "actors/BaseHero.h"
#include "app/GameGlobal.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/tilemap/TMXLayer.h"
#include "profile/User.h"
#include "world/LevelCheckChaser.h"
#include "world/LevelCheckFollower.h"
#include "world/LevelCheckOpening.h"
#include "world/LevelCheckSearch.h"
#include "world/MyTiledMap.h"
#include "world/LevelFiles.h"
#include "world/ParserMapXML.h"

// The report: the level's files, each segment's model, its searches and the chaser's run,
// tiles against cells, seams.
using namespace levelcheck;

namespace {

// Decides how many speed steps measure() adds for the faster of the two worlds.
constexpr float kRampSeconds = 600;  // ten minutes of play
constexpr int kMinSegments = 6;
constexpr int kMaxSegments = 40;
constexpr float kMinLevelWidth = 3 * kScreenWidth;
// Pit widths come out as multiples of this, and a gap narrower than it can fall between two
// samples.
constexpr float kSampleStep = 4;     // units between terrain samples
// Must stay above kIdleGraceSeconds: checkLevel() compares a walk cut off at this length with that
// grace.
constexpr float kIdleLookSeconds = 30;  // how long the walk without input is followed

/// Drawn tiles of a layer against the cells of the given types, tile by tile.
void compareTiles(MyTiledMap* segment, const Model& m, const char* layerName, std::initializer_list<int> types,
                  std::vector<std::string>& problems) {
    eng::TMXLayer* layer = segment->getLayer(layerName);
    bool anyCell = false;
    // Tells whether the layer is needed at all: a segment without such cells may leave it out, and
    // a null layer is then no problem.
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
            // Testing the centre keeps a tile from counting as covered by a neighbouring cell that
            // only shares its edge.
            const eng::Vec2 centre(at.x + tile.width / 2, at.y + tile.height / 2);
            bool covered = false;
            for (const CellBox& c : m.cells)
                for (int t : types) covered = covered || (c.type == t && c.floor.containsPoint(centre));
            const bool drawn = layer->getTileGIDAt(eng::Vec2(float(col), float(row))) != 0;
            // Both directions count as wrong, a tile without a cell and a cell without a tile.
            // Only the first place is kept, so a shifted layer gives one problem line and not one
            // per tile.
            if (covered == drawn) continue;
            if (wrong++ == 0) first = place(drawn ? "a tile drawn where no cell is" : "a cell where no tile is drawn", at.x);
        }
    }
    if (wrong > 0) problems.push_back(std::string("layer \"") + layerName + "\": " + std::to_string(wrong) + " tiles disagree with the cells, first " + first);
}

// Samples the ground from left to right. A pit seen at 100, 104 and 108 measures 108 + 4 - 100 =
// 12. lastTop survives a pit, so a rise from one bank to the other counts as a step too.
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

// Returns the text of each child of the root in file order. The caller must test error and not the
// list, which is empty both on failure and for a root without children.
std::vector<std::string> levelEntries(const std::string& levelFile, std::string& error) {
    std::vector<std::string> names;
    const auto data = eng::FileUtils::getInstance().getDataFromFile(levelFile);
    if (!data) {
        error = eng::FileUtils::getInstance().whyNotRead(levelFile);
        return names;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(reinterpret_cast<const char*>(data->data()), data->size()) != tinyxml2::XML_SUCCESS ||
        !doc.RootElement()) {
        error = std::string("is not XML: ") + doc.ErrorStr();
        return names;
    }
    // An element without text still adds an empty name, so the segment numbers keep matching the
    // file.
    for (const tinyxml2::XMLElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
        names.emplace_back(e->GetText() ? e->GetText() : "");
    return names;
}

/// The hero's searches and the chaser's run over one segment at the start speed or the ramped
/// one, into `r`.
template <class Where>
void searchAtSpeed(const Model& m, const LevelChecker::Physics& physics, BaseHero* probe, bool atStart,
                   LevelChecker::SegmentReport& r, const Where& where) {
    const float speed = atStart ? physics.startSpeed : physics.rampedSpeed;
    // Jumps alone come first; the flight search runs only when they fail or, at the start speed,
    // miss a coin.
    HeroSearch jumpsOnly(m, physics, probe, speed, false);
    const bool byJumps = jumpsOnly.run();
    bool passable = byJumps;
    if (!byJumps) {
        // Set before flight is tried, so it also marks a segment that flight cannot pass. Nothing
        // here resets it, so failing by jumps at one of the two speeds is enough.
        r.needsFlight = true;
        HeroSearch full(m, physics, probe, speed, true);
        passable = full.run();
        char speedText[40];
        std::snprintf(speedText, sizeof speedText, " at %.0f units/s", speed);
        if (!passable)
            r.problems.push_back(where(std::string(full.tooLarge() ? "search too large" : "hero cannot pass") +
                                       speedText + ": " + full.blocker()));
        // Coins are judged at the start speed only. If even flight finds no way through, no coin
        // is listed, and the blocked path stands as the problem.
        if (atStart && passable) {
            const std::vector<bool> reached = full.reachedCoins();
            for (size_t p = 0; p < m.props.size(); ++p)
                if (m.props[p].coin && !reached[p]) r.unreachedCoins.push_back(m.props[p].pos);
        }
    } else if (atStart) {
        // Flight reaches more than jumps: ask the full search for coins only where jumps miss some.
        const std::vector<bool> reached = jumpsOnly.reachedCoins();
        bool missing = false;
        for (size_t p = 0; p < m.props.size(); ++p) missing = missing || (m.props[p].coin && !reached[p]);
        std::vector<bool> all = reached;
        if (missing) {
            HeroSearch full(m, physics, probe, speed, true);
            // If the flight search reaches no goal, for instance because the node limit cut it
            // off, the coins found by jumps stand.
            if (full.run()) all = full.reachedCoins();
        }
        for (size_t p = 0; p < m.props.size(); ++p)
            if (m.props[p].coin && !all[p]) r.unreachedCoins.push_back(m.props[p].pos);
    }
    (atStart ? r.passableStart : r.passableRamped) = passable;
    // An empty answer means that the chaser follows; any other text says what went wrong.
    const std::string chaser = followChaser(m, speed);
    // The start speed assigns and the ramped one can only turn true into false, so checkSegment()
    // has to run the start speed first.
    if (atStart) r.chaserFollows = chaser.empty();
    else r.chaserFollows = r.chaserFollows && chaser.empty();
    if (!chaser.empty()) {
        char speedText[40];
        std::snprintf(speedText, sizeof speedText, " at %.0f units/s", speed);
        r.problems.push_back(where(chaser + speedText));
    }
}

/// One segment of a level: loads it, reads its model into `m` and checks it.
LevelChecker::SegmentReport checkSegment(const std::string& levelFile, size_t i, const std::string& name,
                                         const LevelChecker::Physics& physics, BaseHero* probe, Model& m) {
    LevelChecker::SegmentReport r;
    r.file = name;
    // Puts the level, the segment number and the name before a problem. Numbers count from 1, so i
    // = 0 reads as segment 1.
    auto where = [&](const std::string& what) {
        return levelFile + ": segment " + std::to_string(i + 1) + " " + name + ": " + what;
    };
    MyTiledMap* segment = MyTiledMap::create(name);
    if (!segment) {
        // m keeps its defaults here, a width of 0 and no boxes, which the seam test in
        // checkLevel() skips.
        r.problems.push_back(where("cannot be loaded"));
        return r;
    }
    // Holds a reference until the function ends, because the tile comparison still reads the
    // layers after the model is built.
    eng::RefPtr<MyTiledMap> hold(segment);
    m = buildModel(segment, name);
    r.width = m.width;
    measureTerrain(m, r);
    std::vector<std::string> tileProblems;
    compareTiles(segment, m, "dimian", {Cell::CELL_GROUND, Cell::CELL_STEP}, tileProblems);
    compareTiles(segment, m, "qiao", {Cell::CELL_BRIDGE}, tileProblems);
    for (const std::string& t : tileProblems) r.problems.push_back(where(t));
    if (m.movers.size() > kMaxMovers || m.enemies.size() > 32 || m.props.size() > 64 * 4)
        r.problems.push_back(where("more moving enemies, enemies or props than the checker follows"));

    // Both calls write into the same report: they share needsFlight, chaserFollows and the problem
    // list.
    for (bool atStart : {true, false}) searchAtSpeed(m, physics, probe, atStart, r, where);
    for (const PropBox& p : m.props) r.coins += p.coin ? 1 : 0;
    for (const eng::Vec2& c : r.unreachedCoins) r.problems.push_back(where(place("no path reaches the coin", c.x)));
    return r;
}

/// Every prompt-follower through the ring's first prompts.
void checkFollowers(const std::vector<Model>& models, const LevelChecker::Physics& physics, BaseHero* probe,
                    LevelChecker::LevelReport& report) {
    const FollowerGrid grid = followEveryFollower(models, physics, probe);
    report.followers = grid.followers;
    report.followerPrompts = grid.prompts;
    if (grid.run.survived) return;
    char text[400];
    // reaction and tapGap count frames; multiplied by kFrame they read as seconds.
    std::snprintf(text, sizeof text, "a player %.2f s late to the prompt, taps %.2f s apart, does not get through: %s",
                  float(grid.failed.reaction) * kFrame, float(grid.failed.tapGap) * kFrame, grid.run.what.c_str());
    report.followerEnd = text;
    report.problems.push_back(report.file + ": " + text);
}

}  // namespace


bool LevelChecker::LevelReport::ok() const {
    if (!problems.empty()) return false;
    return std::all_of(segments.begin(), segments.end(), [](const SegmentReport& s) { return s.problems.empty(); });
}

LevelChecker::Physics LevelChecker::measure() {
    Physics p;
    GameGlobal& g = *GameGlobal::getInstance();
    // init() runs before the first reading and again after the ramp, so the raised map speed does
    // not carry over into the hero's updates below.
    g.init();
    p.gravity = g.getGravity();
    p.startSpeed = g.getSpeed();
    // Only whole steps count: an interval of 45 s, say, would give floor(600 / 45) = 13 of them.
    g.setMapSpeed(g.getMapSpeed() + kSpeedRampStep * std::floor(kRampSeconds / kSpeedRampInterval));
    p.rampedSpeed = g.getSpeed();
    g.init();

    // The hero's own state entries set the speeds: read them back from the game state.
    eng::RefPtr<BaseHero> hero(BaseHero::create());
    hero->setPosition(kScreenWidth / 2, kScreenHeight / 3);
    // JUMP1 yields the jump speed, JIANGLUO the fall and JUMP3 the flight. Each value is read
    // right after its single update, because the next state entry writes to the same global fall
    // speed.
    hero->setCurrentState(BaseHero::JUMP1);
    hero->update(kFrame);
    p.jumpSpeed = g.getHeroFallSpeed();
    hero->setCurrentState(BaseHero::JIANGLUO);
    hero->update(kFrame);
    p.fallEntrySpeed = g.getHeroFallSpeed();
    hero->setCurrentState(BaseHero::JUMP3);
    hero->update(kFrame);
    p.flySpeed = g.getHeroFallSpeed();
    // Resets the shared game state that the hero's updates have written to.
    g.init();
    // The HUD regains stamina by the playing role's attribute; so does the checked hero.
    if (g.user) p.staminaBonus = g.user->getRoleStaminaBonus();
    return p;
}

// An empty result means either that the segment did not load or that no path was found, even with
// flight.
std::vector<LevelChecker::Step> LevelChecker::planPath(const std::string& segmentFile, const Physics& physics,
                                                        float speed, const Start& start) {
    MyTiledMap* segment = MyTiledMap::create(segmentFile);
    if (!segment) return {};
    eng::RefPtr<MyTiledMap> hold(segment);
    const Model m = buildModel(segment, segmentFile);
    eng::RefPtr<BaseHero> probe(BaseHero::create());
    // The plainest path first: jumps only, then with flight.
    for (bool flight : {false, true}) {
        // Each mode gets a new search, since a HeroSearch keeps its nodes and its goal after
        // run().
        HeroSearch search(m, physics, probe, speed, flight);
        if (search.run(start)) return search.path();
    }
    return {};
}

std::vector<std::string> LevelChecker::levelFiles() {
    std::vector<std::string> files;
    for (int i = 0; i < LevelFiles::kCount; ++i) files.push_back(LevelFiles::path(i));
    return files;
}

// Registers the files with shared managers; runCommandLine() calls it before it creates the first
// hero or segment.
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
    // Without a list of names there is nothing to check, so the report goes back with this one
    // problem.
    if (!error.empty()) {
        report.problems.push_back(levelFile + " " + error);
        return report;
    }
    size_t opening = 0;
    // Reads the same file a second time, now through the game's own parser, to learn how many
    // segments really load and where the ring resumes after its last one.
    const eng::RefVector<MyTiledMap> ring = ParserMapXML::parserCJXML(levelFile, &opening);
    if (ring.size() != names.size())
        report.problems.push_back(levelFile + ": " + std::to_string(names.size() - ring.size()) +
                                  " listed segments do not load (the log names them)");
    if (names.size() < size_t(kMinSegments) || names.size() > size_t(kMaxSegments))
        report.problems.push_back(levelFile + ": " + std::to_string(names.size()) + " segments, not " +
                                  std::to_string(kMinSegments) + " to " + std::to_string(kMaxSegments));

    eng::RefPtr<BaseHero> probe(BaseHero::create());
    // Gets one entry per name, even for a segment that does not load, so i indexes names, segments
    // and models alike.
    std::vector<Model> models;
    float total = 0;
    // A segment the ring lists again is the same segment: checked once, reported at each place.
    std::map<std::string, size_t> checked;
    for (size_t i = 0; i < names.size(); ++i) {
        Model m;
        if (const auto seen = checked.find(names[i]); seen != checked.end()) {
            // The copy keeps the width, coins and flags for the table. The model is copied as
            // well, because the idle walk and the seams need the ring at its full length.
            report.segments.push_back(report.segments[seen->second]);
            report.segments.back().problems.clear();  // said at its first place
            m = models[seen->second];
        } else {
            checked.emplace(names[i], i);
            report.segments.push_back(checkSegment(levelFile, i, names[i], physics, probe.get(), m));
        }
        total += m.width;
        models.push_back(std::move(m));
    }
    // Starts at the first model and stops at the first failure or at the limit. An empty ring
    // gives 0 frames.
    const IdleRun idle = idleStart(models, physics, probe.get(), stepsIn(kIdleLookSeconds));
    report.idleSeconds = float(idle.frames) * kFrame;
    report.idleEnd = idle.what;
    if (report.idleSeconds < kIdleGraceSeconds) {
        char text[400];
        std::snprintf(text, sizeof text, "%s: a player who presses nothing lasts only %.2f s, not %.0f: %s", levelFile.c_str(),
                      report.idleSeconds, kIdleGraceSeconds, idle.what.c_str());
        report.problems.push_back(text);
    }
    checkFollowers(models, physics, probe.get(), report);
    // A repeated segment adds its width each time: this is the length the hero runs, not the
    // amount of distinct terrain.
    if (total < kMinLevelWidth)
        report.problems.push_back(levelFile + ": " + std::to_string(int(total)) + " units long, less than three screens");

    // Seams: the ground at the end of each segment meets the ground at the start of the next;
    // the last one's next is the first after the opening, which the run plays only once.
    for (size_t i = 0; i < models.size() && models.size() > 1; ++i) {
        const Model& a = models[i];
        // With ten segments and opening at 2, index 9 is followed by index 2. The min keeps the
        // index in range should opening equal the number of models.
        const Model& b = models[i + 1 < models.size() ? i + 1 : std::min(opening, models.size() - 1)];
        // A width of 0 belongs to a segment that did not load, which checkSegment() has already
        // reported.
        if (a.width <= 0 || b.width <= 0) continue;
        // Samples at width - 1 because surfaceAt() excludes right edges: at x = width, a cell
        // ending there no longer counts.
        const float end = surfaceAt(a, a.width - 1), start = surfaceAt(b, 0);
        // Two pits both give -1 and compare equal; the test for end >= 0 is what still reports
        // them.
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
    // An empty idleEnd means that nothing ended the walk, hence "or more".
    std::snprintf(line, sizeof line, "  pressing nothing: %.2f s%s%s\n", report.idleSeconds,
                  report.idleEnd.empty() ? " or more" : ", then ", report.idleEnd.c_str());
    out += line;
    std::snprintf(line, sizeof line, "  following the prompts: %d players tried, %d prompts each, %s\n", report.followers,
                  report.followerPrompts, report.followerEnd.empty() ? "all through" : "the last does not get through");
    out += line;
    for (size_t i = 0; i < report.segments.size(); ++i) {
        const SegmentReport& s = report.segments[i];
        // Fixed column widths line the segments up. A segment reads as passable only if it is so
        // at both speeds, and snprintf cuts a row that outgrows the buffer.
        std::snprintf(line, sizeof line,
                      "  %2zu %-26s width %5.0f  widest pit %4.0f  highest step %4.0f  %s%s  coins %d, unreached %zu  chaser %s\n",
                      i + 1, s.file.c_str(), s.width, s.widestPit, s.highestStep,
                      s.passableStart && s.passableRamped ? "passable" : "BLOCKED",
                      s.needsFlight ? " (needs flight)" : " (by jumps)", s.coins, s.unreachedCoins.size(),
                      s.chaserFollows ? "follows" : "LOST");
        out += line;
    }
    // The level's own problems come first, then those of the segments. A repeated segment adds
    // none, as its copy was cleared.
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
    // A failing level does not stop the loop, so one call reports on all of them, and the exit
    // code is 0 only if each passes.
    for (const std::string& file : levelFiles()) {
        const LevelReport report = checkLevel(file, physics);
        // Printed with fputs, because a percent sign in a file name would be read as a format by
        // printf.
        std::fputs(format(report).c_str(), stdout);
        ok = ok && report.ok();
    }
    std::puts(ok ? "all levels pass" : "some levels FAIL");
    return ok ? 0 : 1;
}

