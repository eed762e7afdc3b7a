/*
 * Plays a skeletal rig through the Director's own frame loop and checks its poses, drawing,
 * bounds, events and error logs. The fixture loads the rig file afresh for each test, puts the rig
 * into a running scene and turns movement and frame callbacks into strings in one list, so tests
 * can compare the exact order of both kinds. Time moves only through step(), which lets the
 * expected values be worked out as frame counts. The Director, file utilities, data manager and
 * log sink are shared by the process, so SetUp brings them to a known state before every test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// A running scene with the rig fixture registered, and every log line captured.
class ArmatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        eng::FileUtils::getInstance().setAssetRoot(RUNNER_TEST_DATA);
        eng::FileUtils::getInstance().setSearchPaths({});
        // The manager outlives a test and does not re-read a file it already knows, so without
        // this the rig would be loaded only once per process.
        eng::ArmatureDataManager::getInstance().clear();
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
        ASSERT_TRUE(eng::ArmatureDataManager::getInstance().addArmatureFileInfo("anim/rig.ExportJson"));
        scene = eng::Scene::create();
        eng::Director::getInstance().runWithScene(scene);
        // This frame passes before the rig exists, so it never counts towards the frames a test
        // steps.
        step(1);
        rig = eng::Armature::create("rig");
        ASSERT_NE(rig, nullptr);
        scene->addChild(rig);
        rig->getAnimation()->setMovementEventCallFunc(
            [this](eng::Armature*, eng::MovementEventType type, const std::string& id) {
                // Indexed by the enum's value, so the order here must match the enumerators of
                // MovementEventType.
                static const char* kNames[] = {"start", "complete", "loop"};
                events.push_back(std::string(kNames[static_cast<int>(type)]) + ":" + id);
            });
        rig->getAnimation()->setFrameEventCallFunc([this](eng::Bone* bone, const std::string& name, int origin, int current) {
            // Written as bone.event@origin/current: "arm.hit@5/7" is an event keyed at frame 5 and
            // delivered when the playhead had reached frame 7.
            events.push_back(bone->getName() + "." + name + "@" + std::to_string(origin) + "/" + std::to_string(current));
        });
        // Tests count log lines from zero, so anything written during loading is dropped.
        logs.clear();
    }

    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture is destroyed.
        eng::setLogSink({});
        eng::Director::reset();
    }

    void step(int frames, float dt = kDt) {
        // One kDt moves a playhead at normal speed by one animation frame. A larger dt still makes
        // a single step, so step(1, 7 * kDt) jumps seven frames at once, which step(7) does not.
        for (int i = 0; i < frames; ++i) eng::Director::getInstance().stepFrame(dt);
    }

    // Transforming the zero vector leaves only the translation, which is where the parent's
    // position and rotation have put the bone. The name must exist in the rig, since the bone is
    // dereferenced directly.
    eng::Vec2 boneOrigin(const char* name) const { return rig->getBone(name)->getWorldTransform().apply(eng::Vec2()); }

    eng::Scene* scene = nullptr;
    eng::Armature* rig = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> logs;
};

TEST_F(ArmatureTest, KeyframesInterpolateAndChildrenFollowTheirParent) {
    rig->getAnimation()->play("move");
    struct Case {
        int frame;
        float rootX, rootRotation;
        eng::Vec2 arm;  // the child sits 10 units along the parent's x axis, rotated clockwise
    };
    // Root x grows by 10 and rotation by 11.25° per frame up to frame 8. At frame 4 that is x 40
    // and 45°, so the arm lies 10·cos 45° = 7.0711 to the right and the same distance down.
    const Case cases[] = {
        {2, 20, 22.5f, {20 + 9.2388f, -3.8268f}},
        {4, 40, 45, {40 + 7.0711f, -7.0711f}},
        {8, 80, 90, {80, -10}},
        {9, 80, 90, {80, -10}},  // after the last keyframe it holds
    };
    int at = 0;
    for (const Case& c : cases) {
        // Case frames are absolute, so only the difference from the last one is stepped.
        step(c.frame - at);
        at = c.frame;
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(rig->getAnimation()->getCurrentFrameIndex(), c.frame);
        EXPECT_NEAR(rig->getBone("root")->getTransform().x, c.rootX, 1e-3);
        EXPECT_NEAR(rig->getBone("root")->getTransform().rotation, c.rootRotation, 1e-3);
        EXPECT_NEAR(boneOrigin("arm").x, c.arm.x, 1e-3);
        EXPECT_NEAR(boneOrigin("arm").y, c.arm.y, 1e-3);
    }
    step(1);  // frame 10 wraps to the first frame
    EXPECT_NEAR(rig->getBone("root")->getTransform().x, 0, 1e-3);
}

TEST_F(ArmatureTest, DrawsBonesInTheirPoseAndDrawOrder) {
    eng::OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.isValid());
    rig->setPosition(500, 300);
    rig->setScale(3);
    rig->getAnimation()->play("move");
    step(4);  // root at x 40 turned 45° clockwise; the stick hangs down-right from it
    canvas.renderRunningScene();
    const eng::Color4B box{220, 60, 40, 255}, stick{40, 80, 220, 255};
    // The root's centre: 500 + 3 × 40 = 620, at the rig's own height.
    EXPECT_EQ(canvas.pixelAt({620, 300}), box);
    // Stick middle: arm origin (47.07, −7.07) plus 9 along the turned axis, times 3.
    EXPECT_EQ(canvas.pixelAt({500 + 3 * 53.43f, 300 - 3 * 13.43f}), stick);
    // 7 along the root's axis both overlap; the box wins because the stick's bone has the lower z.
    EXPECT_EQ(canvas.pixelAt({500 + 3 * 44.95f, 300 - 3 * 4.95f}), box);
}

TEST_F(ArmatureTest, HeldKeyframesSwitchDisplaysAndBoundsFollowThem) {
    rig->setPosition(100, 200);
    // Rest pose: box 20×10 centred on the root, stick 30×6 from x = 10 − 6 (anchored at a fifth).
    EXPECT_EQ(rig->getContentSize(), eng::Size(44, 10));
    // The box spans x −10..10 and the stick 4..34, so the union is 44 wide and starts at 100 − 10
    // = 90. The taller box sets the height, 200 − 5 = 195 upwards.
    EXPECT_EQ(rig->getBoundingBox(), eng::Rect(90, 195, 44, 10));

    rig->getAnimation()->play("steps");
    step(3);
    EXPECT_FLOAT_EQ(rig->getBone("root")->getTransform().x, 0);  // not tweened
    // Frame 4 holds the next keyframe: x jumps from 0 to 40 and the root's display is switched off
    // in the same step.
    step(1);
    EXPECT_FLOAT_EQ(rig->getBone("root")->getTransform().x, 40);
    EXPECT_EQ(rig->getBone("root")->getDisplayRenderNode(), nullptr);
    // Only the stick is left, now at skeleton x 44..74.
    EXPECT_EQ(rig->getBoundingBox(), eng::Rect(144, 197, 30, 6));
}

TEST_F(ArmatureTest, FrameEventsFireOncePerPassWhenAStepSkipsFrames) {
    rig->getAnimation()->play("move");
    step(1, 7 * kDt);
    // Both events the jump passed over arrive in keyframe order, each with the frame finally
    // reached, 7, as current.
    EXPECT_EQ(events, (std::vector<std::string>{"start:move", "root.begin@0/7", "arm.hit@5/7"}));
    events.clear();
    step(1, 7 * kDt);  // 14: the rest of the first pass has no events, then the second pass starts
    EXPECT_EQ(events, (std::vector<std::string>{"loop:move", "root.begin@0/4"}));
    events.clear();
    step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"arm.hit@5/5"}));
}

TEST_F(ArmatureTest, OneStepAcrossSeveralPassesSendsEachPassItsEvents) {
    rig->getAnimation()->play("move");
    step(1, 25 * kDt);
    // 25 frames are two full passes of 10 and five frames more. A finished pass reports its last
    // frame, 9, as current, and the loop event separates it from the next pass.
    EXPECT_EQ(events, (std::vector<std::string>{"start:move", "root.begin@0/9", "arm.hit@5/9", "loop:move",
                                                "root.begin@0/9", "arm.hit@5/9", "loop:move", "root.begin@0/5",
                                                "arm.hit@5/5"}));
}

TEST_F(ArmatureTest, EventsRepeatOnEveryLoop) {
    rig->getAnimation()->play("move");
    step(30);
    const auto hits = std::count(events.begin(), events.end(), "arm.hit@5/5");
    const auto loops = std::count(events.begin(), events.end(), "loop:move");
    // Hits fall on frames 5, 15 and 25, and the wraps on 10, 20 and 30.
    EXPECT_EQ(hits, 3);
    EXPECT_EQ(loops, 3);
}

TEST_F(ArmatureTest, NonLoopingMovementCompletesOnceAndHoldsItsLastPose) {
    rig->getAnimation()->play("once");
    step(5);
    EXPECT_FALSE(rig->getAnimation()->isComplete());
    // The movement is six frames long: frame 5 is its last pose, and completion comes only with
    // the step after it.
    step(1);
    EXPECT_TRUE(rig->getAnimation()->isComplete());
    step(10);
    EXPECT_EQ(events, (std::vector<std::string>{"start:once", "root.last@5/5", "complete:once"}));
    EXPECT_FLOAT_EQ(rig->getBone("root")->getTransform().y, 50);
    EXPECT_EQ(rig->getAnimation()->getCurrentMovementID(), "once");
}

TEST_F(ArmatureTest, LoopArgumentOverridesTheMovementsOwnSetting) {
    // The last argument is the loop setting, 0 for once and 1 for looping; the −1 before it is
    // durationTo, left to the movement.
    rig->getAnimation()->play("move", -1, 0);
    step(10);
    EXPECT_TRUE(rig->getAnimation()->isComplete());
    EXPECT_EQ(events.back(), "complete:move");

    events.clear();
    rig->getAnimation()->playWithIndex(1, -1, 1);  // "once", forced to loop
    step(12);
    EXPECT_FALSE(rig->getAnimation()->isComplete());
    // Twelve steps over six frames make two wraps.
    EXPECT_EQ(std::count(events.begin(), events.end(), "loop:once"), 2);
}

TEST_F(ArmatureTest, CompletionHandlerCanStartTheNextMovement) {
    rig->getAnimation()->setMovementEventCallFunc([this](eng::Armature* armature, eng::MovementEventType type,
                                                         const std::string& id) {
        if (type == eng::MovementEventType::COMPLETE) {
            events.push_back("complete:" + id);
            armature->getAnimation()->play("move");
        }
    });
    rig->getAnimation()->play("once");
    // Six steps finish "once", and the handler starts "move" within the sixth. Its playhead first
    // moves on the next step, hence root.begin@0/1, and the fifth step reaches arm.hit. No start
    // entries appear because this handler replaced the fixture's.
    step(6 + 5);
    EXPECT_EQ(rig->getAnimation()->getCurrentMovementID(), "move");
    EXPECT_EQ(events, (std::vector<std::string>{"root.last@5/5", "complete:once", "root.begin@0/1", "arm.hit@5/5"}));
}

TEST_F(ArmatureTest, BlendsIntoAMovementOverItsTweenFrames) {
    rig->getAnimation()->play("move");
    step(4);  // root at x 40
    rig->getAnimation()->play("blend");
    step(2);
    // The blend takes four frames from the pose shown when play() was called: 40 + (100 − 40) ×
    // 2/4 = 70.
    EXPECT_NEAR(rig->getBone("root")->getTransform().x, 70, 1e-3);  // half way from 40 to 100
    step(2);
    EXPECT_NEAR(rig->getBone("root")->getTransform().x, 100, 1e-3);

    rig->getAnimation()->play("move");
    rig->getAnimation()->play("blend", 0);  // durationTo 0: no blend at all
    // No step lies between play() and this check, so the pose must be applied by play() itself.
    EXPECT_NEAR(rig->getBone("root")->getTransform().x, 100, 1e-3);
}

TEST_F(ArmatureTest, SpeedScaleAndPauseChangeHowFastThePlayheadMoves) {
    auto* animation = rig->getAnimation();
    animation->setSpeedScale(2);
    animation->play("move");
    step(2);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 4);
    animation->pause();
    step(3);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 4);
    animation->resume();
    step(1);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 6);
}

TEST_F(ArmatureTest, DoesNotAdvanceWhileOffTheStage) {
    eng::Armature* offstage = eng::Armature::create("rig");
    // No parent holds the armature yet, and later it is removed again, so the test keeps its own
    // reference until the release() at the end.
    offstage->retain();
    offstage->getAnimation()->play("move");
    step(5);
    EXPECT_EQ(offstage->getAnimation()->getCurrentFrameIndex(), 0);
    scene->addChild(offstage);
    step(3);
    EXPECT_EQ(offstage->getAnimation()->getCurrentFrameIndex(), 3);
    offstage->removeFromParentAndCleanup(false);
    step(3);
    // Leaving the scene freezes the playhead where it was and does not rewind it.
    EXPECT_EQ(offstage->getAnimation()->getCurrentFrameIndex(), 3);
    offstage->release();
}

TEST_F(ArmatureTest, UnknownNamesAreLoggedAndChangeNothing) {
    EXPECT_EQ(eng::Armature::create("nobody"), nullptr);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("nobody"), std::string::npos);

    rig->getAnimation()->play("move");
    rig->getAnimation()->play("fly");
    rig->getAnimation()->playWithIndex(99);
    // One line each for the armature, the movement name and the index; "move" keeps playing.
    EXPECT_EQ(logs.size(), 3u);
    EXPECT_EQ(rig->getAnimation()->getCurrentMovementID(), "move");
    EXPECT_EQ(rig->getAnimation()->getMovementCount(), 4u);
}

TEST_F(ArmatureTest, DataFilesFailWithOneLineAndRegisterOnce) {
    auto& manager = eng::ArmatureDataManager::getInstance();
    EXPECT_TRUE(manager.addArmatureFileInfo("anim/rig.ExportJson"));  // again: harmless, not re-read
    EXPECT_TRUE(logs.empty());

    for (const char* file : {"anim/broken.ExportJson", "anim/missing.ExportJson"}) {
        // Cleared per file, so the count below belongs to this file alone.
        logs.clear();
        EXPECT_FALSE(manager.addArmatureFileInfo(file)) << file;
        ASSERT_EQ(logs.size(), 1u) << file;
        EXPECT_NE(logs[0].find(file), std::string::npos) << logs[0];
    }
    EXPECT_EQ(manager.getArmatureData("bad"), nullptr);  // nothing of a broken file is kept
}

// Every movement keeps a keyframe list per bone: 2,000 bones and 2,000 movements take 100 KB
// on disk and would take about 100 MB in memory.
TEST_F(ArmatureTest, AFileWhoseArmaturesNeedTooMuchMemoryIsRefusedWithOneLine) {
    std::string bones, movements;
    for (int i = 0; i < 2000; ++i) {
        // The comma goes before every entry but the first, which keeps the JSON valid.
        bones += (i ? ",{\"name\":\"b" : "{\"name\":\"b") + std::to_string(i) + "\"}";
        movements += (i ? ",{\"name\":\"m" : "{\"name\":\"m") + std::to_string(i) + "\",\"length\":1}";
    }
    testsupport::TempDir dir;
    // The movements name no bones at all, yet each still needs a list per bone: 2,000 × 2,000 is
    // four million lists.
    dir.write("wide.ExportJson", "{\"armatures\":[{\"name\":\"wide\",\"bones\":[" + bones + "],\"movements\":[" +
                                     movements + "]}]}");
    // The file is looked up under the temporary folder; the next SetUp points the root back at the
    // test data.
    eng::FileUtils::getInstance().setAssetRoot(dir.path.string());
    EXPECT_FALSE(eng::ArmatureDataManager::getInstance().addArmatureFileInfo("wide.ExportJson"));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("wide.ExportJson"), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("MB"), std::string::npos) << logs[0];
    EXPECT_EQ(eng::ArmatureDataManager::getInstance().getArmatureData("wide"), nullptr);
}

}  // namespace
