#include <vector>

#include "tests/engine/EngineTestSupport.h"

using namespace eng;
using enginetest::RecordingRenderer;
using enginetest::StageTest;

namespace {

/// Remembers where it was drawn (its transform's offset on screen).
class Probe final : public Node {
public:
    void draw(Renderer&, const AffineTransform& transform, uint8_t) override { drawn = {transform.tx, transform.ty}; }
    Vec2 drawn;
};

using DrawBlend = StageTest;

TEST_F(DrawBlend, PositionsSetInTheLastStepAreDrawnBetweenItsStartAndEnd) {
    Director& director = Director::getInstance();
    struct Case {
        const char* name;
        float blend;
        Vec2 moveTo;       // set during the last step
        bool movedBefore;  // the move happened one step earlier instead
        bool madeInStep;   // the node was made in the last step
        Vec2 drawn;
    };
    const std::vector<Case> cases = {
        {"a quarter of the way", 0.25f, {110, 90}, false, false, {102.5f, 97.5f}},
        {"start of the step", 0, {110, 90}, false, false, {100, 100}},
        {"end of the step", 1, {110, 90}, false, false, {110, 90}},
        {"moved a step before: at rest now", 0.25f, {110, 90}, true, false, {110, 90}},
        {"a jump to a new place", 0.25f, {100 + Node::kMaxBlendedMove + 1, 100}, false, false,
         {100 + Node::kMaxBlendedMove + 1, 100}},
        {"made in the step", 0.25f, {110, 90}, false, true, {110, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node::setDrawBlend(1);
        auto* probe = createAutoreleased<Probe>();
        probe->setPosition(100, 100);
        scene->addChild(probe);
        if (!c.madeInStep) director.stepFrame(1.0f / 60);
        if (c.movedBefore) {
            probe->setPosition(c.moveTo);
            director.stepFrame(1.0f / 60);
        } else {
            director.stepFrame(1.0f / 60);  // stands for the move inside this step
            probe->setPosition(c.moveTo);
        }
        if (c.madeInStep) {
            // made and placed in the step that just ran
            auto* fresh = createAutoreleased<Probe>();
            fresh->setPosition(100, 100);
            fresh->setPosition(c.moveTo);
            scene->addChild(fresh);
            probe = fresh;
        }
        Node::setDrawBlend(c.blend);
        RecordingRenderer renderer;
        director.drawScene(renderer);
        EXPECT_NEAR(probe->drawn.x, c.drawn.x, 1e-3f);
        EXPECT_NEAR(probe->drawn.y, c.drawn.y, 1e-3f);
        EXPECT_EQ(probe->getPosition(), c.moveTo);  // drawing leaves the state alone
        scene->removeAllChildren();
    }
}

}  // namespace
