/*
 * Turns a recorded input session into a line-based text format and back. The static line builders
 * produce the header, inputs, reached marks and end line, and save joins them into one file, while
 * a recorder can append the same lines one at a time. load checks size and line count, splits the
 * text, and parses line by line into a fresh session, refusing values out of range or out of
 * order. A file with no end line is still accepted if it has a reached mark, and is then cut back
 * to that mark.
 */
#include "platform/record/InputSession.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/storage/FileRead.h"
#include "engine/storage/FileWrite.h"

namespace eng {
namespace {

constexpr const char* kMagic = "runner-input 1";
constexpr const char* kReached = "reached";  // a recorder's mark: the session has run this many steps
constexpr int kMaxTouchId = 1 << 20;
constexpr float kMaxCoordinate = 1e6f;  // design units; anything beyond is not a screen position

struct KindName {
    InputRecord::Kind kind;
    const char* name;
};
// Both directions use this table: nameOf writes the names and load looks them up. They are part of
// the file format, so changing one makes existing recordings unreadable.
constexpr KindName kKinds[] = {
    {InputRecord::Kind::TouchBegan, "touch-began"},     {InputRecord::Kind::TouchMoved, "touch-moved"},
    {InputRecord::Kind::TouchEnded, "touch-ended"},     {InputRecord::Kind::TouchCancelled, "touch-cancelled"},
    {InputRecord::Kind::KeyPressed, "key-pressed"},     {InputRecord::Kind::KeyReleased, "key-released"},
    {InputRecord::Kind::Background, "background"},      {InputRecord::Kind::Foreground, "foreground"},
    {InputRecord::Kind::FocusLost, "focus-lost"},
};

const char* nameOf(InputRecord::Kind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k.name;
    // No entry has this name, so load would refuse such a line as an unknown input.
    return "?";
}

bool isTouch(InputRecord::Kind k) {
    return k == InputRecord::Kind::TouchBegan || k == InputRecord::Kind::TouchMoved ||
           k == InputRecord::Kind::TouchEnded || k == InputRecord::Kind::TouchCancelled;
}

bool isKey(InputRecord::Kind k) { return k == InputRecord::Kind::KeyPressed || k == InputRecord::Kind::KeyReleased; }

// Takes plain decimal digits filling the whole word. Signs are refused up front because strtoull
// accepts "-1" and wraps it to a huge value. Overflow shows in errno, which is why it is cleared
// first, and trailing text shows in end. `out` is untouched on failure.
bool parseUnsigned(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// strtof also accepts "nan" and "inf", so finiteness is checked as well as the range. The whole
// word must be used up, and `out` is set only on success.
bool parseCoordinate(const std::string& text, float& out) {
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (text.empty() || errno != 0 || *end != '\0' || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
    out = v;
    return true;
}

}  // namespace

std::string InputSession::headerText(long seed, const std::string& assets, const std::string& profile,
                                     const std::string& profileData) {
    std::string text = std::string(kMagic) + "\nseed " + std::to_string(seed) + "\n";
    if (!assets.empty()) text += "assets " + assets + "\n";
    if (!profile.empty()) text += "profile " + profile + "\n";
    if (!profileData.empty()) {
        // In hexadecimal: a profile is a few kilobytes, and the recording stays lines of words.
        static constexpr char kDigits[] = "0123456789abcdef";
        text += "profile-file ";
        for (const unsigned char c : profileData) {
            // High half first: byte 79 (0x4f) becomes "4f", which load turns back with 4 * 16 +
            // 15.
            text += kDigits[c >> 4];
            text += kDigits[c & 15];
        }
        text += "\n";
    }
    return text;
}

// The fields after the kind depend on it: a touch has its id and location, a key its code as a
// number, and a window event nothing. load refuses extra words, so a field added here must be
// parsed there too.
std::string InputSession::inputLine(const InputRecord& r) {
    char line[160];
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
    return line;
}

std::string InputSession::reachedLine(uint64_t frame) { return std::string(kReached) + " " + std::to_string(frame) + "\n"; }

std::string InputSession::endLine(uint64_t frame) { return "end " + std::to_string(frame) + "\n"; }

bool InputSession::save(const std::string& file) const {
    std::string text = headerText(seed, assets, profile, profileData);
    for (const InputRecord& r : inputs) text += inputLine(r);
    text += endLine(endFrame);
    if (const std::string failure = writeWholeFile(file, text); !failure.empty()) {
        log("InputSession: cannot write \"%s\" (%s)", file.c_str(), failure.c_str());
        return false;
    }
    return true;
}

// Works in three stages: read and split the file, parse each line with parseLine, then check the
// file as a whole. `out` is filled as lines are parsed, so on failure it may hold part of a
// session.
bool InputSession::load(const std::string& file, InputSession& out, std::string& error) {
    // Through the checked read: a folder, a pipe, /dev/zero or a read error is refused, not waited on.
    FileRead read = readRegularFile(file, kMaxBytes);
    if (!read.ok()) {
        error = "\"" + file + "\" " + read.failure;
        return false;
    }
    const std::string all(read.bytes.begin(), read.bytes.end());
    read.bytes = {};
    // Counted before splitting, because a file of mostly newlines passes the byte limit yet would
    // make one string per line.
    if (const size_t count = static_cast<size_t>(std::count(all.begin(), all.end(), '\n')); count > kMaxLines) {
        error = file + ": " + std::to_string(count) + " lines is past the most a recording holds (" +
                std::to_string(kMaxLines) + ")";
        return false;
    }
    // A final newline adds no empty line: "a\nb\n" gives two lines, and "a\nb" gives the same two
    // with the last one marked torn below.
    std::vector<std::string> lines;
    for (size_t at = 0; at < all.size();) {
        const size_t newline = all.find('\n', at);
        lines.push_back(all.substr(at, newline == std::string::npos ? std::string::npos : newline - at));
        at = newline == std::string::npos ? all.size() : newline + 1;
    }
    // A writer killed mid-line leaves its last line without a newline.
    const bool lastLineTorn = !all.empty() && all.back() != '\n';

    // Resets whatever the caller's session held, since the duplicate checks below treat a filled
    // field as a line already seen.
    out = InputSession{};
    int lineNo = 0;
    // Reads lineNo by reference, so the message names the line being parsed, or the last one read
    // for the checks after the loop.
    auto fail = [&](const std::string& what) {
        error = file + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    bool seenSeed = false, seenEnd = false, seenAssets = false;
    uint64_t reached = 0;
    bool seenReached = false;
    std::string tornError;  // the parse error of a torn last line, kept in case the file has an end
    for (const std::string& text : lines) {
        ++lineNo;
        if (lineNo == 1) {
            if (text != kMagic) return fail("not a recorded session (expected \"" + std::string(kMagic) + "\")");
            continue;
        }
        if (text.empty()) continue;
        if (seenEnd) return fail("text after the end line");
        std::string lineError;
        // Stores the message instead of failing at once, because the loop must first decide
        // whether the line is a torn last one, whose error can be forgiven.
        const auto bad = [&](const std::string& what) {
            lineError = what;
            return false;
        };
        // Parses one line by its first word: a known keyword, or otherwise a frame number that
        // begins an input. Returns false with lineError set when the line is malformed.
        const auto parseLine = [&]() -> bool {
            std::istringstream words(text);
            std::string first, second, rest;
            words >> first >> second;
            if (first == "seed") {
                uint64_t seed = 0;
                // The upper limit keeps the seed within a 32-bit long, so the cast below cannot
                // change it on platforms where long is that small.
                if (seenSeed || !parseUnsigned(second, seed) || seed > 0x7fffffffULL) return bad("bad seed line");
                out.seed = static_cast<long>(seed);
                seenSeed = true;
                return true;
            }
            if (first == "profile") {
                words >> rest;
                if (!out.profile.empty() || second.empty() || !rest.empty() ||
                    second.find_first_not_of("0123456789abcdef") != std::string::npos)
                    return bad("bad profile line");
                out.profile = second;
                return true;
            }
            if (first == "profile-file") {
                words >> rest;
                // Two digits make a byte, so an odd length is refused; the decoding loop below
                // relies on that when it reads second[i + 1].
                if (!out.profileData.empty() || second.size() % 2 != 0 || !rest.empty() ||
                    second.find_first_not_of("0123456789abcdef") != std::string::npos)
                    return bad("bad profile-file line");
                // Relies on the check above: only 0-9 and a-f get here, so '7' gives 7 and 'c'
                // gives 12.
                const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
                for (size_t i = 0; i < second.size(); i += 2)
                    out.profileData += static_cast<char>(digit(second[i]) * 16 + digit(second[i + 1]));
                return true;
            }
            if (first == "assets") {
                words >> rest;
                if (seenAssets || second.empty() || !rest.empty() ||
                    second.find_first_not_of("0123456789abcdef") != std::string::npos)
                    return bad("bad assets line");
                out.assets = second;
                seenAssets = true;
                return true;
            }
            if (first == kReached) {
                uint64_t frame = 0;
                // Marks may repeat a step but not go back, so the last one accepted is also the
                // highest.
                if (!parseUnsigned(second, frame) || frame < reached || frame > kMaxFrames) return bad("bad reached line");
                reached = frame;
                seenReached = true;
                return true;
            }
            if (first == "end") {
                if (!parseUnsigned(second, out.endFrame)) return bad("bad end line");
                if (out.endFrame > kMaxFrames)
                    return bad("the end frame " + second + " is past the longest session a recording holds (" +
                               std::to_string(kMaxFrames) + " steps)");
                seenEnd = true;
                return true;
            }
            InputRecord r;
            if (!parseUnsigned(first, r.frame)) return bad("expected a frame number");
            // Equal numbers are fine, as several inputs can be queued before the same step. The
            // order lets the checks at the end look at the last input alone.
            if (!out.inputs.empty() && r.frame < out.inputs.back().frame) return bad("frame numbers go backwards");
            bool known = false;
            for (const KindName& k : kKinds) {
                if (second == k.name) {
                    r.kind = k.kind;
                    known = true;
                }
            }
            if (!known) return bad("unknown input \"" + second + "\"");
            // Reads one word more than the longest input has, so that surplus text is noticed.
            // Words that are absent stay empty, which the number parsers refuse.
            std::string a, b, c, extra;
            words >> a >> b >> c >> extra;
            if (isTouch(r.kind)) {
                uint64_t id = 0;
                if (!parseUnsigned(a, id) || id > kMaxTouchId) return bad("bad touch id");
                r.id = static_cast<int>(id);
                if (!parseCoordinate(b, r.location.x) || !parseCoordinate(c, r.location.y)) return bad("bad touch location");
                if (!extra.empty()) return bad("text after the touch");
            } else if (isKey(r.kind)) {
                uint64_t key = 0;
                // Checked while still a plain number, so the cast below cannot produce a value
                // beyond the last key code.
                if (!parseUnsigned(a, key) || key > static_cast<uint64_t>(kLastKeyCode)) return bad("bad key code");
                r.key = static_cast<KeyCode>(key);
                if (!b.empty()) return bad("text after the key");
            } else if (!a.empty()) {
                return bad("text after the window event");
            }
            out.inputs.push_back(r);
            return true;
        };
        if (!parseLine()) {
            // A bad line is forgiven only when it is the last and lacks its newline, as a write
            // that was interrupted leaves it. The error is kept, because without a reached mark
            // the file is refused after all. A bad line anywhere else fails the load.
            if (lastLineTorn && static_cast<size_t>(lineNo) == lines.size()) {
                tornError = lineError;
                break;
            }
            return fail(lineError);
        }
    }
    if (lineNo == 0) return fail("empty file");
    if (!seenSeed) return fail("no seed line");
    if (!seenEnd) {
        // Without an end line or a mark there is no telling how many steps ran, so the file is
        // refused. A torn line's own error is reported first, being more precise.
        if (!seenReached) {
            if (!tornError.empty()) return fail(tornError);
            return fail("no end line (the recording was cut short)");
        }
        // What the writer flushed before it died: the steps it reached and the inputs they handled.
        out.cutShort = true;
        // Inputs beyond the mark are dropped below: with a last mark of 120 and inputs at 118, 121
        // and 130, only the one at 118 stays.
        out.endFrame = reached;
        while (!out.inputs.empty() && out.inputs.back().frame > reached) out.inputs.pop_back();
        return true;
    }
    if (!tornError.empty()) return fail(tornError);
    // Inputs are in frame order, so checking the last covers them all.
    if (!out.inputs.empty() && out.inputs.back().frame > out.endFrame) return fail("an input after the end frame");
    return true;
}

}  // namespace eng
