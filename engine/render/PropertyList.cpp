/*
 * Turns XML property-list text into a tree of PlistValue and reads geometry strings such as
 * "{x,y}". parsePropertyList lets tinyxml2 build the document, checks the root and hands its first
 * child to parseValue, which calls itself for the contents of dicts and arrays. One bad element
 * discards the whole tree. Scalars stay as written, so turning text into numbers or flags waits
 * until an accessor is called, and unreadable numbers are not reported there.
 */
#include "engine/render/PropertyList.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {

// The top value has depth 0, so depth 64 is still read and depth 65 is refused.
constexpr int kMaxDepth = 64;  // deeper nesting is not a property list we write; stops runaway recursion

// Stops at the first fault with `error` set; `out` may then be half filled, so callers drop it.
bool parseValue(const tinyxml2::XMLElement* e, PlistValue& out, int depth, std::string& error) {
    if (depth > kMaxDepth) { error = "nesting too deep"; return false; }
    const char* name = e->Name();
    const char* text = e->GetText();
    if (std::strcmp(name, "dict") == 0) {
        out.type = PlistValue::Type::Dict;
        // Keys and values are siblings, so each pass takes two elements: `k = v` steps onto the
        // value and the loop's own step moves on to the next key.
        for (const tinyxml2::XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::strcmp(k->Name(), "key") != 0) { error = "dict entry without a key"; return false; }
            const tinyxml2::XMLElement* v = k->NextSiblingElement();
            if (!v) { error = "key without a value"; return false; }
            PlistValue value;
            if (!parseValue(v, value, depth + 1, error)) return false;
            // A repeated key replaces the earlier value; an empty key element is stored under "".
            out.dict[k->GetText() ? k->GetText() : ""] = std::move(value);
            k = v;
        }
    } else if (std::strcmp(name, "array") == 0) {
        out.type = PlistValue::Type::Array;
        for (const tinyxml2::XMLElement* v = e->FirstChildElement(); v; v = v->NextSiblingElement()) {
            PlistValue value;
            if (!parseValue(v, value, depth + 1, error)) return false;
            out.array.push_back(std::move(value));
        }
    } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out.type = PlistValue::Type::Bool;
        // The tag itself is the value; asBool compares this text with "true".
        out.text = name;
    } else {
        static const std::pair<const char*, PlistValue::Type> kScalars[] = {
            {"string", PlistValue::Type::String}, {"integer", PlistValue::Type::Integer},
            {"real", PlistValue::Type::Real},     {"date", PlistValue::Type::Date},
            {"data", PlistValue::Type::Data},
        };
        bool known = false;
        for (const auto& [tag, type] : kScalars) {
            if (std::strcmp(name, tag) == 0) { out.type = type; known = true; }
        }
        if (!known) { error = std::string("unknown element <") + name + ">"; return false; }
        // GetText gives null for an element without text, which must not reach std::string.
        out.text = text ? text : "";
    }
    return true;
}

}  // namespace

const PlistValue* PlistValue::find(const std::string& key) const {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

// Reads leading digits only: "12.7" gives 12, and text without a number gives 0.
int PlistValue::asInt() const {
    if (type == Type::Bool) return asBool() ? 1 : 0;
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

float PlistValue::asFloat() const {
    if (type == Type::Bool) return asBool() ? 1.0f : 0.0f;
    return std::strtof(text.c_str(), nullptr);
}

bool PlistValue::asBool() const {
    if (type == Type::Bool) return text == "true";
    // A String counts as true only in these spellings, so the string "2" is false while the
    // integer 2 is true through asFloat.
    return text == "true" || text == "1" || text == "YES" || (type != Type::String && asFloat() != 0);
}

std::optional<PlistValue> parsePropertyList(const std::string& xml, std::string* error) {
    std::string why;
    tinyxml2::XMLDocument doc;
    std::optional<PlistValue> result;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        why = doc.ErrorStr() ? doc.ErrorStr() : "not XML";
    } else if (const tinyxml2::XMLElement* root = doc.RootElement(); !root || std::strcmp(root->Name(), "plist") != 0) {
        why = "no <plist> root";
    } else if (const tinyxml2::XMLElement* top = root->FirstChildElement(); !top) {
        why = "empty <plist>";
    } else {
        PlistValue value;
        if (parseValue(top, value, 0, why)) result = std::move(value);
    }
    if (!result && error) *error = why;
    return result;
}

std::optional<Vec2> parsePlistPoint(const std::string& text) {
    float x = 0, y = 0;
    char close = 0;
    // Spaces in the pattern skip any whitespace, and %c picks up the closing brace: "{3,4}" makes
    // three conversions, "{3,4" only two and is refused. The finite checks are needed because %f
    // also accepts "inf" and "nan".
    if (std::sscanf(text.c_str(), " { %f , %f %c", &x, &y, &close) != 3 || close != '}' || !std::isfinite(x) ||
        !std::isfinite(y))
        return std::nullopt;
    return Vec2(x, y);
}

std::optional<Size> parsePlistSize(const std::string& text) {
    auto p = parsePlistPoint(text);
    if (!p) return std::nullopt;
    return Size(p->x, p->y);
}

std::optional<Rect> parsePlistRect(const std::string& text) {
    float x = 0, y = 0, w = 0, h = 0;
    char c1 = 0, c2 = 0;
    // c1 and c2 take the braces that close the two inner pairs, so "{{1,2},{30,40}}" makes six
    // conversions.
    if (std::sscanf(text.c_str(), " { { %f , %f %c , { %f , %f %c", &x, &y, &c1, &w, &h, &c2) != 6 || c1 != '}' ||
        c2 != '}' || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h))
        return std::nullopt;
    return Rect(x, y, w, h);
}

}  // namespace eng
