/*
 * Collects the measured motion numbers, the run's constants and the enemy sizes into one JSON
 * object and prints it as text. The enemies' armature data has to be loaded first, because an
 * enemy of each kind is built just to read its size. Floats are turned into short decimals on the
 * way.
 */
#include "world/LevelToolRules.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "actors/EnemyFactory.h"
#include "actors/EnemyKinds.h"
#include "app/GameGlobal.h"
#include "rules/RunRules.h"
#include "world/LevelCheckModel.h"

namespace {

/// The shortest decimal that reads back as `v`: the tools compute in double precision, and 1.1
/// is what the game means by its single-precision 1.1f.
double decimal(float v) {
    char text[32];
    // Tries one significant digit, then two, and so on: for 1.1f, "1" reads back as a different
    // float, while "1.1" reads back as the same one and ends the loop.
    for (int digits = 1; digits <= 9; ++digits) {  // nine always read back
        std::snprintf(text, sizeof text, "%.*g", digits, double(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    // Parsed as a double, since a float result would widen back to about 1.10000002.
    return std::strtod(text, nullptr);
}

}  // namespace

std::string levelToolRules(const LevelChecker::Physics& physics) {
    using namespace RunRules;
    nlohmann::ordered_json rules;
    rules["stepsPerSecond"] = kStepsPerSecond;
    rules["screen"] = {{"width", decimal(kScreenWidth)}, {"height", decimal(kScreenHeight)}};
    rules["hero"] = {{"size", decimal(kHeroSize)},
                     {"gravity", decimal(physics.gravity)},
                     {"jumpSpeed", decimal(physics.jumpSpeed)},
                     {"fallEntrySpeed", decimal(physics.fallEntrySpeed)},
                     {"maxSink", decimal(levelcheck::kMaxSink)}};
    rules["world"] = {{"startSpeed", decimal(physics.startSpeed)}, {"rampedSpeed", decimal(physics.rampedSpeed)}};
    // `stepX` is read from the live game state at the time of the call, not from `physics`; the
    // fall delay goes out as a number of steps.
    rules["chaser"] = {{"size", decimal(kChaserSize)},
                       {"gravity", decimal(kChaserGravity)},
                       {"runSpeed", decimal(kChaserRunSpeed)},
                       {"jumpSpeed", decimal(kChaserJumpSpeed)},
                       {"flySpeed", decimal(kChaserFlySpeed)},
                       {"fallSpeed", decimal(kChaserFallSpeed)},
                       {"landingWindow", decimal(kChaserLandingWindow)},
                       {"fallDelaySteps", stepsIn(kChaserFallDelay)},
                       {"stepX", decimal(GameGlobal::getInstance()->chaseSpeedX)},
                       {"bottomLimit", decimal(kChaserBottomLimit)}};
    // Starts as an explicit object, so that it prints as {} and not null when no enemy can be
    // built.
    nlohmann::ordered_json enemies = nlohmann::ordered_json::object();
    for (const EnemyKind& kind : enemyKinds()) {
        BaseEnemy* enemy = EnemyFactory::createEnemy(kind.type);
        if (!enemy) continue;  // the armature loader has logged why
        const eng::Size size = enemy->getSize();
        // The two bare numbers become an array, width first; pairs led by a string become object
        // members.
        enemies[kind.mapName] = {{"size", {decimal(size.width), decimal(size.height)}}, {"bodyCell", kind.bodyCell}};
    }
    rules["enemies"] = enemies;
    return rules.dump(2) + "\n";
}

int LevelChecker::printRulesCommandLine() {
    loadGameData();
    const Physics physics = measure();
    std::fputs(levelToolRules(physics).c_str(), stdout);
    return 0;
}
