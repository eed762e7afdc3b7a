#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/GameAssets.h"
#include "engine/storage/SettingsStore.h"
#include "platform/headless/HeadlessDriver.h"
#include "profile/ProfileStore.h"
#include "profile/User.h"
#include "tests/engine/StorageTestSupport.h"
#include "ui/menu/MainScene.h"

/// A real main menu over the game's assets and a profile of its own (a fresh store in a
/// temporary folder), stepped headlessly at 1/60 s and touched at design positions.
class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        ASSERT_TRUE(testsupport::useGameAssets(std::string(RUNNER_SOURCE_DIR) + "/assets", ""));
        eng::SettingsStore::getInstance().open(dataDir.file("settings.xml"));
    }

    void TearDown() override {
        recorder_.stop();
        eng::Director::reset();
    }

    /// Writes integer keys into the store, as an earlier session would have saved them.
    static void saveKeys(const std::vector<std::pair<std::string, int>>& keys) {
        auto& store = eng::SettingsStore::getInstance();
        for (const auto& [key, value] : keys) store.setIntegerForKey(key, value);
        store.setBoolForKey(ProfileStore::kIsGetLb, true);
        store.flush();
    }

    /// Loads the profile as the loading screen does and shows a new main menu.
    void openMenu(bool giftBagDue = false) {
        GameGlobal::getInstance()->loadProfile();
        GameGlobal::getInstance()->giftBagOnLaunch = giftBagDue;
        eng::Scene* scene = MainScene::createScene();
        ASSERT_NE(scene, nullptr);
        menu = static_cast<MainScene*>(scene->getChildren().front());
        eng::Director::getInstance().runWithScene(scene);
        driver.runFrames(1);
    }

    /// Design position of a node's centre (its anchor point).
    static eng::Vec2 centreOf(const eng::Node* node) {
        return node->convertToWorldSpace(eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }

    /// The first node tagged `tag` below `root`, depth first; nullptr when there is none.
    static eng::Node* findTag(eng::Node* root, int tag) {
        for (eng::Node* child : root->getChildren()) {
            if (child->getTag() == tag) return child;
            if (eng::Node* found = findTag(child, tag)) return found;
        }
        return nullptr;
    }

    void tapNode(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        driver.tap(centreOf(node));
        driver.runFrames(1);
    }

    /// A touch dragged from `from` by `delta` in small steps, then released.
    void drag(eng::Vec2 from, eng::Vec2 delta) {
        constexpr int kSteps = 10;
        driver.touchBegin(1, from);
        for (int i = 1; i <= kSteps; ++i) {
            driver.touchMove(1, from + delta * (static_cast<float>(i) / kSteps));
            driver.runFrames(1);
        }
        driver.touchEnd(1, from + delta);
        driver.runFrames(1);
    }

    eng::Node* buttonMenu() const { return menu->getChildByTag(MainScene::kButtonMenuTag); }
    eng::Node* button(int tag) const { return buttonMenu()->getChildByTag(tag); }
    eng::Node* background() const { return menu->getChildByTag(MainScene::kBackgroundTag); }

    std::string labelText(eng::Node* node) const {
        return node ? static_cast<eng::LabelAtlas*>(node)->getString() : std::string("<missing>");
    }
    std::string coinLabel() const {
        return labelText(background()->getChildByTag(MainScene::kCoinBoxTag)->getChildByTag(MainScene::kCoinLabelTag));
    }
    std::string levelLabel() const {
        return labelText(background()->getChildByTag(MainScene::kLevelBoxTag)->getChildByTag(MainScene::kLevelLabelTag));
    }

    /// The count badge of item row p, or nullptr when the row is not displayed.
    eng::Node* badge(int p) const {
        eng::TableViewCell* cell = menu->getTableView()->cellAtIndex(p);
        if (!cell) return nullptr;
        return cell->getChildByTag(MainScene::kItemFrameTag)
            ->getChildByTag(MainScene::kItemIconTag)
            ->getChildByTag(MainScene::kBadgeTag);
    }

    /// The slot icon of backpack slot j.
    eng::Node* slotIcon(int j) const {
        return button(MainScene::kFirstSlotTag + j)->getChildByTag(MainScene::kFirstSlotIconTag + j);
    }

    /// Item ids held by the three backpack slots.
    static std::vector<int> slotIds() {
        std::vector<int> ids;
        for (const ShopInfo& slot : GameGlobal::getInstance()->user->beibaoList) ids.push_back(slot.getSID());
        return ids;
    }

    /// Count of `id` in the owned-prop list, -1 when it has no record.
    static int ownedCount(int id) {
        for (const ShopInfo& p : GameGlobal::getInstance()->user->propList)
            if (p.getSID() == id) return p.getNumber();
        return -1;
    }

    static int shopCount(int p) { return GameGlobal::getInstance()->shopList[static_cast<size_t>(p)].getNumber(); }
    static User& user() { return *GameGlobal::getInstance()->user; }
    static int savedInt(const std::string& key) { return eng::SettingsStore::getInstance().getIntegerForKey(key); }

    /// Scrolls the item table until row `p` is displayed, by dragging it with a touch.
    void scrollItemsTo(int p) {
        eng::TableView* table = menu->getTableView();
        for (int tries = 0; tries < 5 && !table->cellAtIndex(p); ++tries) {
            drag(centreOf(table), eng::Vec2(0, p > 4 ? 150.0f : -150.0f));
        }
        ASSERT_NE(table->cellAtIndex(p), nullptr) << "row " << p << " not displayed";
    }

    /// The buy button of displayed row p.
    eng::Node* buyButton(int p) const {
        return menu->getTableView()->cellAtIndex(p)->getChildByTag(MainScene::kRowMenuTag)->getChildByTag(
            MainScene::kFirstBuyTag + p);
    }

    /// Taps row p away from its buy button (the row-touched path).
    void tapRow(int p) {
        eng::TableViewCell* cell = menu->getTableView()->cellAtIndex(p);
        ASSERT_NE(cell, nullptr);
        driver.tap(cell->convertToWorldSpace(eng::Vec2(120, 37)));
        driver.runFrames(1);
    }

    /// Records every post of the given names into `posted`.
    void recordEvents(const std::vector<std::string>& names) { recorder_.listen(names); }

    testsupport::TempDir dataDir;
    eng::HeadlessDriver driver;
    MainScene* menu = nullptr;
    EventRecorder recorder_;
    std::vector<std::string>& posted = recorder_.posted;
};
