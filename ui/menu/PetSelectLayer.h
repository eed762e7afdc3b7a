#pragma once
#include <sys/types.h>

#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "ui/menu/MenuTouchGuard.h"

class ShopMoneyLayer;

/// The pet screen: fourteen pet cards in a horizontal table, the coin balance with its own
/// coin shop, choosing the companion among the owned pets, getting a pet and raising it to
/// full level. The main menu builds it hidden and opens it with `open`.
class PetSelectLayer final : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    // Screen tags.
    static constexpr int kBackgroundTag = 100;
    static constexpr int kCloseTag = 103;
    static constexpr int kCoinBoxTag = 113;
    static constexpr int kCoinIconTag = 114;
    static constexpr int kPlusMenuTag = 115;
    static constexpr int kPlusTag = 116;
    static constexpr int kCoinLabelTag = 119;
    // Card tags (children of a cell, or of the card picture for the bar and labels).
    static constexpr int kRowMenuTag = 101;
    static constexpr int kUpgradeMenuTag = 102;
    static constexpr int kFrameTag = 104;
    static constexpr int kCoverTag = 105;
    static constexpr int kBarTag = 106;
    static constexpr int kLevelLabelTag = 107;
    static constexpr int kUpgradeNodeTag = 118;
    static constexpr int kCardTag = 120;
    static constexpr int kSkillLabelTag = 121;
    static constexpr int kSkillBoxTag = 122;
    static constexpr int kGetTag = 1001;
    // Levels in use: 0 not owned, 1 owned, 10 full.
    static constexpr int kFullLevel = 10;
    static constexpr int kFullLevelStep = 9;

    /// The most recently initialised pet screen; nullptr once it is destroyed.
    static PetSelectLayer* MyThis;

    /// A new, visible pet screen with touches on; autoreleased, nullptr on failure.
    static PetSelectLayer* create();
    bool init() override;
    ~PetSelectLayer() override;
    void onEnter() override;
    void onExit() override;

    /// Shows the screen and turns its layer and table touches on.
    void open();
    /// Layer and table touches on or off.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchGuard.isEnabled(); }

    // Table callbacks.
    ssize_t numberOfCellsInTableView(eng::TableView* table) override;
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, ssize_t idx) override;
    /// Chooses the touched card's pet as the companion (owned pets only).
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

    /// The close button.
    void PetSelect_menu(eng::Ref* sender);
    /// The "+" button: opens the screen's own coin shop.
    void PetSelect_buyJinbi(eng::Ref* sender);
    /// The get and upgrade buttons of the cards, told apart by tag.
    void PetSelect_tableView_Menu(eng::Ref* sender);
    /// Grants pet `index` (list position) at level 1 and updates its card.
    void notification_getPet(int index, eng::TableViewCell* cell);
    /// Raises the pet of the upgrade button `tag` (list position + 1) to full level.
    void upgrade(int tag, eng::Ref* button);
    /// Raises pet `index` to full level and updates its card.
    void notification_PetUpGrade(int index, eng::TableViewCell* cell);
    /// The coin label shows the coin balance.
    void reFreshGoldenNumber();
    /// Layer and table touches on, `flag` true.
    void notification_StartTouch();

    eng::TableView* getTableView() const { return petTable; }
    ShopMoneyLayer* getShop() const { return shop; }

    bool flag = false;  // true while the cards and buttons accept touches

private:
    /// Writes the profile: what the screen grants or chooses is kept even if the game is closed
    /// or killed before the menu saves again.
    static void saveAtOnce();
    /// Builds the card of pet `index` into an empty cell.
    void buildCard(eng::TableViewCell* cell, int index);
    /// Refreshes the level, bar and skill text of a displayed card.
    void showCardLevel(eng::TableViewCell* cell, int index);

    eng::TableView* petTable = nullptr;  // child of the background
    ShopMoneyLayer* shop = nullptr;      // child
    MenuTouchGuard touchGuard;
    float coinRoom = 0;                  // how wide the coin balance may stand in its box
};
