#pragma once
#include <functional>
#include <string>

namespace eng {

/// printf-style line to the platform log sink (stderr unless a sink is set). A newline is added.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Replaces the sink; an empty function restores stderr. Tests capture lines with it.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace eng
