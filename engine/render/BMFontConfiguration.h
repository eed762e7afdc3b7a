#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

/// A bitmap font read from the text .fnt format (info, common, page, char and kerning lines).
/// Loaded fonts are cached by file name for the process.
class BMFontConfiguration final : public Ref {
public:
    struct Glyph {
        Rect rect;           // pixels in its page, origin top-left
        float xOffset = 0;   // from the pen to the glyph's left edge
        float yOffset = 0;   // from the line's top down to the glyph's top edge
        float xAdvance = 0;  // pen step after the glyph
        int page = 0;
    };

    /// The cached font of `fntFile` (found through FileUtils), loading it now if needed; nullptr
    /// and one log line when it is missing or malformed. Not retained for the caller.
    static BMFontConfiguration* getOrLoad(const std::string& fntFile);
    /// Parses .fnt text; page file names are taken relative to `folder`. nullptr and `error`
    /// set when a required line (common, page, char) is missing or malformed. Autoreleased.
    static BMFontConfiguration* createFromText(const std::string& text, const std::string& folder, std::string* error);

    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    float getFontSize() const { return fontSize_; }
    /// Page image files, by page id.
    const std::vector<std::string>& getPageFiles() const { return pages_; }
    /// nullptr when the font has no glyph for `codepoint`.
    const Glyph* findGlyph(uint32_t codepoint) const;
    /// Extra pen step between `first` and `second` (0 when none).
    float getKerning(uint32_t first, uint32_t second) const;

    bool init() { return true; }

private:
    float lineHeight_ = 0, base_ = 0, fontSize_ = 0;
    std::vector<std::string> pages_;
    std::map<uint32_t, Glyph> glyphs_;
    std::map<std::pair<uint32_t, uint32_t>, float> kerning_;
};

/// UTF-8 → code points; malformed bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace eng
