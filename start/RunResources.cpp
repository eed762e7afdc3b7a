#include "start/RunResources.h"

#include <string>

#include "engine/anim/ArmatureDataManager.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "start/ResourceLists.h"

namespace {
// The files weigh the most on a slow link; decoding their images is the last stretch of the bar.
constexpr float kFilesShareOfBar = 0.8f;
// The loads start this long after the menu is asked for, so its first frames decode nothing
// (where images decode on the main thread, as in the browser).
constexpr float kAfterMenu = 0.25f;
constexpr const char* kStartKey = "RunResources.start";

struct State {
    bool filesHere = true;
    float filesShare = 1;
    bool menuUp = false;
    bool started = false;
    size_t done = 0;  // images of the chain arrived or failed
    bool ready = false;
    eng::Node* timer = nullptr;  // the target of the delayed start, retained; kept to the end
                                 // of the process (its destruction would outlive the director's)
};
State& state() {
    static State s;
    return s;
}

size_t chainLength() { return ResourceLists::runAtlases().size() + ResourceLists::runAnimations().size(); }

/// Loads the chain's image `index`: the run's atlases, then its animations' pictures (each
/// animation is registered once its picture is in, so registering decodes nothing). One a
/// frame: each asks for the next when it arrives.
void loadStep(size_t index) {
    const auto& atlases = ResourceLists::runAtlases();
    const auto& animations = ResourceLists::runAnimations();
    if (index >= chainLength()) {
        state().ready = true;
        return;
    }
    const bool atlas = index < atlases.size();
    const std::string image = atlas ? atlases[index] : animations[index - atlases.size()].image;
    eng::TextureCache::getInstance().addImageAsync(image, [index, atlas, image](eng::Texture2D* texture) {
        if (!state().started) return;  // reset meanwhile (tests)
        if (atlas && texture) {
            ResourceLists::registerAtlas(image, texture);
        } else if (!atlas) {
            eng::ArmatureDataManager::getInstance().addArmatureFileInfo(
                ResourceLists::runAnimations()[index - ResourceLists::runAtlases().size()].file);
        }
        state().done = index + 1;
        loadStep(index + 1);
    });
}

void startWhenPossible() {
    State& s = state();
    if (s.started || s.ready || !s.menuUp || !s.filesHere) return;
    s.started = true;
    if (!s.timer) {
        s.timer = eng::Node::create();
        s.timer->retain();
    }
    eng::Director::getInstance().getScheduler().schedule([](float) { loadStep(0); }, s.timer, kAfterMenu, true,
                                                         kStartKey, false);
}
}  // namespace

void RunResources::expectFiles() {
    state().filesHere = false;
    state().filesShare = 0;
}

bool RunResources::filesAreHere() { return state().filesHere; }

void RunResources::filesReceived(float share) { state().filesShare = share < 0 ? 0 : share > 1 ? 1 : share; }

void RunResources::filesArrived() {
    state().filesHere = true;
    state().filesShare = 1;
    startWhenPossible();
}

void RunResources::menuIsUp() {
    state().menuUp = true;
    startWhenPossible();
}

bool RunResources::ready() { return state().ready; }

float RunResources::share() {
    const State& s = state();
    if (s.ready) return 1;
    const float images = static_cast<float>(s.done) / static_cast<float>(chainLength());
    return kFilesShareOfBar * s.filesShare + (1 - kFilesShareOfBar) * images;
}

void RunResources::askedWithTheMenu() { state().started = true; }

void RunResources::markReady() { state().ready = true; }

void RunResources::reset() {
    if (state().timer) state().timer->release();
    state() = State{};
}
