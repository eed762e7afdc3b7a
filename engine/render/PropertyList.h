#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

/// One value of an XML property list (the format atlases and particle systems are saved in).
struct PlistValue {
    enum class Type { String, Integer, Real, Bool, Date, Data, Dict, Array };
    Type type = Type::String;
    std::string text;  // scalars as written ("true"/"false" for booleans)
    std::map<std::string, PlistValue> dict;
    std::vector<PlistValue> array;

    /// The entry under `key` of a dict, or nullptr.
    const PlistValue* find(const std::string& key) const;
    std::string asString() const { return text; }
    int asInt() const;
    float asFloat() const;
    bool asBool() const;
};

/// Parses an XML property list; nullopt (and `error` set) when it is not one.
std::optional<PlistValue> parsePropertyList(const std::string& xml, std::string* error = nullptr);

/// "{x,y}" → point; nullopt when malformed.
std::optional<Vec2> parsePlistPoint(const std::string& text);
/// "{w,h}" → size; nullopt when malformed.
std::optional<Size> parsePlistSize(const std::string& text);
/// "{{x,y},{w,h}}" → rectangle; nullopt when malformed.
std::optional<Rect> parsePlistRect(const std::string& text);

}  // namespace eng
