#pragma once
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

/// Text drawn from a character map: a glyph strip of fixed-size cells, read left to right and
/// top to bottom, the first cell being `startChar`. Content size is (characters × item width,
/// item height); anchor (0, 0). Characters outside the map are left blank.
class LabelAtlas final : public Node {
public:
    /// nullptr (one log line) when the character map cannot be loaded or the cell size is not positive.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startChar);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Texture2D* getTexture() const { return texture_.get(); }

    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) override;

private:
    std::string text_;
    RefPtr<Texture2D> texture_;
    int itemWidth_ = 0, itemHeight_ = 0, startChar_ = '0';
};

}  // namespace eng
