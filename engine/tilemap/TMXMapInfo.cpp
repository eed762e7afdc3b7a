/*
 * Parses an orthogonal tile map from XML into a TMXMapInfo. parse reads the file and parseText
 * does the work: it checks the root, reads the map's size, properties and tile sets, sorts the
 * sets, then lets Reader walk the layers and object groups. The size has to come first, because
 * layers default to it and object positions are flipped with it. Helpers report bad input by
 * throwing through fail; parseText catches that and returns nullptr with the message, so a
 * half-read map never gets out.
 */
#include "engine/tilemap/TMXMapInfo.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "engine/base/Codec.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"

namespace eng {
namespace {

using tinyxml2::XMLElement;

/// Decoded tiles can never exceed this; it bounds what a corrupt size field can make us allocate.
constexpr size_t kMaxTilesPerLayer = 16u * 1024u * 1024u;
/// What one cell can cost once the map is built and drawn: its id in the parsed map and in the
/// layer, four vertices in the layer's batch and four more in the per-frame copy, six indices.
constexpr size_t kBytesPerCell = 2 * sizeof(uint32_t) + 8 * sizeof(Vertex) + 6 * sizeof(int);
/// The most a map's cells may cost together: a small file can name millions of them. The
/// game's largest map needs about 0.4 MB.
constexpr size_t kMaxMapCellBytes = 64u * 1024u * 1024u;

std::string folderOf(const std::string& file) {
    const auto slash = file.find_last_of('/');
    // The slash is kept so that a relative path can simply be appended: "maps/a.tmx" gives
    // "maps/", and a bare file name gives "".
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Call this only beneath the try block in parseText, which turns the exception into the caller's
// error text.
[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

int intAttribute(const XMLElement* e, const char* name, int fallback) { return e->IntAttribute(name, fallback); }

// A property without a type, or with one not listed here, stays a string; an object reference is
// kept as its integer id. A missing value is treated as empty text.
Value typedValue(const char* type, const char* text) {
    const std::string t = type ? type : "string";
    const std::string v = text ? text : "";
    if (t == "int" || t == "object") return Value(Value(v).asInt());
    if (t == "float") return Value(Value(v).asFloat());
    if (t == "bool") return Value(v == "true" || v == "1");
    return Value(v);
}

/// Reads <properties> under `e` into `out` (existing keys are kept).
void readProperties(const XMLElement* e, ValueMap& out) {
    const XMLElement* props = e->FirstChildElement("properties");
    if (!props) return;
    for (const XMLElement* p = props->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
        const char* name = p->Attribute("name");
        if (!name) continue;
        // Multi-line string values are written as the element's text instead of an attribute.
        const char* value = p->Attribute("value");
        if (!value) value = p->GetText();
        // emplace does not overwrite, so of two properties with one name the first counts.
        out.emplace(name, typedValue(p->Attribute("type"), value));
    }
}

// `folder` must be that of the file holding this element, since the image path is relative to it.
// firstGid is left alone: it belongs to the map's own element, not to a shared tile-set file.
void readTilesetBody(const XMLElement* e, const std::string& folder, TMXTilesetInfo& ts) {
    if (const char* name = e->Attribute("name")) ts.name = name;
    ts.tileSize = Size(e->FloatAttribute("tilewidth"), e->FloatAttribute("tileheight"));
    ts.spacing = intAttribute(e, "spacing", 0);
    ts.margin = intAttribute(e, "margin", 0);
    ts.columns = intAttribute(e, "columns", 0);
    ts.tileCount = intAttribute(e, "tilecount", 0);
    if (!(ts.tileSize.width > 0) || !(ts.tileSize.height > 0)) fail("tileset without a tile size");  // NaN too
    if (const XMLElement* image = e->FirstChildElement("image")) {
        const char* source = image->Attribute("source");
        if (!source || !*source) fail("tileset image without a source");
        ts.imageFile = folder + source;
        ts.imageSize = Size(image->FloatAttribute("width"), image->FloatAttribute("height"));
    }
    // The last column has no spacing after it, hence one spacing is added before dividing. A
    // 136-pixel image with margin 1, spacing 2 and 32-pixel tiles gives (136 - 2 + 2) / 34 = 4. A
    // result below 1, or NaN, becomes 1, so the count is positive.
    if (ts.columns <= 0 && ts.imageSize.width > 0) {
        const float fit = (ts.imageSize.width - 2.0f * static_cast<float>(ts.margin) + static_cast<float>(ts.spacing)) /
                          (ts.tileSize.width + static_cast<float>(ts.spacing));
        // A corrupt width or spacing must not overflow the conversion; more columns than a layer
        // can hold tiles are meaningless anyway.
        ts.columns = fit >= 1 ? static_cast<int>(std::min(fit, static_cast<float>(kMaxTilesPerLayer))) : 1;
    }
}

TMXTilesetInfo readTileset(const XMLElement* e, const std::string& folder) {
    TMXTilesetInfo ts;
    // Taken from the map's element even for an external set, because the same file can start at a
    // different id in each map.
    const int firstGid = intAttribute(e, "firstgid", 1);
    if (firstGid < 1) fail("tileset with a first gid below 1");
    ts.firstGid = static_cast<uint32_t>(firstGid);
    if (const char* source = e->Attribute("source")) {
        const std::string file = folder + source;
        const std::string text = FileUtils::getInstance().getStringFromFile(file);
        if (text.empty()) fail("tileset '" + file + "' " + FileUtils::getInstance().whyNotRead(file));
        tinyxml2::XMLDocument doc;
        if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) fail("bad tileset '" + file + "'");
        const XMLElement* root = doc.RootElement();
        if (!root || std::strcmp(root->Name(), "tileset") != 0) fail("'" + file + "' is not a tileset");
        // Paths now start from the tile-set file, not the map: a map in "maps/" naming
        // "sets/b.tsx" with image "c.png" ends at "maps/sets/c.png".
        readTilesetBody(root, folderOf(file), ts);
    } else {
        readTilesetBody(e, folder, ts);
    }
    return ts;
}

// Returns exactly `count` ids in file order or throws, whichever encoding is used. TMXLayer
// indexes the result by row and column without looking at its size, so the final count check must
// stay.
std::vector<uint32_t> readLayerData(const XMLElement* data, size_t count) {
    const char* encodingAttr = data->Attribute("encoding");
    const char* compressionAttr = data->Attribute("compression");
    const std::string encoding = encodingAttr ? encodingAttr : "";
    const std::string compression = compressionAttr ? compressionAttr : "";
    std::vector<uint32_t> gids;
    // The caller has bounded `count` by then, so a corrupt size cannot ask for a huge reservation
    // here.
    gids.reserve(count);
    if (data->FirstChildElement("chunk")) fail("infinite maps are not supported");
    // Without an encoding each tile is an element of its own, and one lacking a gid counts as
    // empty.
    if (encoding.empty()) {
        for (const XMLElement* t = data->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile"))
            gids.push_back(t->UnsignedAttribute("gid", 0));
    } else if (encoding == "csv") {
        // Digits are summed by hand: a library call per tile costs a trip out of the module in
        // the browser build, where calls that may throw go through the page's script.
        const char* text = data->GetText();
        // Wider than an id so that the range test sees the overflow: the value is at most
        // UINT32_MAX before each digit, and ten times that plus 9 still fits 64 bits.
        uint64_t cell = 0;
        bool inCell = false;
        // Ends a cell at a comma or at the end of the text. A cell without digits adds nothing, so
        // a trailing comma does no harm, while "1,,2" yields two ids and fails the count check if
        // three were due.
        auto flush = [&] {
            if (!inCell) return;
            gids.push_back(static_cast<uint32_t>(cell));
            cell = 0;
            inCell = false;
        };
        for (const char* p = text ? text : ""; *p; ++p) {
            if (*p >= '0' && *p <= '9') {
                cell = cell * 10 + static_cast<uint64_t>(*p - '0');
                if (cell > UINT32_MAX) fail("a tile id in the csv layer data is out of range");
                inCell = true;
            } else if (*p == ',') {
                flush();
            } else if (*p != ' ' && *p != '\n' && *p != '\r' && *p != '\t') {
                fail("bad csv layer data");
            }
            // One id too many already settles the outcome, so the rest of an overlong text is not
            // stored; the count check below then throws.
            if (gids.size() > count) break;
        }
        flush();
    } else if (encoding == "base64") {
        const char* text = data->GetText();
        std::optional<std::vector<uint8_t>> decoded = base64Decode(text ? text : "");
        if (!decoded) fail("bad base64 data");
        std::vector<uint8_t> bytes = std::move(*decoded);
        // A layer takes exactly four bytes per tile. That size is passed to inflateBytes, and the
        // test further down applies it to plain and inflated data alike.
        if (compression == "zlib" || compression == "gzip") {
            std::optional<std::vector<uint8_t>> inflated = inflateBytes(bytes, count * 4);
            if (!inflated) fail("corrupt compressed layer data");
            bytes = std::move(*inflated);
        }
        else if (!compression.empty()) fail("unsupported layer compression '" + compression + "'");
        if (bytes.size() != count * 4) fail("layer data has the wrong size");
        // Ids are stored lowest byte first and put together by shifts, so the host's byte order
        // does not matter: bytes 5, 1, 0, 0 give 5 + 256 = 261.
        for (size_t i = 0; i < count; ++i)
            gids.push_back(static_cast<uint32_t>(bytes[4 * i]) | static_cast<uint32_t>(bytes[4 * i + 1]) << 8 |
                           static_cast<uint32_t>(bytes[4 * i + 2]) << 16 | static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
    } else {
        fail("unsupported layer encoding '" + encoding + "'");
    }
    if (gids.size() != count) fail("layer data has the wrong number of tiles");
    return gids;
}

// What the enclosing groups add up to, handed down by readChildren; the defaults are those of the
// map's top level.
struct GroupState {
    bool visible = true;
    float opacity = 1;
    Vec2 offset;
};

class Reader {
public:
    explicit Reader(TMXMapInfo& map) : map_(map) {}

    // Flattens nested groups: layers and object groups land in the map's two lists in document
    // order, with their parents' attributes already applied. A group at opacity 0.5 holding a
    // layer at 0.5 gives 0.25, offsets add up, and a hidden group hides everything inside it.
    // Other elements are passed over.
    void readChildren(const XMLElement* parent, const GroupState& group) {
        for (const XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const std::string tag = e->Name();
            // A fresh copy for each child, so one sibling's values do not leak into the next.
            GroupState state = group;
            state.visible = group.visible && e->IntAttribute("visible", 1) != 0;
            state.opacity = group.opacity * e->FloatAttribute("opacity", 1.0f);
            state.offset = group.offset + Vec2(e->FloatAttribute("offsetx"), e->FloatAttribute("offsety"));
            if (tag == "layer") readLayer(e, state);
            else if (tag == "objectgroup") readObjectGroup(e, state);
            else if (tag == "group") readChildren(e, state);
        }
    }

private:
    void readLayer(const XMLElement* e, const GroupState& state) {
        TMXLayerInfo layer;
        if (const char* name = e->Attribute("name")) layer.name = name;
        layer.width = intAttribute(e, "width", map_.width);
        layer.height = intAttribute(e, "height", map_.height);
        // Both factors are widened before multiplying, since two large ints could overflow. The
        // sign test comes first, as a negative number would turn into a huge size_t.
        if (layer.width <= 0 || layer.height <= 0 ||
            static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height) > kMaxTilesPerLayer)
            fail("layer '" + layer.name + "' has a bad size");
        // The total runs over all layers, so many modest ones reach the limit as one large one
        // does. It is tested before the data is decoded, which means an oversized layer costs no
        // memory for its tiles.
        cells_ += static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
        if (cells_ > kMaxMapCellBytes / kBytesPerCell)
            fail("layer '" + layer.name + "' brings the map to " + std::to_string(cells_) + " cells, " +
                 std::to_string(cells_ * kBytesPerCell >> 20) + " MB once drawn; the limit is " +
                 std::to_string(kMaxMapCellBytes >> 20) + " MB");
        layer.visible = state.visible;
        // Clamped only here, after the group factors are multiplied: a group at 2 and a layer at
        // 0.5 give 1.
        layer.opacity = std::clamp(state.opacity, 0.0f, 1.0f);
        // Still y-down as in the file; TMXLayer::init turns the sign when it places the node.
        layer.offset = state.offset;
        readProperties(e, layer.properties);
        const XMLElement* data = e->FirstChildElement("data");
        if (!data) fail("layer '" + layer.name + "' has no data");
        layer.gids = readLayerData(data, static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height));
        map_.layers.push_back(std::move(layer));
    }

    void readObjectGroup(const XMLElement* e, const GroupState& state) {
        TMXObjectGroupInfo group;
        if (const char* name = e->Attribute("name")) group.name = name;
        readProperties(e, group.properties);
        const float mapHeightPx = static_cast<float>(map_.height) * map_.tileSize.height;
        for (const XMLElement* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
            ValueMap object;
            // Custom properties go in first and the assignments below overwrite them, so a
            // property called "x" cannot replace the object's position. "id", "rotation" and "gid"
            // are written only if the file has the attribute, so a custom one survives otherwise.
            readProperties(o, object);
            const float width = o->FloatAttribute("width");
            const float height = o->FloatAttribute("height");
            const float x = o->FloatAttribute("x") + state.offset.x;
            const float yFile = o->FloatAttribute("y") + state.offset.y;
            // Tile objects are anchored at their bottom edge in the file; the others at their top.
            const bool tileObject = o->Attribute("gid") != nullptr;
            // Gives the bottom edge in y-up pixels for both kinds. On a map 320 pixels high, a
            // rectangle at y 64 with height 32 gives 320 - 64 - 32 = 224, and a tile object at y
            // 96 gives 320 - 96 = 224. The group's offset is y-down, so it has to be added before
            // the flip.
            const float y = mapHeightPx - yFile - (tileObject ? 0.0f : height);
            const char* type = o->Attribute("type");
            if (!type) type = o->Attribute("class");
            // Name, type, position and size are set for every object, with empty text or 0 where
            // the file says nothing, so readers need not test for these keys.
            object["name"] = Value(o->Attribute("name") ? o->Attribute("name") : "");
            object["type"] = Value(type ? type : "");
            object["x"] = Value(x);
            object["y"] = Value(y);
            object["width"] = Value(width);
            object["height"] = Value(height);
            if (o->Attribute("id")) object["id"] = Value(o->IntAttribute("id"));
            if (o->Attribute("rotation")) object["rotation"] = Value(o->FloatAttribute("rotation"));
            if (tileObject) object["gid"] = Value(static_cast<int>(o->UnsignedAttribute("gid") & ~kTileFlagsMask));
            group.objects.push_back(std::move(object));
        }
        map_.objectGroups.push_back(std::move(group));
    }

    TMXMapInfo& map_;
    size_t cells_ = 0;  // in the layers read so far
};

}  // namespace

// Flip flags are ignored, but the id must not lie below firstGid. With firstGid 1, 4 columns,
// 32-pixel tiles, margin 1 and spacing 2, gid 8 is tile 7: column 3, row 1, so x = 1 + 3 * 34 =
// 103 and y = 35.
Rect TMXTilesetInfo::rectForGid(uint32_t gid) const {
    const int id = static_cast<int>((gid & ~kTileFlagsMask) - firstGid);
    // An unknown column count of 0 would divide by zero below.
    const int cols = std::max(1, columns);
    const float x = static_cast<float>(margin) + static_cast<float>(id % cols) * (tileSize.width + static_cast<float>(spacing));
    const float y = static_cast<float>(margin) + static_cast<float>(id / cols) * (tileSize.height + static_cast<float>(spacing));
    return Rect(x, y, tileSize.width, tileSize.height);
}

const TMXTilesetInfo* TMXMapInfo::tilesetForGid(uint32_t gid) const {
    gid &= ~kTileFlagsMask;
    if (gid == 0) return nullptr;
    const TMXTilesetInfo* found = nullptr;
    // Needs the ascending order made by parseText: the last set starting at or below the id is its
    // owner.
    for (const TMXTilesetInfo& ts : tilesets)
        if (ts.firstGid <= gid) found = &ts;
    // An id in the gap after a set's last tile belongs to no set. A tileCount of 0 means unknown,
    // and then any higher id is accepted.
    if (found && found->tileCount > 0 && gid - found->firstGid >= static_cast<uint32_t>(found->tileCount)) return nullptr;
    return found;
}

std::unique_ptr<TMXMapInfo> TMXMapInfo::parse(const std::string& file, std::string& error) {
    const std::string text = FileUtils::getInstance().getStringFromFile(file);
    // An empty file ends here as well as an unreadable one.
    if (text.empty()) {
        error = FileUtils::getInstance().whyNotRead(file);
        return nullptr;
    }
    return parseText(text, folderOf(file), error);
}

std::unique_ptr<TMXMapInfo> TMXMapInfo::parseText(const std::string& text, const std::string& folder,
                                                  std::string& error) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("XML error: ") + doc.ErrorStr();
        return nullptr;
    }
    auto map = std::make_unique<TMXMapInfo>();
    try {
        const XMLElement* root = doc.RootElement();
        if (!root || std::strcmp(root->Name(), "map") != 0) fail("the root element is not <map>");
        const char* orientation = root->Attribute("orientation");
        // A map that names no orientation is taken as orthogonal.
        if (orientation && std::strcmp(orientation, "orthogonal") != 0)
            fail(std::string("unsupported orientation '") + orientation + "'");
        if (root->IntAttribute("infinite", 0) != 0) fail("infinite maps are not supported");
        map->width = root->IntAttribute("width");
        map->height = root->IntAttribute("height");
        map->tileSize = Size(root->FloatAttribute("tilewidth"), root->FloatAttribute("tileheight"));
        if (map->width <= 0 || map->height <= 0 || map->tileSize.width <= 0 || map->tileSize.height <= 0)
            fail("the map has no size");
        readProperties(root, map->properties);
        for (const XMLElement* e = root->FirstChildElement("tileset"); e; e = e->NextSiblingElement("tileset"))
            map->tilesets.push_back(readTileset(e, folder));
        // The gid lookups depend on this order. Being stable, the sort keeps sets with equal first
        // ids in file order, so the later one wins a lookup.
        std::stable_sort(map->tilesets.begin(), map->tilesets.end(),
                         [](const TMXTilesetInfo& a, const TMXTilesetInfo& b) { return a.firstGid < b.firstGid; });
        Reader(*map).readChildren(root, GroupState{});
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    return map;
}

}  // namespace eng
