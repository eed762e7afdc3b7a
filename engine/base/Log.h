#pragma once
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace eng {

/// How much a line matters. Diagnostics are for whoever looks into the game's workings;
/// warnings and errors are for the person at the terminal.
enum class LogLevel { Debug, Info, Warning, Error };

/// printf-style lines to the platform log. A newline is added. `log` is a warning: something
/// missing or bad that the game works around.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Replaces the sink; it receives every line, of every level. An empty function restores
/// the terminal. Tests capture lines with it.
void setLogSink(std::function<void(const std::string&)> sink);

/// The least level the terminal shows (default Warning). Unless the threshold is Debug, the
/// terminal shows each distinct line once; at Debug it shows every line as it comes.
void setLogThreshold(LogLevel level);
/// Where the terminal's lines go (stderr by default; nullptr restores it).
void setLogTerminal(std::FILE* out);
LogLevel getLogThreshold();
/// The level a name gives ("debug", "info", "warning", "error"); nothing for another name.
std::optional<LogLevel> logLevelNamed(const std::string& name);

}  // namespace eng
