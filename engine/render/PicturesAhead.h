#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace eng {

/// The pictures a screen to come will read, decoded into the texture cache one a step while
/// the screen before it shows, so the frame that builds it does not decode them all at once.
/// Held (and kept from being unloaded as idle) until released; the texture cache then keeps
/// only those a screen holds. Main thread only.
class PicturesAhead {
public:
    /// Starts over with `names` (asset names, as the screen will ask for them).
    void plan(std::vector<std::string> names);
    /// Decodes the next picture and marks those made so far as used this frame; false once
    /// every picture is in.
    bool step();
    /// Lets go of every picture made and of the plan.
    void release();
    bool isPlanned() const { return !names_.empty(); }

private:
    std::vector<std::string> names_;
    size_t next_ = 0;
    std::vector<RefPtr<Texture2D>> held_;
};

}  // namespace eng
