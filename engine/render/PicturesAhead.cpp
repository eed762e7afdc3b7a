/*
 * Loads planned pictures through the texture cache, one per step call, and holds references to
 * them until release or a new plan.
 */
#include "engine/render/PicturesAhead.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace eng {

void PicturesAhead::plan(std::vector<std::string> names) {
    release();
    names_ = std::move(names);
}

bool PicturesAhead::step() {
    const uint64_t frame = Director::getInstance().getTotalFrames();
    for (const RefPtr<Texture2D>& texture : held_) texture->noteUsed(frame);
    if (next_ >= names_.size()) return false;
    // The index advances even when no texture comes back, so a failed picture is passed over.
    if (Texture2D* texture = TextureCache::getInstance().addImage(names_[next_++])) held_.emplace_back(texture);
    return true;
}

void PicturesAhead::release() {
    names_.clear();
    next_ = 0;
    held_.clear();
}

}  // namespace eng
