// Level files: the list of segment maps read into a ring of loaded segments.
#include "fuzz/FuzzWorkspace.h"
#include "world/ParserMapXML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzWorkspace& workspace = FuzzWorkspace::get();
    const char* file = "map/config/fuzz.xml";
    workspace.write(file, data, size);
    {
        eng::RefVector<MyTiledMap> ring = ParserMapXML::parserCJXML(file);
        for (size_t i = 0; i < ring.size(); ++i) ring.at(i)->getNextMap()->getPreMap();
    }
    workspace.settle();
    return 0;
}
