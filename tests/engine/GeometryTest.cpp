#include <gtest/gtest.h>

#include "engine/base/Geometry.h"

using eng::Rect;
using eng::Vec2;

TEST(Rect, EdgesBelongToTheRectangle) {
    const Rect r(0, 0, 10, 10);
    struct Case { Rect other; bool intersects; };
    const Case cases[] = {
        {Rect(10, 0, 5, 5), true},     // touching on the right edge
        {Rect(0, 10, 5, 5), true},     // touching on the top edge
        {Rect(10.01f, 0, 5, 5), false},
        {Rect(-5, -5, 5, 5), true},    // corner to corner
        {Rect(2, 2, 1, 1), true},      // inside
    };
    for (const Case& c : cases) EXPECT_EQ(r.intersectsRect(c.other), c.intersects);
    EXPECT_TRUE(r.containsPoint(Vec2(10, 10)));
    EXPECT_FALSE(r.containsPoint(Vec2(10, 10.001f)));
}

// A quarter turn, or a whole one, keeps a quad's sides exactly screen-aligned; the float sine of
// a whole turn in radians (about -1.7e-7) would tilt them by a fraction of a pixel.
TEST(CosSinOfDegrees, IsExactAtEveryQuarterTurnAndOrdinaryElsewhere) {
    struct Case { float degrees, cos, sin; };
    const Case cases[] = {
        {0, 1, 0}, {90, 0, 1}, {180, -1, 0}, {270, 0, -1}, {360, 1, 0}, {-90, 0, -1}, {-180, -1, 0}, {720, 1, 0}, {450, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const eng::CosSin cs = eng::cosSinOfDegrees(c.degrees);
        EXPECT_EQ(cs.cos, c.cos);
        EXPECT_EQ(cs.sin, c.sin);
    }
    const eng::CosSin thirty = eng::cosSinOfDegrees(30);
    EXPECT_NEAR(thirty.cos, 0.8660254f, 1e-6f);
    EXPECT_NEAR(thirty.sin, 0.5f, 1e-6f);
}
