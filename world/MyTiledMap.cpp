/*
 * Builds a segment from its TMX file, turning object groups into markers, collision cells, props
 * and enemies. create() loads the file, refuses it if a required group is absent, and only then
 * lets initUI() fill the lists. Props and enemies are also added as children of the map. Each
 * object's original type or start point is recorded while building, and resumeProps() later puts
 * the segment back in order.
 */
#include "world/MyTiledMap.h"

#include <cstdlib>

#include "actors/EnemyFactory.h"
#include "actors/EnemyKinds.h"
#include "actors/PropFactory.h"
#include "actors/PropKinds.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"

namespace {

constexpr int kPropZOrder = 10;
constexpr int kEnemyZOrder = 9;

/// Groups a segment cannot do without; a file lacking one is refused.
constexpr const char* kRequiredGroups[] = {"cell", "dj", "prop"};

/// Concrete prop names an "sj" object resolves to, indexed by a random integer mod 6.
constexpr const char* kRandomPropNames[] = {"bocai", "jisu", "citie", "dun", "xiangjiao", "canger"};

const eng::Value& field(const eng::ValueMap& object, const char* key) {
    // The static empty value outlives the call, so a missing key can be returned by reference too.
    // A found value lives only as long as the object it came from.
    static const eng::Value kNone;
    auto it = object.find(key);
    return it == object.end() ? kNone : it->second;
}

}  // namespace

MyTiledMap::~MyTiledMap() = default;

MyTiledMap* MyTiledMap::create(const std::string& fileName) {
    auto* map = new MyTiledMap();
    if (!map->initWithTMXFile(fileName)) {
        map->release();
        return nullptr;
    }
    // The init methods use these groups without a null test, so this check must come before
    // initUI(). The "xs" group is optional and tested there.
    for (const char* group : kRequiredGroups) {
        if (!map->getObjectGroup(group)) {
            eng::log("segment %s: object group \"%s\" is missing; segment refused", fileName.c_str(), group);
            map->release();
            return nullptr;
        }
    }
    // Only a complete map is autoreleased; the failure paths above release it themselves. A caller
    // that keeps the map has to hold its own reference.
    map->autorelease();
    map->initUI();
    return map;
}

void MyTiledMap::initUI() {
    bridgeLayer_ = getLayer("qiao");
    if (bridgeLayer_) bridgeLayer_->setVisible(false);
    if (eng::TMXLayer* decoration = getLayer("cs")) decoration->setVisible(false);

    if (eng::TMXObjectGroup* xs = getObjectGroup("xs")) {
        for (const eng::ValueMap& object : xs->getObjects()) {
            const XSCell::XSCellType type = XSCell::typeForName(field(object, "name").asString());
            XSCell* marker = XSCell::create(field(object, "x").asFloat(), field(object, "y").asFloat(),
                                            field(object, "width").asFloat(), field(object, "height").asFloat(), type);
            marker->setCollider(false);
            markers_.pushBack(marker);
            marker->setYuanType(type);
        }
    }

    for (const eng::ValueMap& object : getObjectGroup("cell")->getObjects()) {
        const Cell::CellType type = Cell::typeForName(field(object, "name").asString());
        Cell* cell = Cell::create(field(object, "x").asFloat(), field(object, "y").asFloat(),
                                  field(object, "width").asFloat(), field(object, "height").asFloat(), type);
        cells_.pushBack(cell);
        // resumeProps() sets the cell back to this recorded type, whatever it was changed to in
        // between.
        cell->setYuanType(type);
    }

    initProps();
    initEnemy();
}

void MyTiledMap::initProps() {
    for (const eng::ValueMap& object : getObjectGroup("dj")->getObjects()) {
        const eng::Vec2 point(field(object, "x").asFloat(), field(object, "y").asFloat());
        std::string name = field(object, "name").asString();
        // The pick is made when the segment is built: a random 14 gives 14 % 6 = 2, "citie". The 6
        // must equal the length of the name table.
        if (name == "sj") name = kRandomPropNames[lrand48() % 6];
        BaseProp* prop = PropFactory::create(propKindForMapName(name).type);
        if (!prop) continue;  // the sprite-frame cache has logged the missing frame
        prop->setPosition(point);
        prop->setStatrPoint(point);
        prop->setHomeSegment(this);
        props_.pushBack(prop);
        addChild(prop, kPropZOrder);
    }
}

void MyTiledMap::initEnemy() {
    for (const eng::ValueMap& object : getObjectGroup("prop")->getObjects()) {
        const eng::Vec2 point(field(object, "x").asFloat(), field(object, "y").asFloat());
        const EnemyKind& kind = enemyKindForMapName(field(object, "name").asString());
        BaseEnemy* enemy = EnemyFactory::createEnemy(kind.type);
        if (!enemy) continue;  // the armature loader has logged why
        // Such an enemy gets a cell of its own position and size. The cell joins cells_, so
        // resumeProps() restores its type along with the terrain's.
        if (kind.bodyCell) {
            Cell* cell = Cell::create(point, enemy->getSize(), Cell::CELL_ENEMY);
            cell->setYuanType(Cell::CELL_ENEMY);
            cells_.pushBack(cell);
            enemy->setcell(cell);
        }
        enemy->setStatrPoint(point);
        enemy->setPosition(point);
        enemies_.pushBack(enemy);
        addChild(enemy, kEnemyZOrder);
    }
}

void MyTiledMap::resumeProps() {
    // A call that arrives while the lists are being restored returns at once, so the loops do not
    // start again inside themselves. Cells come before enemies, so an enemy resumes with its
    // cell's type already back.
    if (restoring_) return;
    restoring_ = true;
    for (BaseProp* prop : props_) prop->regani();
    for (Cell* cell : cells_) cell->setType(cell->getYuanType());
    for (BaseEnemy* enemy : enemies_) enemy->resume();
    restoring_ = false;
}

void MyTiledMap::setFQiao(bool shown) {
    // A segment without a "qiao" layer ignores the request, and getFQiao() then answers false.
    if (bridgeLayer_) bridgeLayer_->setVisible(shown);
}

bool MyTiledMap::getFQiao() const {
    return bridgeLayer_ && bridgeLayer_->isVisible();
}
