#include "platform/record/InputSession.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr const char* kMagic = "runner-input 1";
constexpr int kMaxTouchId = 1 << 20;
constexpr float kMaxCoordinate = 1e6f;  // design units; anything beyond is not a screen position

struct KindName {
    InputRecord::Kind kind;
    const char* name;
};
constexpr KindName kKinds[] = {
    {InputRecord::Kind::TouchBegan, "touch-began"},     {InputRecord::Kind::TouchMoved, "touch-moved"},
    {InputRecord::Kind::TouchEnded, "touch-ended"},     {InputRecord::Kind::TouchCancelled, "touch-cancelled"},
    {InputRecord::Kind::KeyPressed, "key-pressed"},     {InputRecord::Kind::KeyReleased, "key-released"},
    {InputRecord::Kind::Background, "background"},      {InputRecord::Kind::Foreground, "foreground"},
};

const char* nameOf(InputRecord::Kind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

bool isTouch(InputRecord::Kind k) {
    return k == InputRecord::Kind::TouchBegan || k == InputRecord::Kind::TouchMoved ||
           k == InputRecord::Kind::TouchEnded || k == InputRecord::Kind::TouchCancelled;
}

bool isKey(InputRecord::Kind k) { return k == InputRecord::Kind::KeyPressed || k == InputRecord::Kind::KeyReleased; }

bool parseUnsigned(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool parseCoordinate(const std::string& text, float& out) {
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (text.empty() || errno != 0 || *end != '\0' || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
    out = v;
    return true;
}

}  // namespace

bool InputSession::save(const std::string& file) const {
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        log("InputSession: cannot write \"%s\"", file.c_str());
        return false;
    }
    out << kMagic << "\n" << "seed " << seed << "\n";
    char line[160];
    for (const InputRecord& r : inputs) {
        if (isTouch(r.kind)) {
            // %.9g keeps every float exactly, so the replay touches the same design point.
            std::snprintf(line, sizeof line, "%llu %s %d %.9g %.9g\n", static_cast<unsigned long long>(r.frame),
                          nameOf(r.kind), r.id, static_cast<double>(r.location.x), static_cast<double>(r.location.y));
        } else if (isKey(r.kind)) {
            std::snprintf(line, sizeof line, "%llu %s %d\n", static_cast<unsigned long long>(r.frame), nameOf(r.kind),
                          static_cast<int>(r.key));
        } else {
            std::snprintf(line, sizeof line, "%llu %s\n", static_cast<unsigned long long>(r.frame), nameOf(r.kind));
        }
        out << line;
    }
    out << "end " << endFrame << "\n";
    out.flush();
    if (!out) {
        log("InputSession: cannot write \"%s\"", file.c_str());
        return false;
    }
    return true;
}

bool InputSession::load(const std::string& file, InputSession& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read \"" + file + "\"";
        return false;
    }
    out = InputSession{};
    std::string text;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = file + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    bool seenSeed = false, seenEnd = false;
    while (std::getline(in, text)) {
        ++lineNo;
        if (lineNo == 1) {
            if (text != kMagic) return fail("not a recorded session (expected \"" + std::string(kMagic) + "\")");
            continue;
        }
        if (text.empty()) continue;
        if (seenEnd) return fail("text after the end line");
        std::istringstream words(text);
        std::string first, second;
        words >> first >> second;
        if (first == "seed") {
            uint64_t seed = 0;
            if (seenSeed || !parseUnsigned(second, seed) || seed > 0x7fffffffULL) return fail("bad seed line");
            out.seed = static_cast<long>(seed);
            seenSeed = true;
            continue;
        }
        if (first == "end") {
            if (!parseUnsigned(second, out.endFrame)) return fail("bad end line");
            seenEnd = true;
            continue;
        }
        InputRecord r;
        if (!parseUnsigned(first, r.frame)) return fail("expected a frame number");
        if (!out.inputs.empty() && r.frame < out.inputs.back().frame) return fail("frame numbers go backwards");
        bool known = false;
        for (const KindName& k : kKinds) {
            if (second == k.name) {
                r.kind = k.kind;
                known = true;
            }
        }
        if (!known) return fail("unknown input \"" + second + "\"");
        std::string a, b, c, extra;
        words >> a >> b >> c >> extra;
        if (isTouch(r.kind)) {
            uint64_t id = 0;
            if (!parseUnsigned(a, id) || id > kMaxTouchId) return fail("bad touch id");
            r.id = static_cast<int>(id);
            if (!parseCoordinate(b, r.location.x) || !parseCoordinate(c, r.location.y)) return fail("bad touch location");
            if (!extra.empty()) return fail("text after the touch");
        } else if (isKey(r.kind)) {
            uint64_t key = 0;
            if (!parseUnsigned(a, key) || key > static_cast<uint64_t>(KeyCode::Other)) return fail("bad key code");
            r.key = static_cast<KeyCode>(key);
            if (!b.empty()) return fail("text after the key");
        } else if (!a.empty()) {
            return fail("text after the window event");
        }
        out.inputs.push_back(r);
    }
    if (lineNo == 0) return fail("empty file");
    if (!seenSeed) return fail("no seed line");
    if (!seenEnd) return fail("no end line (the recording was cut short)");
    if (!out.inputs.empty() && out.inputs.back().frame > out.endFrame) return fail("an input after the end frame");
    return true;
}

}  // namespace eng
