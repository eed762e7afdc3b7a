/*
 * Formats printf-style messages and hands each line to an installed sink or, after filtering by
 * level and by repetition, to a terminal stream. The entry points build their text first and then
 * call write, which takes the lock. Sink, threshold, stream and remembered lines sit in one shared
 * state, and the setters change it under the same mutex.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace eng {
namespace {

// Lines remembered for showing each once; past this many, lines are shown without the check,
// so a long session with ever new lines (addresses, names) stays in bounded memory.
constexpr size_t kMaxRemembered = 4096;

struct LogState {
    std::mutex mutex;  // worker threads (texture decoding) may log too
    std::function<void(const std::string&)> sink;
    LogLevel threshold = LogLevel::Warning;
    std::FILE* terminal = stderr;
    std::unordered_set<std::string> shown;
};

LogState& state() {
    // Built on first use, so logging also works while other static objects are still being set up.
    static LogState s;
    return s;
}

std::string format(const char* text, va_list args) {
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and the real pass keeps the
    // original.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, text, copy);
    va_end(copy);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), text, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

void write(LogLevel level, const std::string& line) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The sink runs with the lock held. It must not log or call the setters itself, because the
    // mutex is not recursive and the thread would block on itself.
    if (s.sink) {
        s.sink(line);
        return;
    }
    if (level < s.threshold) return;
    if (s.threshold > LogLevel::Debug) {
        if (s.shown.count(line)) return;
        // Once the set is full, lines already in it stay suppressed; only new ones repeat.
        if (s.shown.size() < kMaxRemembered) s.shown.insert(line);
    }
    std::fprintf(s.terminal, "%s\n", line.c_str());
    std::fflush(s.terminal);
}

}  // namespace

void log(const char* text, ...) {
    va_list args;
    va_start(args, text);
    write(LogLevel::Warning, format(text, args));
    va_end(args);
}

void logDebug(const char* text, ...) {
    va_list args;
    va_start(args, text);
    write(LogLevel::Debug, format(text, args));
    va_end(args);
}

void logInfo(const char* text, ...) {
    va_list args;
    va_start(args, text);
    write(LogLevel::Info, format(text, args));
    va_end(args);
}

void logError(const char* text, ...) {
    va_list args;
    va_start(args, text);
    write(LogLevel::Error, format(text, args));
    va_end(args);
}

void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().sink = std::move(sink);
}

void setLogThreshold(LogLevel level) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().threshold = level;
    // Forgetting the shown lines lets each appear again under the new threshold.
    state().shown.clear();
}

void setLogTerminal(std::FILE* out) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().terminal = out ? out : stderr;
    state().shown.clear();
}

LogLevel getLogThreshold() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().threshold;
}

// Names match exactly, so "Info" gives nothing.
std::optional<LogLevel> logLevelNamed(const std::string& name) {
    if (name == "debug") return LogLevel::Debug;
    if (name == "info") return LogLevel::Info;
    if (name == "warning") return LogLevel::Warning;
    if (name == "error") return LogLevel::Error;
    return std::nullopt;
}

}  // namespace eng
