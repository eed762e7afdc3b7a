/*
 * Holds the table of prop kinds and looks rows up by number or by map name. Both lookups scan the
 * rows and return references to static data, falling back to a default row when nothing matches.
 */
#include "actors/PropKinds.h"

#include <array>

#include "app/EventNames.h"

namespace {

// Traps post nothing: the hero takes them to throw.
// type, map name, frame, event, thrown
const std::array<PropKind, 9> kKinds{{
    {BaseProp::XINGXING, nullptr, nullptr, nullptr, false},
    {BaseProp::PUTONG, nullptr, nullptr, nullptr, false},
    {BaseProp::CITIE, "citie", "citie.png", EventName::kCwct, false},
    {BaseProp::DUN, "dun", "dun.png", EventName::kHudun, false},
    {BaseProp::BOCAI, "bocai", "bocai.png", EventName::kJiasudu, false},
    {BaseProp::JISU, "jisu", "jisu.png", EventName::kBianda, false},
    {BaseProp::XIANGJIAO, "xiangjiao", "xiangjiao.png", nullptr, true},
    {BaseProp::CANGER, "canger", "canger.png", nullptr, true},
    {BaseProp::SHUITONG, nullptr, "shuitong.png", nullptr, false},
}};

}  // namespace

const PropKind& propKind(int type) {
    // Static so that the returned reference outlives the call; its null pointers and false flag
    // come from the empty braces.
    static const PropKind kNoKind{};
    for (const PropKind& kind : kKinds)
        if (kind.type == type) return kind;
    return kNoKind;
}

const std::array<PropKind, 9>& propKinds() { return kKinds; }

const PropKind& propKindForMapName(const std::string& mapName) {
    // Rows without a map name are skipped first, because comparing a std::string with a null
    // pointer is undefined.
    for (const PropKind& kind : kKinds)
        if (kind.mapName && mapName == kind.mapName) return kind;
    return propKind(BaseProp::XINGXING);
}
