#pragma once
#include "engine/scene/Scene.h"
#include "ui/menu/MenuTouchGuard.h"

namespace eng {
class Ref;
}

/// The coin shop: a modal panel with four coin packs and a close button. Its owner (the main
/// menu or the pet screen) builds it hidden and opens it with `open`.
class ShopMoneyLayer final : public eng::Layer {
public:
    static constexpr int kBackgroundTag = 12345;  // background and backdrop share it
    static constexpr int kPanelTag = 12346;
    static constexpr int kMenuTag = 0;
    static constexpr int kCloseTag = 1;
    static constexpr int kFirstPackTag = 4;
    static constexpr int kPackCount = 4;

    /// Coins each pack adds, by pack index.
    static constexpr int kPackCoins[kPackCount] = {2500, 5200, 8000, 11000};

    /// The most recently initialised coin shop; nullptr once it is destroyed.
    static ShopMoneyLayer* Mythis;

    /// A new, visible coin shop with touches on; autoreleased, nullptr on failure.
    static ShopMoneyLayer* create();
    bool init() override;
    ~ShopMoneyLayer() override;
    void onEnter() override;

    /// Shows the shop and turns its touches on.
    void open();
    /// Handler of all five buttons, told apart by tag; acts only while shown and `flag` is set.
    void menn(eng::Ref* sender);
    /// Layer touches off.
    void closeTouch();
    /// Layer touches on or off.
    void setTouchEnabled(bool on) { touchGuard.setEnabled(on); }
    bool isTouchEnabled() const { return touchGuard.isEnabled(); }

    bool flag = false;  // set on entering the stage; the buttons act only while it is true

private:
    /// Draws one pack's amount from the digit strip onto the panel.
    void addPackAmount(eng::Node* panel, int pack);

    MenuTouchGuard touchGuard;
};
