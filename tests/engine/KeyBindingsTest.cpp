/*
 * Checks how key names map to the game's actions, for the keyboard and for controllers. The tests
 * bind names through one shared instance and read the result back both ways, from name to key and
 * from key to name. Saved text must restore the same bindings after a reset, and a capture hands
 * the next delivered name to a callback once.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/events/KeyBindings.h"

namespace {
using eng::KeyBindings;
using eng::KeyCode;

class KeyBindingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The instance outlives each test, so bindings left here would leak into the next one.
        bindings.reset();
        // A pending callback may refer to a test's local variables, which are gone by the next
        // delivery.
        bindings.cancelCapture();
    }
    KeyBindings& bindings = KeyBindings::getInstance();
};

TEST_F(KeyBindingsTest, ABoundNameReplacesTheDefaultAndTakingAnotherKeysNameSwapsThem) {
    EXPECT_EQ(bindings.keyFor("Space"), KeyCode::Space);
    EXPECT_EQ(bindings.keyFor("Up"), KeyCode::None);  // not rebindable: the platform's table decides

    ASSERT_TRUE(bindings.bind(KeyCode::Space, "W"));
    EXPECT_EQ(bindings.keyFor("W"), KeyCode::Space);
    // Other, unlike None, keeps the platform's table from deciding, so the freed name does not
    // fall back to its default.
    EXPECT_EQ(bindings.keyFor("Space"), KeyCode::Other);  // the old key no longer jumps

    ASSERT_TRUE(bindings.bind(KeyCode::F, "W"));  // the jump's key taken for flying...
    EXPECT_EQ(bindings.keyFor("W"), KeyCode::F);
    EXPECT_EQ(bindings.nameFor(KeyCode::Space), "F");  // ...the jump gets the fly key's name
    EXPECT_EQ(bindings.keyFor("F"), KeyCode::Space);

    for (const auto& refused : {std::pair{KeyCode::Up, "W"}, {KeyCode::Space, ""}, {KeyCode::Space, ";"}}) {
        EXPECT_FALSE(bindings.bind(refused.first, refused.second)) << refused.second;
    }
    EXPECT_EQ(bindings.nameFor(KeyCode::Space), "F");

    bindings.reset();
    for (const auto& d : KeyBindings::defaults()) {
        // The device matters: "a" looked up as a keyboard name gives None, not PadSouth.
        EXPECT_EQ(bindings.keyFor(d.name, KeyBindings::deviceOf(d.key)), d.key) << d.name;
    }
}

TEST_F(KeyBindingsTest, AControllersButtonsAreBoundApartFromTheKeyboard) {
    using Device = KeyBindings::Device;
    EXPECT_EQ(bindings.keyFor("a", Device::Controller), KeyCode::PadSouth);
    EXPECT_EQ(bindings.keyFor("a"), KeyCode::None);  // a key of that name is no button
    EXPECT_EQ(bindings.keyFor("start", Device::Controller), KeyCode::None);  // the pause stays Start's

    ASSERT_TRUE(bindings.bind(KeyCode::PadSouth, "x"));  // the jump on the skill's button: they swap
    EXPECT_EQ(bindings.keyFor("x", Device::Controller), KeyCode::PadSouth);
    EXPECT_EQ(bindings.keyFor("a", Device::Controller), KeyCode::PadWest);
    // Space now holds "dpup" too, yet PadUp keeps it, since names clash only within one device.
    ASSERT_TRUE(bindings.bind(KeyCode::Space, "dpup"));  // a keyboard name swaps with no button
    EXPECT_EQ(bindings.nameFor(KeyCode::PadUp), "dpup");
    EXPECT_EQ(bindings.keyFor("dpup", Device::Controller), KeyCode::PadUp);

    const std::string saved = bindings.save();
    bindings.reset();
    bindings.load(saved);
    EXPECT_EQ(bindings.nameFor(KeyCode::PadSouth), "x");
    EXPECT_EQ(bindings.nameFor(KeyCode::PadWest), "a");
}

TEST_F(KeyBindingsTest, WhatIsSavedIsReadBackAndABrokenValueGivesTheDefaults) {
    bindings.bind(KeyCode::Space, "W");
    // "=" also divides number from name in the saved text, so it must survive the round trip.
    bindings.bind(KeyCode::P, "=");
    const std::string saved = bindings.save();
    bindings.reset();
    bindings.load(saved);
    EXPECT_EQ(bindings.nameFor(KeyCode::Space), "W");
    EXPECT_EQ(bindings.nameFor(KeyCode::P), "=");
    EXPECT_EQ(bindings.nameFor(KeyCode::F), "F");

    for (const char* broken : {"", "x=W", "3", "=W", "3=", "99999=W;;", "17=W"}) {
        // The first pass starts with W and "=" still bound, so load must restore the defaults, not
        // merely ignore bad text.
        bindings.load(broken);
        for (const auto& d : KeyBindings::defaults()) EXPECT_EQ(bindings.nameFor(d.key), d.name) << broken;
    }
    EXPECT_EQ(KeyBindings().save(), "");  // defaults save as nothing
}

TEST_F(KeyBindingsTest, ACaptureTakesOneKeyName) {
    std::string got;
    bindings.capture([&](const std::string& name) { got = name; });
    EXPECT_TRUE(bindings.isCapturing());
    bindings.deliverCaptured("Q");
    EXPECT_EQ(got, "Q");
    EXPECT_FALSE(bindings.isCapturing());
    bindings.deliverCaptured("R");  // nobody waits: nothing happens
    EXPECT_EQ(got, "Q");
}

}  // namespace
