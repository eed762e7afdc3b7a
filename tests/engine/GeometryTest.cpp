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
