// External tile-set files, read through a fixed map that names one and places every tile id.
#include <string>

#include "engine/tilemap/TMXTiledMap.h"
#include "fuzz/FuzzWorkspace.h"

namespace {

// Eight cells for the 4 by 2 layer. TMX keeps flip flags in the top three bits of a cell, so
// 2147483653 is tile 5 with bit 31 set, 1073741830 tile 6 with bit 30 and 536870919 tile 7 with
// bit 29.
constexpr const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="4" height="2" tilewidth="32" tileheight="32">
 <tileset firstgid="1" source="fuzz.tsx"/>
 <layer id="1" name="ground" width="4" height="2">
  <data encoding="csv">1,2,3,4,2147483653,1073741830,536870919,8</data>
 </layer>
</map>
)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzWorkspace& workspace = FuzzWorkspace::get();
    workspace.write("map/fuzz-tileset.tmx", reinterpret_cast<const uint8_t*>(kMap), std::char_traits<char>::length(kMap));
    // Must exist before the map is loaded, since its tileset element names it.
    workspace.write("map/fuzz.tsx", data, size);
    if (eng::TMXTiledMap* map = eng::TMXTiledMap::create("map/fuzz-tileset.tmx")) workspace.draw(map);
    workspace.settle();
    return 0;
}
