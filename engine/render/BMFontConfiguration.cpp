/*
 * Parses textual BMFont descriptions into page, glyph and kerning tables and caches the finished
 * fonts by path. A load goes from the cache lookup to reading the file, then `createFromText`
 * splits each line into fields and converts the numbers. A font is handed out only when the whole
 * text has passed its checks. Failures are logged but not cached, so the next request tries the
 * file again.
 */
#include "engine/render/BMFontConfiguration.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace eng {
namespace {

constexpr int kMaxPages = 64;  // a page id above this is a corrupt file, not a font
// A float holds whole numbers exactly up to 16,777,216, so ids up to this limit (1,114,111)
// survive being parsed as floats.
constexpr float kMaxCodepoint = 0x10FFFF;  // char and kerning ids beyond Unicode are corrupt

/// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> fieldsOf(const std::string& line, std::string& tag) {
    // The line `char id=65 x=2` gives the tag "char" and the fields id "65" and x "2". A key
    // without '=' gets an empty value, and a repeated key keeps its last one.
    std::map<std::string, std::string> fields;
    size_t i = 0;
    // Counting '\r' as space keeps the line ending of CRLF files out of the last value.
    auto skipSpace = [&] { while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i; };
    skipSpace();
    const size_t tagStart = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    tag = line.substr(tagStart, i - tagStart);
    for (;;) {
        skipSpace();
        if (i >= line.size()) break;
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        std::string value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                const size_t close = line.find('"', i + 1);
                // An unclosed quote takes the rest of the line as its value.
                const size_t end = close == std::string::npos ? line.size() : close;
                value = line.substr(i + 1, end - i - 1);
                i = end == line.size() ? end : end + 1;
            } else {
                const size_t valueStart = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(valueStart, i - valueStart);
            }
        }
        fields[key] = value;
    }
    return fields;
}

