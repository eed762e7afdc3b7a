/*
 * Converts a stored value to whichever type the caller asks for. Each accessor switches on the
 * type held now and computes its answer afresh, leaving the value unchanged. Strings reach the
 * numeric accessors through parseFloat, except that asInt first tries an exact integer; text with
 * no leading number reads as 0.
 */
#include "engine/base/Value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {

bool equalsTrue(const std::string& s) {
    static const std::string kTrue = "true";
    return s.size() == kTrue.size() &&
           std::equal(s.begin(), s.end(), kTrue.begin(), [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

float parseFloat(const std::string& s) {
    if (equalsTrue(s)) return 1.0f;
    // Reads the leading number and ignores the rest: "12px" gives 12 and "abc" gives 0. Text such
    // as "inf" or "nan" gives a non-finite result, which asInt has to catch.
    return std::strtof(s.c_str(), nullptr);
}

/// The shortest text that reads back as `value`.
std::string shortestText(float value) {
    char buffer[32];
#if defined(__cpp_lib_to_chars)
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so the end comes from its result.
    return std::string(buffer, result.ptr);
#else
    // The browser build's library has no floating-point to_chars: the fewest significant digits that round-trip.
    for (int digits = 1;; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(value));
        // Nine significant digits identify every float, so the loop also ends for NaN, which never
        // equals itself. For 0.1f one digit is enough.
        if (digits >= 9 || std::strtof(buffer, nullptr) == value) return buffer;
    }
#endif
}

}  // namespace

std::string Value::asString() const {
    switch (getType()) {
        case Type::None: return {};
        case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
        case Type::Int: return std::to_string(std::get<int>(data_));
        case Type::Float: return shortestText(std::get<float>(data_));
        case Type::String: return std::get<std::string>(data_);
    }
    return {};
}

int Value::asInt() const {
    switch (getType()) {
        case Type::None: return 0;
        case Type::Bool: return std::get<bool>(data_) ? 1 : 0;
        case Type::Int: return std::get<int>(data_);
        case Type::Float: {
            const float f = std::get<float>(data_);
            if (!std::isfinite(f)) return 0;
            // The upper bound is the largest float below 2^31; converting anything higher to int
            // is undefined. A value of 3e9 therefore gives 2147483520.
            return static_cast<int>(std::clamp(f, -2147483648.0f, 2147483520.0f));
        }
        case Type::String: {
            const std::string& text = std::get<std::string>(data_);
            int whole = 0;
            // Whole numbers skip float, which has 24 bits of precision: "16777217" would come back
            // as 16777216. "2.5" stops at the point and falls through to give 2, and "3000000000"
            // overflows here and is clamped below.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
            if (error == std::errc() && end == text.data() + text.size()) return whole;
            const float f = parseFloat(text);
            if (!std::isfinite(f)) return 0;
            return static_cast<int>(std::clamp(f, -2147483648.0f, 2147483520.0f));
        }
    }
    return 0;
}

float Value::asFloat() const {
    switch (getType()) {
        case Type::None: return 0.0f;
        case Type::Bool: return std::get<bool>(data_) ? 1.0f : 0.0f;
        case Type::Int: return static_cast<float>(std::get<int>(data_));
        case Type::Float: return std::get<float>(data_);
        case Type::String: return parseFloat(std::get<std::string>(data_));
    }
    return 0.0f;
}

bool Value::asBool() const {
    switch (getType()) {
        case Type::None: return false;
        case Type::Bool: return std::get<bool>(data_);
        case Type::Int: return std::get<int>(data_) != 0;
        case Type::Float: return std::get<float>(data_) != 0.0f;
        // Words other than "true" hold no number, so "yes" is false just like "false".
        case Type::String: return parseFloat(std::get<std::string>(data_)) != 0.0f;
    }
    return false;
}

}  // namespace eng
