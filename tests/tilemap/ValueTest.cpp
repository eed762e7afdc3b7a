/*
 * Reads each sample value through the string, int, float and bool accessors and compares the
 * results with its table row.
 */
#include <gtest/gtest.h>

#include "engine/base/Value.h"

namespace {

// Map properties arrive as strings or typed values; game code reads them with any accessor.
TEST(ValueTest, ConvertsBetweenKinds) {
    struct Case {
        eng::Value value;
        std::string asString;
        int asInt;
        float asFloat;
        bool asBool;
    };
    // Fractions are cut towards zero, so -0.5 gives int 0, yet its bool is still true. 2147483647
    // must not pass through a float on its way to int, as it would round to 2147483648.
    const Case cases[] = {
        {eng::Value(), "", 0, 0, false},
        {eng::Value("12"), "12", 12, 12, true},
        {eng::Value("2147483647"), "2147483647", 2147483647, 2147483647.0f, true},
        {eng::Value("-2.75"), "-2.75", -2, -2.75f, true},
        {eng::Value("TRUE"), "TRUE", 1, 1, true},
        {eng::Value("abc"), "abc", 0, 0, false},
        {eng::Value(32.5f), "32.5", 32, 32.5f, true},
        {eng::Value(-0.5f), "-0.5", 0, -0.5f, true},
        {eng::Value(7), "7", 7, 7, true},
        {eng::Value(false), "false", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asString(), c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_FLOAT_EQ(c.value.asFloat(), c.asFloat);
        EXPECT_EQ(c.value.asBool(), c.asBool);
    }
}

}  // namespace
