#pragma once
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {

/// A loosely typed value (tile-map properties, parsed data): empty, bool, int, float or string.
/// Every accessor converts: numbers parse from strings ("12", "2.5", "true"), a float truncates
/// to int, and an empty value reads as 0, false or "".
class Value {
public:
    enum class Type { None, Bool, Int, Float, String };

    Value() = default;
    explicit Value(bool v) : data_(v) {}
    explicit Value(int v) : data_(v) {}
    explicit Value(float v) : data_(v) {}
    explicit Value(double v) : data_(static_cast<float>(v)) {}
    explicit Value(std::string v) : data_(std::move(v)) {}
    explicit Value(const char* v) : data_(std::string(v)) {}

    Type getType() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return getType() == Type::None; }

    /// Strings: the text itself; numbers in their shortest exact decimal form; bools "true"/"false".
    std::string asString() const;
    /// Strings are parsed as a number (leading digits; "true" is 1); floats truncate toward zero.
    int asInt() const;
    float asFloat() const;
    /// Strings "true" (any case) or a non-zero number are true.
    bool asBool() const;

    bool operator==(const Value& other) const = default;

private:
    std::variant<std::monostate, bool, int, float, std::string> data_;
};

using ValueMap = std::map<std::string, Value>;
using ValueVector = std::vector<Value>;

}  // namespace eng
