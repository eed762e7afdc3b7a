/*
 * Gives each fuzz run the same ground to work on: the constructor, run once, copies the assets
 * into a temporary folder and points file look-up at it. A run then writes its input, loads and
 * draws it, and calls settle last, since the caches and the release pool are shared by the whole
 * process.
 */
#include "fuzz/FuzzWorkspace.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/storage/FileUtils.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/HeadlessRenderer.h"

namespace fs = std::filesystem;

namespace {

std::string& workspaceRoot() {
    static std::string root;
    return root;
}

void removeWorkspace() {
    std::error_code ignored;
    if (!workspaceRoot().empty()) fs::remove_all(workspaceRoot(), ignored);
}

}  // namespace

FuzzWorkspace& FuzzWorkspace::get() {
    static FuzzWorkspace* workspace = new FuzzWorkspace();  // lives until exit, like the caches it feeds
    return *workspace;
}

FuzzWorkspace::FuzzWorkspace() {
    // mkdtemp replaces the six X characters in this buffer with the name it made.
    std::string pattern = (fs::temp_directory_path() / "runner-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("fuzz workspace");
        std::abort();
    }
    root_ = pattern;
    // Set before atexit below: exit handlers and static destructors run in reverse order, so the
    // string is still alive when removeWorkspace reads it.
    workspaceRoot() = root_;
    eng::installDefaultPlatformServices();
    std::atexit(removeWorkspace);
    fs::copy(RUNNER_ASSET_DIR, root_, fs::copy_options::recursive);
    eng::FileUtils::getInstance().setAssetRoot(root_);
    eng::FileUtils::getInstance().setWritablePath(root_ + "/data");
    // Millions of inputs each log a line; the parsers' messages are not what is being tested.
    eng::setLogSink([](const std::string&) {});
}

void FuzzWorkspace::write(const std::string& name, const uint8_t* data, size_t size) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::perror(path(name).c_str());
        std::abort();
    }
}

// Textures go last because only unused ones are dropped; the second drain lets go of anything that
// clearing the caches may have put in the pool.
void FuzzWorkspace::settle() const {
    eng::AutoreleasePool::current().drain();
    eng::ArmatureDataManager::getInstance().clear();
    eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    eng::AutoreleasePool::current().drain();
    eng::TextureCache::getInstance().removeUnusedTextures();
}

void FuzzWorkspace::draw(eng::Node* node) const {
    eng::HeadlessRenderer renderer(eng::Director::getInstance().getWinSize());
    node->visit(renderer, eng::AffineTransform::identity(), 255);
    renderer.flush();
}
