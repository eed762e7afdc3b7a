#include "profile/ShopInfo.h"

namespace {
struct ShopRow {
    int sid;
    int money;  // coins; 0 = offer item
};
// Order is the save-key position and the main menu's row order.
constexpr ShopRow kShopRows[ShopInfo::kShopSize] = {
    {9, 0}, {3, 0}, {4, 0}, {1, 0}, {6, 1200}, {2, 700}, {8, 400}, {11, 400}, {10, 300}, {5, 300},
};
}  // namespace

std::vector<ShopInfo> ShopInfo::createShopList() {
    std::vector<ShopInfo> list;
    list.reserve(kShopSize);
    for (const auto& row : kShopRows) list.emplace_back(row.sid, row.money, 0);
    return list;
}
