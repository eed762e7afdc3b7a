/*
 * Drives a menu with simulated touches and checks which item reacts, what it shows, and whether
 * the touch passes on to what lies beneath. The fixture builds the stage and records two outcomes:
 * the senders handed to the item's callback, and the touches that reached the listener below.
 * Since that listener takes whatever it is offered, its count tells whether the menu claimed a
 * touch even when nothing was activated. Some tests replace the item's callback or add further
 * items, and then record hits in a vector of their own.
 */
#include "engine/ui/Menu.h"

#include "tests/ui/UiTestSupport.h"

namespace {

using eng::Color4B;
using eng::Vec2;

// One 100 × 50 item centred on (200, 200) in a menu at (0, 0), over a layer that catches
// every touch the menu does not claim.
class MenuTest : public uitest::UiStageTest {
protected:
    // The base set-up must come first, as it provides the scene and driver used here.
    void SetUp() override {
        UiStageTest::SetUp();
        eng::Node* below = addNode(0);
        auto* listener = eng::EventListenerTouchOneByOne::create();
        // Returning true claims the touch; the counter goes up once per touch that the menu let
        // through.
        listener->onTouchBegan = [this](eng::Touch*, eng::Event*) { ++belowTouches; return true; };
        eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, below);

        normal = uitest::solidSprite(100, 50, Color4B{0, 0, 255, 255});
        pressed = uitest::solidSprite(100, 50, Color4B{255, 0, 0, 255});
        item = eng::MenuItemSprite::create(normal, pressed, [this](eng::Ref* sender) { senders.push_back(sender); });
        item->setPosition(Vec2(200, 200));
        menu = eng::Menu::createWithItem(item);
        scene->addChild(menu, 1);
        driver.runFrames(1);
    }

    // A full tap. No frame is run between down and up; tests that look at a held touch call the
    // driver themselves.
    void press(Vec2 down, Vec2 up) {
        driver.touchBegin(1, down);
        driver.touchEnd(1, up);
        driver.runFrames(1);
    }

public:  // the case table's set-up functions reach these
    eng::Sprite* normal = nullptr;
    eng::Sprite* pressed = nullptr;
    eng::MenuItemSprite* item = nullptr;
    eng::Menu* menu = nullptr;
    // Kept only to be counted and compared with item, so no reference is taken.
    std::vector<eng::Ref*> senders;
    int belowTouches = 0;
};

// Activating and claiming are separate results: a touch that starts on the item and is released
// elsewhere activates nothing, yet must not fall through to the layer below.
TEST_F(MenuTest, ActivationRules) {
    struct Case {
        const char* name;
        std::function<void(MenuTest&)> setup;
        Vec2 down, up;
        bool activates, claimed;
    };
    // The item spans 150 to 250 across and 175 to 225 up, so (240, 220) is inside and (260, 200)
    // is 10 past its right edge.
    const Case cases[] = {
        {"released inside", nullptr, {200, 200}, {240, 220}, true, true},
        {"released outside", nullptr, {200, 200}, {300, 200}, false, true},
        {"pressed beside the item", nullptr, {260, 200}, {200, 200}, false, false},
        {"item disabled", [](MenuTest& t) { t.item->setEnabled(false); }, {200, 200}, {200, 200}, false, false},
        {"item hidden", [](MenuTest& t) { t.item->setVisible(false); }, {200, 200}, {200, 200}, false, false},
        {"menu hidden", [](MenuTest& t) { t.menu->setVisible(false); }, {200, 200}, {200, 200}, false, false},
        {"menu disabled", [](MenuTest& t) { t.menu->setEnabled(false); }, {200, 200}, {200, 200}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one menu, so what an earlier row switched off is restored before the next
        // set-up runs.
        item->setEnabled(true);
        item->setVisible(true);
        menu->setVisible(true);
        menu->setEnabled(true);
        senders.clear();
        belowTouches = 0;
        if (c.setup) c.setup(*this);
        press(c.down, c.up);
        EXPECT_EQ(senders.size(), c.activates ? 1u : 0u);
        if (!senders.empty()) {
            EXPECT_EQ(senders[0], item);
        }
        EXPECT_EQ(belowTouches, c.claimed ? 0 : 1);
    }
}

// Frames are run after each step so that the image shown can be checked while the finger is still
// down.
TEST_F(MenuTest, ShowsTheSelectedImageOnlyWhileTheTouchIsOverIt) {
    driver.touchBegin(1, Vec2(200, 200));
    driver.runFrames(1);
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());

    driver.touchMove(1, Vec2(400, 400));
    driver.runFrames(1);
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_TRUE(normal->isVisible());

    driver.touchMove(1, Vec2(210, 190));  // back over it: released here, it activates
    driver.touchEnd(1, Vec2(210, 190));
    driver.runFrames(1);
    EXPECT_EQ(senders.size(), 1u);
    EXPECT_TRUE(normal->isVisible());
}

TEST_F(MenuTest, TheItemDrawnOnTopWins) {
    std::vector<int> hits;
    // Spans 170 to 270, overlapping the fixture's item from 170 to 250. Its z-order of 5 puts it
    // on top; 17 is merely a tag to find it by.
    auto* top = eng::MenuItemSprite::create(uitest::solidSprite(100, 50, Color4B{}), nullptr,
                                            [&](eng::Ref*) { hits.push_back(2); });
    top->setPosition(Vec2(220, 200));
    menu->addChild(top, 5, 17);
    item->setCallback([&](eng::Ref*) { hits.push_back(1); });
    press(Vec2(200, 200), Vec2(200, 200));  // both cover it
    press(Vec2(160, 200), Vec2(160, 200));  // only the first
    EXPECT_EQ(hits, (std::vector<int>{2, 1}));
    EXPECT_EQ(menu->getChildByTag(17), top);
}

