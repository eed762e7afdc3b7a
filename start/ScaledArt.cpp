#include "start/ScaledArt.h"

#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "start/LoadResourceLayer.h"

namespace ScaledArt {

bool suits(float outputScale) { return outputScale >= kFromOutputScale; }

void follow(float outputScale) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const bool finer = suits(outputScale);
    if (finer == !files.getScaledArt().empty()) return;
    files.setScaledArt(finer ? kFolder : "", kPixelsPerUnit);
    eng::logDebug("art: %s (output at %.2f pixels a design unit)", finer ? "the finer atlases" : "the design-size atlases",
                  double(outputScale));
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    if (!frames.findSpriteFrame("collider.png")) return;  // before the loading screen has registered any
    frames.removeSpriteFrames();
    eng::ArmatureDataManager::getInstance().clear();
    LoadResourceLayer::registerEverything();
}

}  // namespace ScaledArt
