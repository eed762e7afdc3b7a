/*
 * Checks a slider and a dial from two sides: the value they report and the pixels they draw.
 * ControlTest builds both from plain coloured sprites, so one pixel tells which part is on top at
 * that point. Values are set directly or by simulated touches, and the expected positions follow
 * from the fixed size, place and range that addSlider and addDial give.
 */
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ControlSlider.h"

#include "tests/ui/UiTestSupport.h"

namespace {

using eng::Color4B;
using eng::Vec2;

// Grey is the background of both controls, red the slider's progress, green the dial's, and black
// what shows where no control is drawn.
const Color4B kGrey{60, 60, 60, 255};
const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlack{0, 0, 0, 255};

class ControlTest : public uitest::UiStageTest {
protected:
    // A 200 × 20 bar, bottom-left at (100, 100), range 0..100.
    eng::ControlSlider* addSlider() {
        eng::ControlSlider* slider = eng::ControlSlider::create(
            uitest::solidSprite(200, 20, kGrey), uitest::solidSprite(200, 20, kRed), uitest::solidSprite(4, 4, kGrey));
        // With the anchor at the bottom-left, value v lies at x = 100 + 2v, so the ends of the
        // range are at 100 and 300.
        slider->setAnchorPoint(Vec2(0, 0));
        slider->setPosition(Vec2(100, 100));
        slider->setMaximumValue(100);
        scene->addChild(slider);
        return slider;
    }
    // A 100 × 100 dial centred on (400, 240), range 0..255.
    eng::ControlPotentiometer* addDial() {
        eng::ControlPotentiometer* dial = eng::ControlPotentiometer::create(
            uitest::solidSprite(100, 100, kGrey), uitest::solidSprite(100, 100, kGreen), nullptr);
        dial->setPosition(Vec2(400, 240));
        dial->setMaximumValue(255);
        scene->addChild(dial);
        return dial;
    }
    eng::OffscreenCanvas canvas;
};

TEST_F(ControlTest, SliderShowsTheProgressPictureUpToTheValue) {
    eng::ControlSlider* slider = addSlider();
    struct Case { float value; float redUntil; };
    // Value 30 fills 60 units, up to x = 160, so 157 must be red and 163 grey. The 3-unit margin
    // keeps the probes off the edge and clear of the small thumb.
    for (const Case c : {Case{0, 0}, Case{30, 60}, Case{100, 200}}) {
        slider->setValue(c.value);
        canvas.render(scene);
        // An empty bar has no red to probe, and a full one has no grey left.
        if (c.redUntil > 0) {
            EXPECT_TRUE(uitest::sameColour(canvas.pixelAt(Vec2(100 + c.redUntil - 3, 110)), kRed)) << c.value;
        }
        if (c.redUntil < 200) {
            EXPECT_TRUE(uitest::sameColour(canvas.pixelAt(Vec2(100 + c.redUntil + 3, 110)), kGrey)) << c.value;
        }
    }
}

TEST_F(ControlTest, SliderValueIsClampedAndAMovedProgressPictureStaysMoved) {
    eng::ControlSlider* slider = addSlider();
    // Setting a value may change only how much of the picture shows; it must not put the picture
    // back in its original place.
    slider->getProgressSprite()->setPositionX(slider->getProgressSprite()->getPositionX() + 15);
    slider->setValue(150);
    EXPECT_EQ(slider->getValue(), 100);
    slider->setValue(-4);
    EXPECT_EQ(slider->getValue(), 0);
    slider->setValue(50);
    canvas.render(scene);
    // The shifted picture starts at x = 115, so the background shows here. At value 50 it is 100
    // units wide and ends at 215, between the two probes below.
    EXPECT_TRUE(uitest::sameColour(canvas.pixelAt(Vec2(105, 110)), kGrey));
    EXPECT_TRUE(uitest::sameColour(canvas.pixelAt(Vec2(100 + 15 + 97, 110)), kRed));
    EXPECT_TRUE(uitest::sameColour(canvas.pixelAt(Vec2(100 + 15 + 103, 110)), kGrey));
}

TEST_F(ControlTest, SliderFollowsADragOnlyWhileEnabled) {
    eng::ControlSlider* slider = addSlider();
    driver.runFrames(1);
    driver.touchBegin(1, Vec2(150, 110));
    driver.touchMove(1, Vec2(250, 112));
    driver.runFrames(1);
    // x = 250 is 150 units along the 200-unit bar, which is 75 of 100. The small vertical drift
    // has no effect.
    EXPECT_NEAR(slider->getValue(), 75, 0.01);
    driver.touchEnd(1, Vec2(400, 112));  // released past the end
    driver.runFrames(1);
    EXPECT_EQ(slider->getValue(), 100);

    slider->setEnabled(false);
    // Disabling stops touches but not setValue. The drag below would give 75 if it were followed.
    slider->setValue(10);
    driver.touchBegin(2, Vec2(150, 110));
    driver.touchMove(2, Vec2(250, 110));
    driver.touchEnd(2, Vec2(250, 110));
    driver.runFrames(1);
    EXPECT_EQ(slider->getValue(), 10);
}

TEST_F(ControlTest, DialFillsClockwiseFromTwelveOClock) {
    eng::ControlPotentiometer* dial = addDial();
    // quadrant probes 20 units from the centre: top-right, bottom-right, bottom-left, top-left
    const Vec2 quadrant[4] = {{420, 260}, {420, 220}, {380, 220}, {380, 260}};
    struct Case { float value; int filled; };
    // A quarter of 255 is 63.75 and a half is 127.5, so 64 and 128 just complete one and two
    // quadrants. The probes are listed clockwise, so the first `filled` of them must be green.
    for (const Case c : {Case{0, 0}, Case{64, 1}, Case{128, 2}, Case{255, 4}}) {
        dial->setValue(c.value);
        canvas.render(scene);
        for (int q = 0; q < 4; ++q) {
            EXPECT_TRUE(uitest::sameColour(canvas.pixelAt(quadrant[q]), q < c.filled ? kGreen : kGrey))
                << "value " << c.value << " quadrant " << q;
        }
    }
    // The dial reaches only to x = 450, so a fill that is not cut to its picture would show here.
    EXPECT_TRUE(uitest::sameColour(canvas.pixelAt(Vec2(460, 240)), kBlack)) << "drawn outside the dial";
}

TEST_F(ControlTest, DialValueIsClampedToZeroAndTheMaximumAndTurnsWithAFinger) {
    eng::ControlPotentiometer* dial = addDial();
    dial->setValue(300);
    EXPECT_EQ(dial->getValue(), 255);
    dial->setValue(-1);
    EXPECT_EQ(dial->getValue(), 0);

    driver.runFrames(1);
    driver.touchBegin(1, Vec2(400, 280));  // 12 o'clock
    driver.touchMove(1, Vec2(440, 240));   // a quarter turn clockwise, to 3 o'clock
    driver.touchEnd(1, Vec2(440, 240));
    driver.runFrames(1);
    // A quarter of the range is 63.75. The dial stood at 0, so the finger's turn accounts for the
    // whole value.
    EXPECT_NEAR(dial->getValue(), 255 / 4.0f, 0.5f);

    // The next drag goes from 3 to 6 o'clock and would add another quarter if the dial still
    // listened.
    dial->setEnabled(false);
    driver.touchBegin(2, Vec2(440, 240));
    driver.touchMove(2, Vec2(400, 200));
    driver.touchEnd(2, Vec2(400, 200));
    driver.runFrames(1);
    EXPECT_NEAR(dial->getValue(), 255 / 4.0f, 0.5f);
}

// The background and progress pictures are both required, and each is missing once here. The thumb
// is optional: a slider without one is still created and reports null for it.
TEST_F(ControlTest, MissingPicturesGiveNoControl) {
    EXPECT_EQ(eng::ControlSlider::create("nowhere.png", "dot.png", "dot.png"), nullptr);
    EXPECT_EQ(eng::ControlPotentiometer::create("dot.png", "nowhere.png", "dot.png"), nullptr);
    eng::ControlSlider* noThumb = eng::ControlSlider::create("dot.png", "dot.png", "");
    ASSERT_NE(noThumb, nullptr);
    EXPECT_EQ(noThumb->getThumbSprite(), nullptr);
}

}  // namespace
