#pragma once
#include <vector>

/// One prop kind: item id, coin price and owned count; as a backpack slot record it also
/// carries whether the slot is free. Plain value record, copied freely.
class ShopInfo final {
public:
    /// Item id of a backpack slot that holds nothing.
    static constexpr int kEmptySlot = -10;
    /// Number of records in the shop list.
    static constexpr int kShopSize = 10;

    ShopInfo() = default;
    /// A shop-list or owned-prop record.
    ShopInfo(int sid, int money, int number) : sid(sid), money(money), number(number) {}
    /// A backpack slot record.
    ShopInfo(int sid, bool canZb, bool isSelect, int pos) : sid(sid), can_zb(canZb), is_select(isSelect), pos(pos) {}

    /// The ten shop items in list order, all with count 0.
    static std::vector<ShopInfo> createShopList();

    int getSID() const { return sid; }
    void setSID(int value) { sid = value; }
    /// Price in coins; 0 for the offer items.
    int getMoney() const { return money; }
    int getNumber() const { return number; }
    void setNumber(int value) { number = value; }
    /// Backpack slots: true while the slot is free.
    bool getCan_zb() const { return can_zb; }
    void setCan_zb(bool value) { can_zb = value; }
    /// Backpack slots: the slot's index once it has been emptied by unequipping, -1 before.
    int getPos() const { return pos; }
    void setPos(int value) { pos = value; }

private:
    int sid = 0;
    int money = 0;
    int number = 0;
    bool can_zb = false;
    bool is_select = false;  // kept for the slot constructor; nothing reads it
    int pos = 0;
};
