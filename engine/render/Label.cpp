/*
 * Shows a string in one of two ways: as one quad per glyph cut from a bitmap font's pages, or as a
 * single picture the platform's text rasteriser draws. Which one applies is settled at creation: a
 * set `font_` sends text changes to the glyph layout, otherwise the string is rasterised again.
 * Both paths set the content size along with what they build, and draw() turns the stored result
 * into quads. The raster scale is shared by all labels, and a change to it reaches a label at its
 * next draw.
 */
#include "engine/render/Label.h"

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturedQuad.h"

namespace eng {

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text) {
    Label* label = new Label();
    if (label->initWithBMFont(fntFile, text)) return static_cast<Label*>(label->autorelease());
    delete label;
    return nullptr;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize) {
    Label* label = new Label();
    if (label->initWithSystemFont(text, fontName, fontSize)) return static_cast<Label*>(label->autorelease());
    delete label;
    return nullptr;
}

Label::Label() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text) {
    BMFontConfiguration* font = BMFontConfiguration::getOrLoad(fntFile);
    if (!font) return false;
    // Glyphs refer to pages by index, so a page without a file name still takes a null slot;
    // skipping it would shift the pages after it.
    for (const std::string& page : font->getPageFiles()) {
        Texture2D* texture = page.empty() ? nullptr : TextureCache::getInstance().addImage(page);
        if (!page.empty() && !texture) {
            log("Label: font \"%s\" is missing its page \"%s\"", fntFile.c_str(), page.c_str());
            return false;
        }
        pages_.emplace_back(texture);
    }
    font_ = font;
    text_ = text;
    return layOutBitmapText();
}

bool Label::initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize) {
    systemFont_ = fontName;
    systemFontSize_ = fontSize;
    text_ = text;
    return rasterizeSystemText();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    if (font_) layOutBitmapText();
    else rasterizeSystemText();
}

// Works downwards from the top of the block with y pointing up. With two lines of height 20,
// `lineTop` starts at 40 and drops to 20; on the first line a glyph with yOffset 3 and height 12
// spans y 25 to 37.
bool Label::layOutBitmapText() {
    glyphs_.clear();
    const std::vector<uint32_t> codepoints = decodeUtf8(text_);
    const float lineHeight = font_->getLineHeight();
    const int lineCount = 1 + int(std::count(codepoints.begin(), codepoints.end(), uint32_t('\n')));
    const float height = lineHeight * float(lineCount);
    float widest = 0, penX = 0, lineTop = height;
    uint32_t previous = 0;
    static std::set<std::pair<const BMFontConfiguration*, uint32_t>> reported;  // one log line per missing glyph
    for (uint32_t cp : codepoints) {
        if (cp == '\n') {
            penX = 0;
            lineTop -= lineHeight;
            // Keeps the first glyph of a line from being kerned against the last one of the line
            // above.
            previous = 0;
            continue;
        }
        const BMFontConfiguration::Glyph* g = font_->findGlyph(cp);
        if (!g) {
            if (reported.insert({font_.get(), cp}).second) log("Label: bitmap font has no glyph U+%04X", unsigned(cp));
            // A missing glyph takes no room and leaves `previous` alone, so its neighbours are
            // kerned as if adjacent.
            continue;
        }
        penX += font_->getKerning(previous, cp);
        const float top = lineTop - g->yOffset;
        glyphs_.push_back({Rect(penX + g->xOffset, top - g->rect.size.height, g->rect.size.width, g->rect.size.height),
                           g->rect, g->page});
        // A glyph may reach past its advance: from pen 0, advance 8, xOffset 1 and width 10 give
        // 11.
        widest = std::max(widest, std::max(penX + g->xAdvance, penX + g->xOffset + g->rect.size.width));
        penX += g->xAdvance;
        previous = cp;
    }
    setContentSize(Size(widest, text_.empty() ? 0 : height));
    return true;
}

namespace {
float gRasterScale = 1;
}

void Label::setRasterScale(float scale) {
    gRasterScale = scale >= 1 ? std::min(scale, kMaxRasterScale) : 1;  // also catches NaN
}

float Label::getRasterScale() { return gRasterScale; }

// Draws at the scaled font size but reports the size at scale 1, so layout does not depend on the
// scale: size 20 at scale 2 is drawn at 40 and measured at 20.
bool Label::rasterizeSystemText() {
    const float scale = gRasterScale;
    Image image;
    int width = 0, height = 0;
    TextRasterizer& rasterizer = Platform::textRasterizer();
    // At scale 1 the picture gives the size; else the size at 1 is measured, not drawn.
    if (!rasterizer.rasterize(text_, systemFont_, systemFontSize_ * scale, image) ||
        (scale != 1 && !rasterizer.measure(text_, systemFont_, systemFontSize_, width, height))) {
        log("Label: no font for \"%s\" (font \"%s\")", text_.c_str(), systemFont_.c_str());
        rendered_.reset();
        setContentSize(Size());
        return false;
    }
    // Must come before the image is moved into the texture.
    const Size size = scale != 1 ? Size(float(width), float(height)) : Size(float(image.width), float(image.height));
    rendered_ = Texture2D::createWithImage(std::move(image));
    renderedScale_ = scale;
    renderedSize_ = rendered_ ? size : Size();
    setContentSize(renderedSize_);
    return true;
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) {
    const Color3B& c = getColor();
    const Color4B color{c.r, c.g, c.b, opacity};
    // May reset `rendered_` on failure, hence the separate test below.
    if (rendered_ && renderedScale_ != gRasterScale) rasterizeSystemText();
    if (rendered_) {
        Vertex quad[4];
        buildTexturedQuad(quad, transform, Rect(Vec2(), renderedSize_), *rendered_,
                          Rect(Vec2(), rendered_->getContentSize()), false, false, false, color);
        renderer.drawQuad(rendered_.get(), quad);
        return;
    }
    for (const PlacedGlyph& g : glyphs_) {
        Texture2D* page = pages_[size_t(g.page)].get();
        Vertex quad[4];
        buildTexturedQuad(quad, transform, g.dest, *page, g.source, false, false, false, color);
        renderer.drawQuad(page, quad);
    }
}

}  // namespace eng