// Items drawn smaller than a fingertip (a tenth of the 480-unit window's height: 48) reach
// that far around their middle; a touch on an item's own picture still goes to that item.
TEST_F(MenuTest, SmallItemsReachAFingertip) {
    std::vector<int> hits;
    // The callback copies id, since the parameter is gone by the time a touch arrives, but refers
    // to hits, which outlives the presses.
    const auto small = [&](int id, Vec2 at) {
        auto* it = eng::MenuItemSprite::create(uitest::solidSprite(20, 20, Color4B{}), nullptr,
                                               [&hits, id](eng::Ref*) { hits.push_back(id); });
        it->setPosition(at);
        menu->addChild(it);
    };
    item->setCallback([&](eng::Ref*) { hits.push_back(1); });
    small(2, Vec2(400, 200));  // spans 390..410; its reach 376..424 and 176..224
    small(3, Vec2(440, 200));  // spans 430..450, 20 right of the first
    small(4, Vec2(262, 200));  // spans 252..272, just right of the 100 × 50 item's edge at 250
    struct Case { Vec2 at; int hit; };  // 0: nothing
    // The reach is a square: (413, 222) is about 25.6 from the middle, yet 13 and 22 are each
    // within 24. At (418, 200) item 2 is 18 away and item 3 is 22, so item 2 wins; at 422 it is
    // the other way round. At 248 the touch is within item 4's reach but on the big item's
    // picture, which goes first.
    const Case cases[] = {
        {{400, 200}, 2}, {{413, 200}, 2}, {{400, 222}, 2}, {{400, 230}, 0}, {{383, 200}, 2}, {{370, 200}, 0},
        {{418, 200}, 2}, {{422, 200}, 3},  // between the two: the nearer reach
        {{413, 222}, 2}, {{248, 200}, 1}, {{251, 200}, 4},
        {{200, 228}, 0},  // the big item is no smaller than a fingertip: no reach
    };
    for (const Case& c : cases) {
        hits.clear();
        belowTouches = 0;
        press(c.at, c.at);
        EXPECT_EQ(hits, c.hit ? std::vector<int>{c.hit} : std::vector<int>{}) << c.at.x << "," << c.at.y;
        EXPECT_EQ(belowTouches, c.hit ? 0 : 1) << c.at.x << "," << c.at.y;
    }
}

// The menu is taken out of the scene while it is still handling the touch. The second press must
// then find no menu and reach the layer below.
TEST_F(MenuTest, ACallbackMayRemoveTheMenu) {
    eng::RefPtr<eng::Menu> keep(menu);  // so the test can look at it afterwards
    item->setCallback([this](eng::Ref*) { menu->removeFromParent(); });
    press(Vec2(200, 200), Vec2(200, 200));
    EXPECT_EQ(menu->getParent(), nullptr);
    press(Vec2(200, 200), Vec2(200, 200));
    // Exactly one: the first press was claimed by the menu, the second was not.
    EXPECT_EQ(belowTouches, 1);
}

TEST_F(MenuTest, AnItemRemovedWhilePressedIsNotActivated) {
    driver.touchBegin(1, Vec2(200, 200));
    driver.runFrames(1);
    item->removeFromParent();
    // Removal may have freed the item, so the fixture's pointer is cleared. The menu must likewise
    // not activate it when the finger moves and lifts.
    item = nullptr;
    driver.touchMove(1, Vec2(205, 200));
    driver.touchEnd(1, Vec2(205, 200));
    driver.runFrames(1);
    EXPECT_TRUE(senders.empty());
}

TEST_F(MenuTest, OpacityCascadesToTheImages) {
    menu->setOpacity(128);
    item->setOpacity(128);
    // The two opacities multiply: 128 × 128 / 255 is about 64, with 1 allowed for rounding.
    EXPECT_NEAR(normal->getDisplayedOpacity(), 64, 1);
}

TEST_F(MenuTest, ImageItemsComeFromFramesOrFiles) {
    eng::SpriteFrameCache::getInstance().addSpriteFrame(
        eng::SpriteFrame::create(uitest::paintTexture(10, 10, [](int, int) { return Color4B{}; }), eng::Rect(0, 0, 10, 10)),
        "frame.png");
    // The first name is a frame registered above and the second a file; create() accepts either.
    eng::MenuItemImage* fromFrame = eng::MenuItemImage::create("frame.png", "dot.png", nullptr);
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_EQ(fromFrame->getContentSize(), eng::Size(10, 10));
    EXPECT_NE(fromFrame->getSelectedImage(), nullptr);
    fromFrame->setNormalImage("dot.png");
    // The item takes the size of its new normal image, going from 10 × 10 to 8 × 8, so its touch
    // area changes with the picture.
    EXPECT_EQ(fromFrame->getContentSize(), eng::Size(8, 8));
    EXPECT_EQ(eng::MenuItemImage::createWithSpriteFrameName("dot.png", "dot.png", nullptr), nullptr)
        << "a file is not a frame";
    // When the normal image cannot be found no item is made, so callers have to check for null.
    EXPECT_EQ(eng::MenuItemImage::create("nowhere.png", "dot.png", nullptr), nullptr);
}

}  // namespace
