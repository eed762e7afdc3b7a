#pragma once
#include <string>

/// Shorthands over the process-wide settings store (absent keys read as "" and 0).
class UserUtils final {
public:
    static std::string getStringKeyForValue(const std::string& key);
    static void setStringKeyForValue(const std::string& key, const std::string& value);
    static int getIntKeyForValue(const std::string& key);
    static void setIntKeyForValue(const std::string& key, int value);
};