// The whole value must be a finite number: "12px" is refused. A missing or empty field leaves
// `out` untouched, which is how optional fields keep their defaults.
bool number(const std::map<std::string, std::string>& fields, const char* key, float& out) {
    auto it = fields.find(key);
    if (it == fields.end() || it->second.empty()) return false;
    char* end = nullptr;
    out = std::strtof(it->second.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

std::map<std::string, RefPtr<BMFontConfiguration>>& fontCache() {
    static std::map<std::string, RefPtr<BMFontConfiguration>> cache;
    return cache;
}

}  // namespace

// The lead byte tells how many bytes follow, and each of those adds six bits. E2 82 AC starts with
// 2, becomes 0x82, then 0x20AC.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        size_t extra = 0;
        uint32_t cp = c;
        if (c >= 0x80) {
            if ((c >> 5) == 0x6) { extra = 1; cp = c & 0x1F; }
            else if ((c >> 4) == 0xE) { extra = 2; cp = c & 0x0F; }
            else if ((c >> 3) == 0x1E) { extra = 3; cp = c & 0x07; }
            else { out.push_back(0xFFFD); ++i; continue; }
        }
        // Checked before the loop reads ahead, so a sequence cut off by the end of the text is
        // never read past it.
        bool ok = i + extra < n;
        for (size_t k = 1; ok && k <= extra; ++k) {
            ok = (s[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Only one byte is skipped, so a good character after a broken lead survives: E2 41 gives
        // U+FFFD and then 'A'.
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// The path is the cache key exactly as given, so two spellings of one file load two fonts. The
// caller gets a borrowed pointer.
BMFontConfiguration* BMFontConfiguration::getOrLoad(const std::string& fntFile) {
    auto& cache = fontCache();
    if (auto it = cache.find(fntFile); it != cache.end()) return it->second.get();
    const std::string text = FileUtils::getInstance().getStringFromFile(fntFile);
    if (text.empty()) {
        log("BMFont: font \"%s\" %s", fntFile.c_str(), FileUtils::getInstance().whyNotRead(fntFile).c_str());
        return nullptr;
    }
    // The slash stays on the folder, because page file names are appended directly: "fonts/a.fnt"
    // gives "fonts/".
    const auto slash = fntFile.find_last_of('/');
    std::string error;
    BMFontConfiguration* font =
        createFromText(text, slash == std::string::npos ? "" : fntFile.substr(0, slash + 1), &error);
    if (!font) {
        log("BMFont: font \"%s\" is malformed (%s)", fntFile.c_str(), error.c_str());
        return nullptr;
    }
    cache[fntFile] = font;
    return font;
}

// `why` holds the first error and ends the loop. Lines with other tags are skipped, and `*error`
// is written only on failure.
BMFontConfiguration* BMFontConfiguration::createFromText(const std::string& text, const std::string& folder,
                                                         std::string* error) {
    RefPtr<BMFontConfiguration> font = createAutoreleased<BMFontConfiguration>();
    std::string why;
    bool haveCommon = false;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (why.empty() && std::getline(lines, line)) {
        ++lineNumber;
        std::string tag;
        const auto fields = fieldsOf(line, tag);
        float a = 0, b = 0, c = 0, d = 0;
        if (tag == "info") {
            number(fields, "size", font->fontSize_);
        } else if (tag == "common") {
            if (!number(fields, "lineHeight", font->lineHeight_)) why = "common line without lineHeight";
            number(fields, "base", font->base_);
            haveCommon = true;
        } else if (tag == "page") {
            auto file = fields.find("file");
            // The range is checked before the id becomes an index, which also bounds the resize
            // below.
            if (!number(fields, "id", a) || !(a >= 0 && a < kMaxPages) || file == fields.end() || file->second.empty()) {
                why = "bad page line " + std::to_string(lineNumber);
                break;
            }
            // Pages may come in any order: id 2 first makes three entries, with 0 and 1 empty
            // until their own lines arrive.
            if (font->pages_.size() <= size_t(a)) font->pages_.resize(size_t(a) + 1);
            font->pages_[size_t(a)] = folder + file->second;
        } else if (tag == "char") {
            Glyph g;
            float id = 0, page = 0;
            // Zero width or height is accepted, so a glyph can have no picture and still advance
            // the text.
            if (!number(fields, "id", id) || !number(fields, "x", a) || !number(fields, "y", b) ||
                !number(fields, "width", c) || !number(fields, "height", d) || id < 0 || id > kMaxCodepoint || c < 0 ||
                d < 0) {
                why = "bad char line " + std::to_string(lineNumber);
                break;
            }
            g.rect = Rect(a, b, c, d);
            number(fields, "xoffset", g.xOffset);
            number(fields, "yoffset", g.yOffset);
            number(fields, "xadvance", g.xAdvance);
            // A char line without a page field stays on page 0.
            number(fields, "page", page);
            g.page = page >= 0 && page < kMaxPages ? int(page) : -1;  // -1 fails the page check below
            font->glyphs_[uint32_t(id)] = g;
        } else if (tag == "kerning") {
            // A bad kerning line is dropped without failing the font; the pair then has no
            // adjustment.
            if (number(fields, "first", a) && number(fields, "second", b) && number(fields, "amount", c) && a >= 0 &&
                a <= kMaxCodepoint && b >= 0 && b <= kMaxCodepoint)
                font->kerning_[{uint32_t(a), uint32_t(b)}] = c;
        }
    }
    if (why.empty() && !haveCommon) why = "no common line";
    if (why.empty() && font->pages_.empty()) why = "no page line";
    if (why.empty() && font->glyphs_.empty()) why = "no char lines";
    // This waits until all lines are read, since a char line may come before its page line. With
    // pages 0 and 1 loaded, a glyph on page 2 fails, as does one on a gap left by the resize.
    for (const auto& [id, g] : font->glyphs_) {
        if (why.empty() && (g.page < 0 || size_t(g.page) >= font->pages_.size() || font->pages_[size_t(g.page)].empty()))
            why = "char " + std::to_string(id) + " on a missing page";
    }
    if (!why.empty()) {
        if (error) *error = why;
        return nullptr;
    }
    return font.get();
}

// The pointer leads into the font's own table, so it must not outlive the font; nullptr means the
// font lacks the character.
const BMFontConfiguration::Glyph* BMFontConfiguration::findGlyph(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// Order matters: (A, V) and (V, A) are separate entries.
float BMFontConfiguration::getKerning(uint32_t first, uint32_t second) const {
    auto it = kerning_.find({first, second});
    return it == kerning_.end() ? 0 : it->second;
}

}  // namespace eng
