#pragma once
// A kind the game does not ship, added as docs/architecture.md says (a number, a class, a row):
// the tests put it in fixture levels by its object name.
#include <string>

#include "actors/BaseEnemy.h"
#include "actors/EnemyKinds.h"
#include "rules/RunRules.h"

namespace testsupport {

/// A slow crawler that bites on a side touch and can be stomped: its number, its class and its
/// row; the fixture level places it by its object name.
constexpr auto kCrawler = BaseEnemy::EnemyType(50);

class TestCrawler final : public BaseEnemy {
public:
    static TestCrawler* create(const std::string& armatureName) {
        return eng::createAutoreleased<TestCrawler>(armatureName);
    }
    void initEmemy() override { setCollider(false); }
    void dest() override { setCollider(true); }
    void resume() override {
        setCollider(false);
        setPosition(getStatrPoint());
    }
    /// A 30-high strip on its top edge.
    eng::Rect getRectTop(const eng::Vec2& segmentPosition) const override {
        const eng::Size s = getSize();
        const eng::Vec2 c = getCurrentPoint(segmentPosition);
        return eng::Rect(c.x - s.width / 2, c.y + s.height / 2, s.width, 30);
    }
};

inline void registerCrawler() {
    if (enemyKind(kCrawler).create) return;
    EnemyKind k{kCrawler, "test_crawler", "crawler",
                [](const std::string& armature) -> BaseEnemy* { return TestCrawler::create(armature); }, {60, 48}};
    k.bites = true;
    k.fromAbove = true;
    k.touch = TouchEffect::Bounce;
    k.bounce = {RunRules::kStompBounce, 0, "step", true};
    k.counted = true;
    k.motion = {EnemyMotion::Crawl, 90};
    registerEnemyKind(k);
}

}  // namespace testsupport
