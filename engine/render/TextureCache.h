#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"

namespace eng {

class Node;

/// Textures by asset name, loaded once. The cache holds one reference to each texture; sprite
/// frames and sprites hold their own, which is what `removeUnusedTextures` looks at.
///
/// Asynchronous adds: the file is found on the main thread, read and decoded on one worker
/// thread (requests in order), and the texture is made and the callback called on the main
/// thread during a frame (a timer of the director's scheduler). A request for a texture that is
/// already cached still calls back during the next frame, never inside the call. Requests
/// outstanding when the director is reset are dropped without calling back.
class TextureCache {
public:
    static TextureCache& getInstance();
    ~TextureCache();

    /// The texture of an image file (PNG, JPEG) found through FileUtils, loaded now if needed.
    /// Not retained for the caller. nullptr (and one log line naming the file) when it cannot be
    /// found or decoded.
    Texture2D* addImage(const std::string& file);
    /// Caches a texture made from pixels under `key` (replacing one with the same key).
    Texture2D* addImage(Image image, const std::string& key);
    /// Loads `file` off the main thread, then calls `done` on the main thread with the texture
    /// (nullptr when it failed). When `boundTo` is given, it is kept alive until the load ends
    /// and `done` is skipped if everybody else has released it by then.
    void addImageAsync(const std::string& file, std::function<void(Texture2D*)> done, Node* boundTo = nullptr);
    /// Starts decoding `files` on the worker thread, in order, ahead of the loads that will ask
    /// for them (a window does it while it opens). A later load of one, of any kind, takes its
    /// pixels instead of decoding, or decodes it itself when the worker has not begun it yet, so
    /// what arrives and when is the same as without. Files not found or already cached are
    /// skipped; pixels nobody asks for are held until `removeAllTextures`.
    void prefetch(const std::vector<std::string>& files);
    /// Prefetched images no load has asked for yet.
    size_t prefetchedCount() const;
    /// Textures in the cache.
    size_t textureCount() const { return textures_.size(); }
    /// Bytes of pixels the cached textures hold, in memory or as a device copy (four a pixel, one
    /// pixel for a texture of one colour), each counted once: what a budget for the art is
    /// measured against.
    size_t residentBytes() const;
    /// The cached texture of `file`, or nullptr; never loads.
    Texture2D* getTextureForKey(const std::string& file) const;

    /// Unloads (Texture2D::unload) every texture of an image file not used for `idleFrames`
    /// frames of the director: a renderer that is the only one to draw marks what it draws, and
    /// reads a texture's file again when it comes back. Returns how many were unloaded.
    size_t unloadIdle(uint64_t idleFrames);
    /// Drops every texture nothing but the cache still holds.
    void removeUnusedTextures();
    void removeTexture(Texture2D* texture);
    /// Drops the cache's references to all textures (users keep theirs).
    void removeAllTextures();
    /// With `inline` on (and always under the virtual clock), asynchronous adds decode at once on
    /// the calling thread; their callbacks still come during the next frame, in request order.
    /// Seeded, recorded, replayed, headless and offscreen runs use it so the images arrive at the
    /// same frame every time, whatever the machine's speed.
    void setDecodeInline(bool on) { decodeInline_ = on; }
    bool isDecodeInline() const { return decodeInline_; }
    /// Asynchronous requests whose callback has not run yet.
    size_t pendingAsyncCount() const;
    /// Finishes the decoded asynchronous loads now (main thread). The frame loop calls it.
    void processFinishedLoads();

private:
    TextureCache();
    bool decodeInline_ = false;
    std::string keyFor(const std::string& file) const;
    /// Caches `texture` under `key` (nullptr passes through).
    Texture2D* insert(Texture2D* texture, const std::string& key);
    void ensurePumpScheduled();

    struct AsyncLoader;
    std::map<std::string, Texture2D*> textures_;  // retained, by full path
    std::unique_ptr<AsyncLoader> loader_;
};

}  // namespace eng
