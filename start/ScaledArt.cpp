/*
 * Switches the atlases between design size and a finer set as the output scale crosses a
 * threshold. The choice is held by FileUtils, and inUse reads it back from there. When the finer
 * files arrive later, filesArrived queues the loaded atlases and readNext reloads them one per
 * call.
 */
#include "start/ScaledArt.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"

namespace ScaledArt {

bool suits(float outputScale) { return outputScale >= kFromOutputScale; }

void follow(float outputScale) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const bool finer = suits(outputScale);
    if (finer == inUse()) return;
    // Set before the reload below, which should read from the folder chosen here.
    files.setScaledArt(finer ? kFolder : "", kPixelsPerUnit);
    eng::logDebug("art: %s (output at %.2f pixels a design unit)", finer ? "the finer atlases" : "the design-size atlases",
                  double(outputScale));
    eng::SpriteFrameCache::getInstance().reloadSpriteFrames();  // the armatures' atlases among them
}

bool inUse() { return !eng::FileUtils::getInstance().getScaledArt().empty(); }

namespace {
std::vector<std::string> waiting;  // atlases to read again, last first
}  // namespace

void filesArrived() {
    if (!inUse()) return;
    eng::FileUtils::getInstance().setScaledArt(kFolder, kPixelsPerUnit);  // forgets the names found without them
    waiting = eng::SpriteFrameCache::getInstance().getLoadedFiles();
}

// Returns whether more remain: with three queued, the calls give true, true, false.
bool readNext() {
    if (waiting.empty()) return false;
    eng::SpriteFrameCache::getInstance().reloadSpriteFrames(waiting.back());
    waiting.pop_back();
    return !waiting.empty();
}

}  // namespace ScaledArt
