#include "run/RunAhead.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/PicturesAhead.h"
#include "engine/tilemap/TMXMapsAhead.h"
#include "world/BgLayer.h"
#include "world/LevelFiles.h"
#include "world/LevelLook.h"
#include "world/ParserMapXML.h"

namespace RunAhead {
namespace {

// The pictures a run's build decodes whatever its level, besides the level's own (its sky and
// its segments' tile sets): the HUD's, the overlays' and the effects'. RunAheadTest fails when
// a build decodes one that is missing here.
constexpr const char* kRunPictures[] = {
    "fonts/font_dc.png",          "fonts/font_srh.png",         "fonts/font_fq.png",  "fonts/font_wawa.png",
    "fonts/font_st.png",          "fonts/font_brid.png",        "fonts/myfont.png",   "gamelayer/img_tl_2.png",
    "gamelayer/img_tl_1.png",     "gamelayer/img_btn_jn_4.png", "gamelayer/img_btn_jn_3.png",
    "ui/options/button_down.png", "ui/options/button.png",      "collider.png",       "lizi/zdjlizi.png",
    "gamelayer/fanqiejiang.png",  "ui/img_btnBG.png",           "fonts/number.png",
};

constexpr int kMapsAStep = 4;  // a map parses in a tenth of a millisecond; a picture can take a few

struct Plan {
    int level = -1;  // -1: nothing planned
    std::vector<std::string> maps;
    size_t nextMap = 0;
    eng::PicturesAhead pictures;  // planned once the maps are parsed (their tile sets)
};
// Never destroyed: its pictures are let go by release, not after the engine is gone at exit.
Plan& plan = *new Plan;

/// The value the next lrand48() will return; the game's own sequence is left as it is.
long peekNextDraw() {
    unsigned short blank[3] = {0, 0, 0};
    const unsigned short* current = seed48(blank);
    unsigned short state[3] = {current[0], current[1], current[2]};
    seed48(state);
    return nrand48(state);  // steps the copy only
}

/// The level's sky and tile sets, then the run's own pictures, each under the name the run
/// will find it by once the level's look is entered.
void listPictures() {
    std::vector<std::string> names = {BgLayer::kPlaneImage};
    for (const std::string& map : plan.maps) {
        if (const auto info = eng::TMXMapsAhead::getInstance().find(map))
            for (const eng::TMXTilesetInfo& tileset : info->tilesets) names.push_back(tileset.imageFile);
    }
    names.insert(names.end(), std::begin(kRunPictures), std::end(kRunPictures));
    std::vector<std::string> found;
    for (const std::string& name : names) {
        std::string path = LevelLook::nameIn(plan.level, name);
        if (!path.empty() && std::find(found.begin(), found.end(), path) == found.end()) found.push_back(std::move(path));
    }
    plan.pictures.plan(std::move(found));
}

void begin(int level) {
    release();
    plan.level = level;
    for (std::string& map : ParserMapXML::segmentFiles(LevelFiles::path(level)))
        if (std::find(plan.maps.begin(), plan.maps.end(), map) == plan.maps.end()) plan.maps.push_back(std::move(map));
    if (plan.maps.empty()) listPictures();
}

}  // namespace

int predictedLevel() { return LevelFiles::forDraw(peekNextDraw()); }

bool step() {
    if (const int level = predictedLevel(); level != plan.level) begin(level);
    if (plan.nextMap < plan.maps.size()) {
        for (int i = 0; i < kMapsAStep && plan.nextMap < plan.maps.size(); ++i)
            eng::TMXMapsAhead::getInstance().prepare(plan.maps[plan.nextMap++]);
        if (plan.nextMap == plan.maps.size()) listPictures();
        return true;
    }
    return plan.pictures.step();
}

void release() {
    plan.level = -1;
    plan.maps.clear();
    plan.nextMap = 0;
    plan.pictures.release();
    eng::TMXMapsAhead::getInstance().clear();
}

}  // namespace RunAhead
