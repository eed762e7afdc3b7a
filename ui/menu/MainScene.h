#pragma once
#include <string>
#include <vector>
#include <sys/types.h>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "ui/menu/MenuTouchGuard.h"

class BasePet;
class BigGilfLayer;
class OptionsLayer;
class PetSelectLayer;
class ShopMoneyLayer;
namespace eng {
class Armature;
}

/// The screen between runs: coin balance and role level, the role upgrade, the ten-row item
/// table, the three backpack slots, the hero and its companion, the gift bag, coin shop and
/// pet screen (built once, hidden) and the start button.
class MainScene final : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    // Tags of the menu layer's tree.
    /// The pictures its build reads: its own and those of its hidden screens (decoded ahead of
    /// it by the screen before it).
    static std::vector<std::string> pictures();

    static constexpr int kButtonMenuTag = 200;
    static constexpr int kBackgroundTag = 201;
    static constexpr int kTableTag = 203;
    static constexpr int kCoinBoxTag = 207;
    static constexpr int kCoinLabelTag = 208;
    static constexpr int kLevelBoxTag = 209;
    static constexpr int kLevelLabelTag = 210;
    static constexpr int kCoinPlusTag = 221;
    static constexpr int kUpgradeTag = 102;
    static constexpr int kStartTag = 103;
    static constexpr int kFirstSlotIconTag = 104;  // + slot index, child of its slot button
    static constexpr int kGiftTag = 107;
    static constexpr int kPetTag = 108;
    static constexpr int kOptionsTag = 109;
    static constexpr int kFullLevelNoteTag = 232;
    static constexpr int kFirstSlotTag = 304;  // + slot index
    static constexpr int kSlotToIconTag = kFirstSlotTag - kFirstSlotIconTag;
    // Tags of one item row (cell → 201 → 202 → 205 → 206 leads to the count label).
    static constexpr int kItemFrameTag = 201;
    static constexpr int kItemIconTag = 202;
    static constexpr int kRowMenuTag = 204;
    static constexpr int kBadgeTag = 205;
    static constexpr int kCountLabelTag = 206;
    static constexpr int kFirstBuyTag = 400;  // + row position
    // Child screens' z-orders.
    static constexpr int kGiftBagZ = 100;
    static constexpr int kCoinShopZ = 200;
    static constexpr int kPetScreenZ = 300;
    static constexpr int kOptionsZ = 400;

    static constexpr int kRowCount = 10;
    static constexpr int kFullRoleLevel = 80;

    /// A new scene holding a new main menu; autoreleased.
    static eng::Scene* createScene();
    /// A new main menu with its whole tree built; autoreleased, nullptr on failure.
    static MainScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Item table callbacks.
    ssize_t numberOfCellsInTableView(eng::TableView* table) override;
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, ssize_t idx) override;
    /// Equips the touched row's item.
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

    // Buttons; each does nothing while `flag` is false.
    void callBackGoldenBuy(eng::Ref* sender);
    void shengji(eng::Ref* sender);
    void callBackStartGame(eng::Ref* sender);
    void unZhuangBei(eng::Ref* sender);
    void callBackBigGilf(eng::Ref* sender);
    void callBackPet(eng::Ref* sender);
    /// Opens the options screen.
    void callBackOptions(eng::Ref* sender);
    void callBackProp_buy(eng::Ref* sender);

    /// Coin and level labels show the current values, then the profile is saved.
    void feflushGoldenNumber();
    /// Saves the profile (every key) and flushes the store.
    void notificaiton_saveUseData_Main();
    /// Refreshes every displayed row's count, then fills free backpack slots.
    void notification_reloadData();
    /// Rebuilds the pet figure for the selected pet.
    void notificaiton_flushPet();
    /// The menu takes touches again (a child screen closed).
    void notification_startTouch();
    /// The menu stops taking touches (a child screen opened).
    void notification_closeTouch();
    /// Refreshes the count label and badge of row `position`, if it is displayed.
    void reFlushPropNumbers(int position);
    /// Equips the item of row `position` when it is equippable and owned.
    void beibao(int position);
    /// Puts every equippable item with a count into the free slots, in shop-list order.
    void beibao_init();
    /// Puts item `itemId` into the first free slot, if equippable and not equipped yet.
    void beibao_reflush(int itemId);
    /// Raises the role to full level, refreshes the labels and saves.
    void notification_RoleUpgradeFull();
    /// Pulses the coin "+" button five times: not enough coins.
    void addJinBin_Note();
    /// Hides the full-level note.
    void action_Note_FadeOut(float dt);
    /// Opens the gift bag by itself, once per process.
    void bounceOutBigGilf(float dt);

    bool isTouchOpen() const { return flag; }
    eng::TableView* getTableView() const { return itemTable; }
    BigGilfLayer* getGiftBag() const { return giftBag; }
    ShopMoneyLayer* getCoinShop() const { return coinShop; }
    PetSelectLayer* getPetScreen() const { return petScreen; }
    /// The options screen, once the options button has opened it (nullptr before).
    OptionsLayer* getOptions() const { return options; }
    BasePet* getPetFigure() const { return petFigure; }

private:
    void buildBackground();
    void buildChildScreens();
    void buildFigures(eng::Node* background);
    void buildBoxes(eng::Node* background, eng::Node* buttonMenu);
    void buildBackpack(eng::Node* buttonMenu);
    void buildGiftAndPetButtons(eng::Node* buttonMenu);
    void buildRow(eng::TableViewCell* cell, int position);
    void registerListeners();
    /// Steps 3–4 of equipping: the first free slot takes `itemId` unless a slot holds it already.
    void equip(int itemId);
    /// Shows the row's count (and its badge when above 0) from the shop list.
    void showRowCount(eng::TableViewCell* cell, int position);
    /// Owned-prop record of `itemId`: its count rises by one, or a record with count 1 is added.
    void addOwnedProp(int position);
    void setLabels();

    eng::TableView* itemTable = nullptr;     // child of the background
    BigGilfLayer* giftBag = nullptr;         // children of this layer
    ShopMoneyLayer* coinShop = nullptr;
    PetSelectLayer* petScreen = nullptr;
    OptionsLayer* options = nullptr;
    eng::Armature* heroFigure = nullptr;     // children of the background
    BasePet* petFigure = nullptr;
    bool flag = false;                       // true while the menu accepts touches
    MenuTouchGuard touchListener;
    eng::EventListenerKeyboard* keyListener = nullptr;  // held by the dispatcher while this node lives
};
