// Map files: parsed, built into tile layers and drawn, then read and drawn as a level segment
// (cells, props, enemies from the object groups).
#include "engine/tilemap/TMXTiledMap.h"
#include "fuzz/FuzzWorkspace.h"
#include "world/MyTiledMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzWorkspace& workspace = FuzzWorkspace::get();
    const char* file = "map/fuzz.tmx";
    workspace.write(file, data, size);
    if (eng::TMXTiledMap* map = eng::TMXTiledMap::create(file)) workspace.draw(map);
    if (MyTiledMap* segment = MyTiledMap::create(file)) {
        segment->resumeProps();
        workspace.draw(segment);
    }
    workspace.settle();
    return 0;
}
