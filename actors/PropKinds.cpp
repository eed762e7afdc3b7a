/*
 * Holds the table of prop kinds and finds rows by type number or by map name, with a fallback row
 * for each lookup, so callers always get a valid reference.
 */
#include "actors/PropKinds.h"

#include <array>

#include "app/EventNames.h"

namespace {

// Traps post nothing: the hero takes them to throw.
const std::array<PropKind, 9> kKinds{{
    {BaseProp::XINGXING, nullptr, nullptr, nullptr},
    {BaseProp::PUTONG, nullptr, nullptr, nullptr},
    {BaseProp::CITIE, "citie", "citie.png", EventName::kCwct},
    {BaseProp::DUN, "dun", "dun.png", EventName::kHudun},
    {BaseProp::BOCAI, "bocai", "bocai.png", EventName::kJiasudu},
    {BaseProp::JISU, "jisu", "jisu.png", EventName::kBianda},
    {BaseProp::XIANGJIAO, "xiangjiao", "xiangjiao.png", nullptr},
    {BaseProp::CANGER, "canger", "canger.png", nullptr},
    {BaseProp::SHUITONG, nullptr, "shuitong.png", nullptr},
}};

}  // namespace

const PropKind& propKind(int type) {
    // Static, so the returned reference outlives the call; its pointers are all null, which
    // callers read as no frame and no event.
    static const PropKind kNoKind{};
    // Compares the type field rather than indexing, so row order does not matter.
    for (const PropKind& kind : kKinds)
        if (kind.type == type) return kind;
    return kNoKind;
}

const PropKind& propKindForMapName(const std::string& mapName) {
    // Some rows have no map name, and comparing a string with a null pointer is undefined, so the
    // null test comes first.
    for (const PropKind& kind : kKinds)
        if (kind.mapName && mapName == kind.mapName) return kind;
    return propKind(BaseProp::XINGXING);
}
