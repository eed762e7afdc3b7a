/*
 * Turns a segment's markers into x ranges that each ask for one control. Both lookups build a
 * Stretch per marker through the same helper and drop those whose control is 0, so the list and
 * the point query agree on what counts as a prompt.
 */
#include "world/ControlHints.h"

#include "profile/User.h"
#include "world/MyTiledMap.h"
#include "world/XSCell.h"

namespace ControlHints {

int controlFor(int markerType) {
    switch (markerType) {
        case XSCell::XS_JUMP: return User::kLearnedJump;
        case XSCell::XS_JUMP2: return User::kLearnedDoubleJump;
        case XSCell::XS_FEI: return User::kLearnedFly;
        default: return 0;
    }
}

namespace {
// The marker's point is the stretch's left end, as the level tool writes it.
Stretch stretchOf(const XSCell& marker) {
    const float left = marker.getXSCellPoint().x;
    return {left, left + marker.getSize().width, controlFor(marker.getType())};
}
}  // namespace

std::vector<Stretch> stretchesOf(const MyTiledMap& segment) {
    std::vector<Stretch> out;
    for (const XSCell* marker : segment.getMarkers())
        if (const Stretch s = stretchOf(*marker); s.control) out.push_back(s);
    return out;
}

int controlAt(const MyTiledMap& segment, float x) {
    // Both ends count as inside. Where stretches overlap, the first marker in order wins.
    for (const XSCell* marker : segment.getMarkers())
        if (const Stretch s = stretchOf(*marker); s.control && x >= s.left && x <= s.right) return s.control;
    return 0;
}

}  // namespace ControlHints
