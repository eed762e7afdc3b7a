/*
 * Turns a level file into a ring of loaded segments, or into a plain list of their names. For the
 * ring, one step reads and parses the file and loads each named map, handing back a reason when it
 * gets nothing; the caller logs that reason or links the segments. The name list takes its own
 * path through the parser and loads no maps.
 */
#include "world/ParserMapXML.h"

#include <tinyxml2.h>

#include "app/GameGlobal.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

eng::RefVector<MyTiledMap> ParserMapXML::parserCJXML(const std::string& fileName, size_t* opening) {
    eng::RefVector<MyTiledMap> segments;
    size_t once = 0;
    std::string why = readSegments(fileName, segments, once);
    // Written before the failure check, so a caller's variable is set on every path.
    if (opening) *opening = segments.empty() ? 0 : once;
    if (why.empty() && segments.empty()) why = "names no map that loads";
    if (!why.empty()) {
        // A run on it would have no ground at all: the player must hear of it.
        eng::log("level %s %s; a run on it has no ground", fileName.c_str(), why.c_str());
        return segments;
    }

    // Ring links: every segment's next and previous exist, a single segment links to itself.
    const size_t n = segments.size();
    // With three segments, the first gets next 1 % 3 = 1 and previous (0 + 3 - 1) % 3 = 2. Adding
    // `n` before subtracting keeps the unsigned index from wrapping below zero, and `n` is at
    // least 1 here.
    for (size_t i = 0; i < n; ++i) {
        segments.at(i)->setNextMap(segments.at((i + 1) % n));
        segments.at(i)->setPreMap(segments.at((i + n - 1) % n));
    }
    return segments;
}

// Every non-empty reason is returned before the first segment is added, so a reason and a filled
// list never come together.
std::string ParserMapXML::readSegments(const std::string& fileName, eng::RefVector<MyTiledMap>& segments,
                                       size_t& opening) {
    size_t size = 0;
    const std::optional<std::string> content = getXMLContent(fileName, size);
    if (!content) return eng::FileUtils::getInstance().whyNotRead(fileName);

    tinyxml2::XMLDocument doc;
    if (doc.Parse(content->data(), size) != tinyxml2::XML_SUCCESS) return std::string("is not XML: ") + doc.ErrorStr();
    const tinyxml2::XMLElement* root = doc.RootElement();
    // A file with nothing but a comment parses without error and still has no root.
    if (!root) return "holds no element";

    for (const tinyxml2::XMLElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char* text = child->GetText();
        if (!text || !*text) {
            eng::log("level %s: segment element <%s> has no tile-map name; skipped", fileName.c_str(), child->Name());
            continue;
        }
        MyTiledMap* segment = MyTiledMap::create(text);
        if (!segment) {
            eng::log("level %s: segment \"%s\" cannot be loaded; skipped", fileName.c_str(), text);
            continue;
        }
        // The list retains the segment, which `create` hands over autoreleased.
        segments.pushBack(segment);
    }
    // Counted in loaded segments: the later laps need at least one of their own.
    unsigned once = 0;
    const tinyxml2::XMLError read = root->QueryUnsignedAttribute("opening", &once);
    // Of five loaded segments, an opening of 4 is accepted and 5 is refused, leaving the caller's
    // 0 in place. A missing attribute is normal and logs nothing.
    if (read == tinyxml2::XML_SUCCESS && once < segments.size()) opening = once;
    else if (read != tinyxml2::XML_NO_ATTRIBUTE && !segments.empty())
        eng::log("level %s: opening \"%s\" is not a count below its %zu segments; every lap plays it", fileName.c_str(),
                 root->Attribute("opening"), segments.size());
    return "";
}

// Names are listed without trying to load them, so one that the ring would skip still appears
// here.
std::vector<std::string> ParserMapXML::segmentFiles(const std::string& fileName) {
    std::vector<std::string> files;
    const std::optional<std::vector<uint8_t>> data = eng::FileUtils::getInstance().getDataFromFile(fileName);
    tinyxml2::XMLDocument doc;
    if (!data || doc.Parse(reinterpret_cast<const char*>(data->data()), data->size()) != tinyxml2::XML_SUCCESS) return files;
    const tinyxml2::XMLElement* root = doc.RootElement();
    for (const tinyxml2::XMLElement* child = root ? root->FirstChildElement() : nullptr; child; child = child->NextSiblingElement()) {
        if (const char* text = child->GetText(); text && *text) files.emplace_back(text);
    }
    return files;
}

std::optional<std::string> ParserMapXML::getXMLContent(const std::string& fileName, size_t& size) {
    size = 0;
    std::optional<std::vector<uint8_t>> data = eng::FileUtils::getInstance().getDataFromFile(fileName);
    if (!data) return std::nullopt;
    std::string content(data->begin(), data->end());
    size = content.size();
    // Passed as an argument to "%s", so percent signs in the file are not taken as format codes.
    GameGlobal::getInstance()->MyLog("%s", content.c_str());
    return content;
}

std::string ParserMapXML::getString(const std::string& text) {
    return text;
}
