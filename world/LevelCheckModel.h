#pragma once
// What the level checker reads of a segment, and the numbers its parts share.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "rules/HeroMotion.h"
#include "rules/RunRules.h"

class MyTiledMap;

namespace levelcheck {

using namespace RunRules;

constexpr float kHeroScreenX = kScreenWidth / 2;  // the hero holds the screen centre once it has caught up
constexpr float kFrame = kStepSeconds;
constexpr float kMaxSink = 24;                 // units below a top that a standing body may show
constexpr size_t kMaxMovers = 4;

struct CellBox {
    int type = 0;
    eng::Rect floor;  // as the landing test sees it: from the cell point up and right
    eng::Rect wall;   // the cell's own rectangle, as the wall test sees it
};

struct EnemyBox {
    int type = 0;
    eng::Vec2 pos;
    eng::Rect body;
    eng::Rect top;
    eng::Rect under;  // the bottom of a stone
};

struct PropBox {
    bool coin = false;
    eng::Rect rect;
    eng::Vec2 pos;
};

/// What the checker needs of one segment, read once from the loaded segment.
struct Model {
    std::string file;
    float width = 0;
    std::vector<CellBox> cells;
    std::vector<EnemyBox> enemies;
    std::vector<PropBox> props;
    std::vector<int> propBit;  // bit of each non-coin prop in Node::taken, -1 for coins
    std::vector<int> movers;   // enemy indices of the kinds that hover or crawl
};


/// Reads one loaded segment (at the origin) into the checker's boxes.
Model buildModel(MyTiledMap* segment, const std::string& file);
/// Top of the highest walkable terrain over unit x, or -1 over a pit.
float surfaceAt(const Model& m, float x);

bool overlaps(const eng::Rect& a, const eng::Rect& b);
/// Strict overlap: bodies that only touch along an edge are not inside each other.
bool overlapsInside(const eng::Rect& a, const eng::Rect& b);
/// "what at x N", the place a problem names.
std::string place(const char* what, float x);

}  // namespace levelcheck
