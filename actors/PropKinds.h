#pragma once
#include <array>
#include <string>

#include "actors/BaseProp.h"

/// Everything that differs between prop kinds: one row per kind, asked by the factory, the map
/// loader, the prop itself and the run's pick-up pass. A new kind is a new row (and its frame in
/// the run's atlas).
struct PropKind {
    BaseProp::PropType type;
    const char* mapName;  ///< the object name in a segment's "dj" group; nullptr when maps never place it
    const char* frame;    ///< its frame in the run's atlas; nullptr for the coins and stars a roll picks
    const char* event;    ///< posted when the hero collects it; nullptr for none
    bool thrown;          ///< the hero takes it in hand and throws it (a trap)
};

/// The row of `type`; a number that is no kind gets an empty row (rolled like a coin, no event).
const PropKind& propKind(int type);
/// The row of the kind a segment names `mapName`; names no kind has are coins.
const PropKind& propKindForMapName(const std::string& mapName);
/// Every kind's row.
const std::array<PropKind, 9>& propKinds();
