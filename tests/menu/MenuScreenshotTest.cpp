// Draws the menu screens offscreen in each language. With RUNNER_SCREENSHOT_DIR set, each
// picture is also written there as PNG to be looked at.
#include <cstdlib>
#include <string>

#include "app/Language.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "tests/menu/MenuFixture.h"
#include "ui/menu/BigGilfLayer.h"
#include "ui/menu/PetSelectLayer.h"
#include "ui/menu/ShopMoneyLayer.h"

namespace {

class MenuScreenshotTest : public MenuFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Frames are cached by name: another language's must not stand in for this one's.
    void SetUp() override {
        Language::apply(GetParam());
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        MenuFixture::SetUp();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        eng::FileUtils::getInstance().setOverlays({});
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    }

    /// Draws the running scene; saves it when a folder was given.
    void shoot(const std::string& name) {
        canvas.renderRunningScene();
        if (const char* dir = std::getenv("RUNNER_SCREENSHOT_DIR")) {
            EXPECT_TRUE(canvas.savePng(std::string(dir) + "/" + GetParam() + "_" + name + ".png"));
        }
    }

    eng::OffscreenCanvas canvas;
};

TEST_P(MenuScreenshotTest, OpenScreensCoverTheMenu) {
    ASSERT_TRUE(canvas.isValid());
    saveKeys({{"goldenNumber", 4321}, {"roleLevel", 7}, {"propNumber_4", 2}, {"propNumber_9", 3}});
    openMenu(/*giftBagDue=*/true);
    driver.runFrames(40);
    shoot("gift_bag");
    tapNode(findTag(menu->getGiftBag(), BigGilfLayer::kCloseTag));
    driver.runFrames(30);
    const eng::Vec2 start = centreOf(button(MainScene::kStartTag));
    shoot("main_menu");
    const eng::Color4B startPixel = canvas.pixelAt(start);

    scrollItemsTo(9);
    shoot("main_menu_items_scrolled");

    tapNode(button(MainScene::kPetTag));
    driver.runFrames(30);
    shoot("pet_screen");
    const eng::Color4B petPixel = canvas.pixelAt(start);
    for (int i = 0; i < 4; ++i) drag(centreOf(menu->getPetScreen()->getTableView()), eng::Vec2(-600, 0));
    shoot("pet_screen_scrolled");
    tapNode(findTag(menu->getPetScreen(), PetSelectLayer::kCloseTag));

    tapNode(button(MainScene::kCoinPlusTag));
    driver.runFrames(30);
    shoot("coin_shop");
    const eng::Color4B shopPixel = canvas.pixelAt(start);

    // The child screens are opaque: the start button no longer shows through.
    EXPECT_FALSE(petPixel == startPixel);
    EXPECT_FALSE(shopPixel == startPixel);
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuScreenshotTest, ::testing::Values("zh", "en"));

}  // namespace
