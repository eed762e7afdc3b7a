/*
 * Draws a string as textured quads cut from a grid of equal cells, one byte of text per cell.
 * initWithString must succeed before draw, which reads the texture and divides by the cell size.
 * setString only replaces the text and content size, since the quads are built afresh on each
 * draw.
 */
#include "engine/render/LabelAtlas.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturedQuad.h"

namespace eng {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startChar) {
    LabelAtlas* label = new LabelAtlas();
    if (label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar))
        return static_cast<LabelAtlas*>(label->autorelease());
    delete label;
    return nullptr;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                                int startChar) {
    if (itemWidth <= 0 || itemHeight <= 0) {
        log("LabelAtlas: character map \"%s\" given cell size %dx%d", charMapFile.c_str(), itemWidth, itemHeight);
        return false;
    }
    Texture2D* texture = TextureCache::getInstance().addImage(charMapFile);
    if (!texture) return false;
    texture_ = texture;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    text_ = text;
    setContentSize(Size(float(text_.size() * size_t(itemWidth_)), float(itemHeight_)));
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    setContentSize(Size(float(text_.size() * size_t(itemWidth_)), float(itemHeight_)));
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) {
    const int columns = int(texture_->getContentSize().width) / itemWidth_;  // cells are in design units
    const int rows = int(texture_->getContentSize().height) / itemHeight_;
    const Color3B& c = getColor();
    const Color4B color{c.r, c.g, c.b, opacity};
    for (size_t i = 0; i < text_.size(); ++i) {
        // The unsigned cast keeps bytes above 127 from turning negative. With startChar '0' (48),
        // '7' (55) gives cell 7; in a map 4 columns wide that is column 3 of row 1.
        const int cell = int(static_cast<unsigned char>(text_[i])) - startChar_;
        // Zero columns means the texture is narrower than one cell; the test also keeps the modulo
        // below from dividing by zero. A skipped byte still takes its width, because dest is
        // placed by i.
        if (cell < 0 || columns <= 0 || cell >= columns * rows) continue;
        const Rect source(float((cell % columns) * itemWidth_), float((cell / columns) * itemHeight_), float(itemWidth_),
                          float(itemHeight_));
        const Rect dest(float(i * size_t(itemWidth_)), 0, float(itemWidth_), float(itemHeight_));
        Vertex quad[4];
        buildTexturedQuad(quad, transform, dest, *texture_, source, false, false, false, color);
        renderer.drawQuad(texture_.get(), quad);
    }
}

}  // namespace eng
