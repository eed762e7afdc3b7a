// Pictures of the game's art drawn offscreen through the engine: a contact sheet of every
// armature's movements, a run with every enemy and prop kind, the results screen, and the run's
// sky where its two copies join. With RUNNER_SCREENSHOT_DIR set, each picture is also written
// there as PNG to be looked at.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "actors/EnemyFactory.h"
#include "actors/PropFactory.h"
#include "engine/anim/Armature.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "profile/User.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "tests/run/RunFixture.h"
#include "ui/run/GameOver.h"

namespace {

constexpr int kSheetSamples = 6;          // poses shown per movement, first to last frame
constexpr float kLabelColumn = 190;       // pixels left of the first pose
constexpr eng::Color4B kSheetBackground{96, 120, 150, 255};

void keep(const eng::OffscreenCanvas& canvas, const std::string& name) {
    if (const char* dir = std::getenv("RUNNER_SCREENSHOT_DIR")) canvas.savePng(std::string(dir) + "/" + name);
}

int colourDistance(eng::Color4B a, eng::Color4B b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

/// True when any pixel of the design rectangle differs from `background`.
bool drawsIn(const eng::OffscreenCanvas& canvas, const eng::Rect& r, eng::Color4B background) {
    for (float y = r.getMinY(); y < r.getMaxY(); y += 2) {
        for (float x = r.getMinX(); x < r.getMaxX(); x += 2) {
            if (colourDistance(canvas.pixelAt(eng::Vec2(x, y)), background) > 24) return true;
        }
    }
    return false;
}

struct ContactSheet {
    const char* armature;
    float cell;     // square cell, pixels
    float originY;  // skeleton origin above the cell's bottom, pixels
};

// The hero, the bandit and the pets stand on a line; effects and obstacles are centred.
const ContactSheet kSheets[] = {
    {"hero", 110, 50},  {"doubi", 110, 50},     {"enemy", 120, 52},
    {"texiao1", 130, 65}, {"zhangaiwu", 160, 80}, {"chongwu", 90, 45},
};

// Levels over two of the game's own segments, so the line-up stands on real ground.
constexpr const char* kLineupLevels = "../assets/lineup";

class AssetPictureTest : public RunFixture {
protected:
    // Other suites register fixture armatures and frames under the game's own file names.
    void SetUp() override {
        eng::ArmatureDataManager::getInstance().clear();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    }
};

TEST_F(AssetPictureTest, ContactSheetShowsEveryMovementOfEveryArmature) {
    startRun("flat");
    for (const ContactSheet& layout : kSheets) {
        SCOPED_TRACE(layout.armature);
        eng::Armature* probe = eng::Armature::create(layout.armature);
        ASSERT_NE(probe, nullptr);
        const auto& movements = probe->getArmatureData()->movements;
        const float width = kLabelColumn + layout.cell * kSheetSamples;
        const float height = layout.cell * float(movements.size());

        eng::RefPtr<eng::Node> sheet(eng::Node::create());
        sheet->addChild(eng::LayerColor::create(kSheetBackground, width, height), -2);
        std::vector<std::vector<eng::Rect>> cells(movements.size());
        for (size_t row = 0; row < movements.size(); ++row) {
            const auto& movement = movements[row];
            const float top = height - layout.cell * float(row);
            // rule between rows and the line the feet stand on
            auto* rule = eng::LayerColor::create(eng::Color4B{70, 90, 116, 255}, width, 1);
            rule->setPosition(0, top - layout.cell);
            sheet->addChild(rule, -1);
            auto* ground = eng::LayerColor::create(eng::Color4B{140, 170, 120, 255}, width - kLabelColumn, 1);
            ground->setPosition(kLabelColumn, top - layout.cell + layout.originY - 42);
            sheet->addChild(ground, -1);

            eng::Label* name = eng::Label::createWithSystemFont(movement.name, "", 17);
            ASSERT_NE(name, nullptr);
            name->setAnchorPoint(eng::Vec2(0, 0.5f));
            name->setPosition(8, top - layout.cell / 2);
            sheet->addChild(name);
            for (int k = 0; k < kSheetSamples; ++k) {
                const int frame = int(std::lround(float(k) * float(movement.length - 1) / float(kSheetSamples - 1)));
                eng::Armature* pose = eng::Armature::create(layout.armature);
                ASSERT_NE(pose, nullptr);
                pose->getAnimation()->play(movement.name, 0, 0);
                pose->update(float(frame) / 60.0f);
                const float left = kLabelColumn + layout.cell * float(k);
                pose->setPosition(left + layout.cell / 2, top - layout.cell + layout.originY);
                sheet->addChild(pose);
                eng::Label* index = eng::Label::createWithSystemFont(std::to_string(frame), "", 11);
                index->setAnchorPoint(eng::Vec2(1, 0));
                index->setPosition(left + layout.cell - 3, top - layout.cell + 2);
                sheet->addChild(index, 1);
                cells[row].push_back(eng::Rect(left + 3, top - layout.cell + 16, layout.cell - 6, layout.cell - 19));
            }
        }
        eng::OffscreenCanvas canvas(int(width), int(height), eng::Size(width, height));
        ASSERT_TRUE(canvas.isValid());
        canvas.render(sheet.get());
        keep(canvas, std::string("armature_") + layout.armature + ".png");

        // Every movement shows something, except the effect armature's idle one, which is empty.
        for (size_t row = 0; row < movements.size(); ++row) {
            const bool empty = std::string(layout.armature) == "texiao1" && movements[row].name == "kongxian";
            const bool drawn = std::any_of(cells[row].begin(), cells[row].end(),
                                           [&](const eng::Rect& r) { return drawsIn(canvas, r, kSheetBackground); });
            EXPECT_EQ(drawn, !empty) << movements[row].name;
        }
    }
}

TEST_F(AssetPictureTest, RunWithEveryEnemyAndPropKindIsDrawn) {
    startRun(kLineupLevels);
    driver.runFrames(30);
    global()->setPause(true);  // the world holds still while the line-up is drawn

    std::vector<eng::Node*> shown;
    for (int kind = BaseEnemy::DICI; kind <= BaseEnemy::SHITOU; ++kind) {
        BaseEnemy* enemy = EnemyFactory::createEnemy(kind);
        ASSERT_NE(enemy, nullptr) << kind;
        enemy->setPosition(120 + 95 * float(kind - 1), 250);
        run->addChild(enemy, 200);
        shown.push_back(enemy);
    }
    const char* frames[] = {"yinxing.png", "jinxing.png", "yinbi.png", "jinbi.png", "xiangjiao1.png", "canger1.png"};
    std::vector<BaseProp*> props;
    for (const char* frame : frames) props.push_back(BaseProp::createWithSpriteFrameName(frame));
    for (int type = BaseProp::CITIE; type <= BaseProp::SHUITONG; ++type) props.push_back(PropFactory::create(type));
    for (size_t i = 0; i < props.size(); ++i) {
        ASSERT_NE(props[i], nullptr) << i;
        props[i]->setPosition(110 + 50 * float(i), 360);
        run->addChild(props[i], 200);
        shown.push_back(props[i]);
    }
    driver.runFrames(2);

    eng::OffscreenCanvas with;
    ASSERT_TRUE(with.isValid());
    with.renderRunningScene();
    keep(with, "run_lineup.png");
    // Each actor changes a good part of its own box against the scene drawn without it.
    for (eng::Node* node : shown) node->setVisible(false);
    eng::OffscreenCanvas without;
    without.renderRunningScene();
    for (size_t i = 0; i < shown.size(); ++i) {
        const eng::Rect box = shown[i]->getBoundingBox();
        int changed = 0, probed = 0;
        for (float y = box.getMinY() + 1; y < box.getMaxY(); y += 2) {
            for (float x = box.getMinX() + 1; x < box.getMaxX(); x += 2, ++probed) {
                if (colourDistance(with.pixelAt({x, y}), without.pixelAt({x, y})) > 24) ++changed;
            }
        }
        EXPECT_GT(changed * 5, probed) << "actor " << i << " changes " << changed << " of " << probed;
    }

    // The same enemies a few frames into their destruction looks, for a person to look at.
    for (eng::Node* node : shown) node->setVisible(true);
    for (int kind = 0; kind < BaseEnemy::SHITOU; ++kind) static_cast<BaseEnemy*>(shown[size_t(kind)])->dest();
    driver.runFrames(8);
    with.renderRunningScene();
    keep(with, "run_lineup_destroyed.png");
}

TEST_F(AssetPictureTest, ResultsScreenIsDrawn) {
    startRun("flat");
    driver.runFrames(90);
    global()->user->setLsSroce(123);
    run->getHero()->setPositionY(-1);  // off the bottom of the screen: the run ends
    driver.runFrames(2);
    ASSERT_TRUE(run->getGameOver()->isVisible());
    eng::Node* close = nullptr;
    for (eng::Node* child : run->getGameOver()->getChildren()) {
        if (eng::Node* menu = child->getChildByTag(GameOver::kMenuTag)) close = menu->getChildByTag(GameOver::kCloseTag);
    }
    ASSERT_NE(close, nullptr);
    eng::Scene* runScene = eng::Director::getInstance().getRunningScene();
    driver.tap(close->convertToWorldSpace(close->getAnchorPointInPoints()));
    driver.runFrames(120);  // the three counters have finished
    run = nullptr;          // released with its scene
    ASSERT_NE(eng::Director::getInstance().getRunningScene(), runScene);

    eng::OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.isValid());
    canvas.renderRunningScene();
    keep(canvas, "results.png");
    // The panel covers the middle of the backdrop.
    EXPECT_TRUE(drawsIn(canvas, eng::Rect(390, 230, 20, 20), eng::Color4B{0, 0, 0, 255}));
}

TEST_F(AssetPictureTest, RunSkyJoinsWithoutASeam) {
    startRun("flat");
    // Two copies stretched twice horizontally and side by side, as the run lays them, the join at x = 400.
    eng::RefPtr<eng::Node> root(eng::Node::create());
    for (int k = 0; k < 2; ++k) {
        eng::Sprite* copy = eng::Sprite::create("BG.jpg");
        ASSERT_NE(copy, nullptr);
        copy->setAnchorPoint(eng::Vec2(0, 0));
        copy->setScaleX(2);
        copy->setPosition(400 - copy->getContentSize().width * 2 * float(1 - k), 0);
        root->addChild(copy);
    }
    eng::OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.isValid());
    canvas.render(root.get());
    keep(canvas, "sky_join.png");
    // The step across the join is no larger than the picture's own steps between neighbouring columns.
    auto step = [&](float x) {
        int sum = 0;
        for (float y = 0.5f; y < 480; y += 1) sum += colourDistance(canvas.pixelAt({x - 1, y}), canvas.pixelAt({x, y}));
        return sum / 480;
    };
    int typical = 0;
    for (float x : {101.5f, 201.5f, 301.5f, 501.5f, 601.5f, 701.5f}) typical = std::max(typical, step(x));
    EXPECT_LE(step(400.5f), typical + 2);
}

}  // namespace
