#include "engine/render/TextureCache.h"

#include "engine/base/Clock.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/ImageHeader.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileRead.h"
#include "engine/storage/FileUtils.h"

namespace eng {
namespace {

constexpr const char* kPumpKey = "eng.TextureCache.finishLoads";

constexpr const char* kUndecodable = "could not be decoded";

/// Decodes an image file into `out`; on failure returns why, for the log line ("" on success).
/// The size is read from the header first, so a hostile file cannot make the decoder allocate.
std::string decodeFile(const std::string& path, const ImageDecoder* decoder, Image& out) {
    if (!decoder) return kUndecodable;
    const FileRead read = readRegularFile(path, assetSizeLimit(path));
    if (!read.ok()) return read.failure;
    const std::vector<uint8_t>& bytes = read.bytes;
    if (std::string refusal = imageRefusal(bytes.data(), bytes.size()); !refusal.empty()) return "refused: " + refusal;
    return decoder->decode(bytes, out) ? "" : kUndecodable;
}

/// An image file decoded, with what drawing will ask of its alpha, or why it could not be.
struct DecodedFile {
    std::string failure = kUndecodable;  // "" when decoded
    Image image;
    AlphaMap alpha;
};

/// Decodes and maps the alpha on the calling thread, so the main thread only makes the texture.
DecodedFile decodeWithAlpha(const std::string& path, const ImageDecoder* decoder) {
    DecodedFile d;
    d.failure = decodeFile(path, decoder, d.image);
    if (d.failure.empty()) d.alpha = AlphaMap::of(d.image);
    return d;
}

void logFailure(const std::string& file, const std::string& why) {
    log("TextureCache: image \"%s\" %s", file.c_str(), why.c_str());
}

/// The texture of a decoded file, which reads the file again when its pixels are wanted back.
Texture2D* readableAgain(DecodedFile&& decoded, const std::string& path) {
    Texture2D* texture = Texture2D::createWithImage(std::move(decoded.image), std::move(decoded.alpha));
    if (texture) {
        texture->setContentScale(FileUtils::getInstance().contentScaleOf(path));
        texture->setPixelSource([path](Image& out) {
            const std::string failure = decodeFile(path, Platform::imageDecoder().get(), out);
            if (!failure.empty()) logFailure(path, failure);
            return failure.empty();
        });
    }
    return texture;
}

/// An image decoded ahead of need. Whoever comes to it first, the worker or a load on the main
/// thread, decodes it; the other waits for that one decode.
class Prefetch {
public:
    Prefetch(std::string path, std::shared_ptr<const ImageDecoder> decoder)
        : path_(std::move(path)), decoder_(std::move(decoder)) {}

    /// Decodes the image unless someone has begun to.
    void decodeUnlessBegun() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (state_ != State::Queued) return;
            state_ = State::Decoding;
        }
        DecodedFile result = decodeWithAlpha(path_, decoder_.get());
        {
            std::lock_guard<std::mutex> lock(mutex_);
            result_ = std::move(result);
            state_ = State::Decoded;
        }
        decoded_.notify_all();
    }
    bool isDecoded() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return state_ == State::Decoded;
    }
    /// The result, decoded here if nobody has begun, else waited for.
    DecodedFile take() {
        decodeUnlessBegun();
        std::unique_lock<std::mutex> lock(mutex_);
        decoded_.wait(lock, [this] { return state_ == State::Decoded; });
        return std::move(result_);
    }

private:
    enum class State { Queued, Decoding, Decoded };
    const std::string path_;
    const std::shared_ptr<const ImageDecoder> decoder_;
    mutable std::mutex mutex_;
    std::condition_variable decoded_;
    State state_ = State::Queued;  // guarded by mutex_, as is the result
    DecodedFile result_;
};

}  // namespace

/// The worker thread and the requests waiting for the main thread.
struct TextureCache::AsyncLoader {
    struct Job {
        uint64_t id;
        std::string path;
        std::shared_ptr<const ImageDecoder> decoder;
        std::shared_ptr<Prefetch> ahead;  // set for a prefetch, which has no request
    };
    struct Decoded {
        uint64_t id;
        DecodedFile file;
    };
    struct Request {
        uint64_t id;
        std::string file;
        std::string key;  // "" when the file was not found
        std::function<void(Texture2D*)> done;
        RefPtr<Node> boundTo;
        bool decoded = false;  // set on the main thread when its result arrives
        DecodedFile result;
        std::shared_ptr<Prefetch> ahead;  // the prefetch that brings its pixels, if any
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;          // guarded by mutex
    std::vector<Decoded> decoded;  // guarded by mutex
    bool stopping = false;         // guarded by mutex
    std::thread worker;

    std::deque<Request> requests;  // main thread only, in request order
    std::map<std::string, std::shared_ptr<Prefetch>> prefetched;  // main thread only, by full path
    uint64_t nextId = 1;
    // The scheduler needs a node to own the timer. Kept for the process and never released:
    // a node's destructor reaches the director, which may already be gone at exit. Static so it
    // stays reachable after the cache itself is destroyed at exit (not reported as a leak).
    static inline Node* pumpTarget = nullptr;

    ~AsyncLoader() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }

    void submit(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(std::move(job));
        }
        if (!worker.joinable()) worker = std::thread([this] { run(); });
        wake.notify_one();
    }

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            if (job.ahead) {
                job.ahead->decodeUnlessBegun();
                continue;
            }
            Decoded result{job.id, decodeWithAlpha(job.path, job.decoder.get())};
            {
                std::lock_guard<std::mutex> lock(mutex);
                decoded.push_back(std::move(result));
            }
        }
    }

    /// The prefetch of `key`, no longer offered to later loads; nullptr when there is none.
    std::shared_ptr<Prefetch> takePrefetch(const std::string& key) {
        const auto it = prefetched.find(key);
        if (it == prefetched.end()) return nullptr;
        std::shared_ptr<Prefetch> ahead = std::move(it->second);
        prefetched.erase(it);
        return ahead;
    }

    /// Moves finished decodes into their requests (main thread).
    void collect() {
        for (Request& r : requests) {
            if (!r.ahead || !r.ahead->isDecoded()) continue;
            r.result = r.ahead->take();
            r.ahead.reset();
            r.decoded = true;
        }
        std::vector<Decoded> done;
        {
            std::lock_guard<std::mutex> lock(mutex);
            done.swap(decoded);
        }
        for (Decoded& d : done) {
            for (Request& r : requests) {
                if (r.id != d.id) continue;
                r.decoded = true;
                r.result = std::move(d.file);
                break;
            }
        }
    }
};

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() : loader_(std::make_unique<AsyncLoader>()) {}

TextureCache::~TextureCache() {
    loader_.reset();  // joins the worker before the textures go
    for (auto& [key, texture] : textures_) texture->release();
}

std::string TextureCache::keyFor(const std::string& file) const { return FileUtils::getInstance().fullPathForFilename(file); }

Texture2D* TextureCache::addImage(const std::string& file) {
    const std::string key = keyFor(file);
    if (key.empty()) {
        log("TextureCache: image \"%s\" not found", file.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    const std::shared_ptr<Prefetch> ahead = loader_->takePrefetch(key);
    DecodedFile decoded = ahead ? ahead->take() : decodeWithAlpha(key, Platform::imageDecoder().get());
    if (!decoded.failure.empty()) {
        logFailure(file, decoded.failure);
        return nullptr;
    }
    return insert(readableAgain(std::move(decoded), key), key);
}

Texture2D* TextureCache::addImage(Image image, const std::string& key) {
    return insert(Texture2D::createWithImage(std::move(image)), key);
}

Texture2D* TextureCache::insert(Texture2D* texture, const std::string& key) {
    if (!texture) return nullptr;
    texture->retain();
    texture->noteUsed(Director::getInstance().getTotalFrames());
    if (auto it = textures_.find(key); it != textures_.end()) it->second->release();
    textures_[key] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& file, std::function<void(Texture2D*)> done, Node* boundTo) {
    // Requests still waiting while their timer is gone were made before the director was reset:
    // their callbacks belong to a torn-down world and must not run in the new one.
    if (!loader_->requests.empty() && loader_->pumpTarget &&
        !Director::getInstance().getScheduler().isScheduled(kPumpKey, loader_->pumpTarget))
        loader_->requests.clear();
    AsyncLoader::Request request;
    request.id = loader_->nextId++;
    request.file = file;
    request.key = keyFor(file);
    request.done = std::move(done);
    request.boundTo = boundTo;
    if (request.key.empty()) {
        log("TextureCache: image \"%s\" not found", file.c_str());
        request.decoded = true;
    } else if (textures_.count(request.key)) {
        request.decoded = true;
        request.result.failure.clear();
    } else if (std::shared_ptr<Prefetch> ahead = loader_->takePrefetch(request.key)) {
        if (decodeInline_ || Clock::isVirtual()) {
            request.decoded = true;
            request.result = ahead->take();
        } else {
            request.ahead = std::move(ahead);
        }
    } else if (decodeInline_ || Clock::isVirtual()) {
        request.decoded = true;
        request.result = decodeWithAlpha(request.key, Platform::imageDecoder().get());
    } else {
        loader_->submit({request.id, request.key, Platform::imageDecoder(), nullptr});
    }
    loader_->requests.push_back(std::move(request));
    ensurePumpScheduled();
}

void TextureCache::prefetch(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        std::string key = keyFor(file);
        if (key.empty() || textures_.count(key) || loader_->prefetched.count(key)) continue;
        auto ahead = std::make_shared<Prefetch>(key, Platform::imageDecoder());
        loader_->prefetched.emplace(key, ahead);
        loader_->submit({0, std::move(key), nullptr, std::move(ahead)});
    }
}

size_t TextureCache::prefetchedCount() const { return loader_->prefetched.size(); }

void TextureCache::ensurePumpScheduled() {
    if (!loader_->pumpTarget) {
        loader_->pumpTarget = Node::create();
        loader_->pumpTarget->retain();
    }
    Scheduler& scheduler = Director::getInstance().getScheduler();
    if (scheduler.isScheduled(kPumpKey, loader_->pumpTarget)) return;
    scheduler.schedule([this](float) { processFinishedLoads(); }, loader_->pumpTarget, 0, false, kPumpKey, false);
}

void TextureCache::processFinishedLoads() {
    loader_->collect();
    // Requests finish in request order, so callbacks arrive in the order the loads were asked for.
    while (!loader_->requests.empty() && loader_->requests.front().decoded) {
        AsyncLoader::Request request = std::move(loader_->requests.front());
        loader_->requests.pop_front();
        Texture2D* texture = nullptr;
        if (auto it = textures_.find(request.key); !request.key.empty() && it != textures_.end()) {
            texture = it->second;
        } else if (request.result.failure.empty()) {
            texture = insert(readableAgain(std::move(request.result), request.key), request.key);
        } else if (!request.key.empty()) {
            logFailure(request.file, request.result.failure);
        }
        // Only our reference left: the node was released while it waited.
        const bool abandoned = request.boundTo && request.boundTo->getReferenceCount() == 1;
        if (!abandoned && request.done) request.done(texture);
    }
    if (loader_->requests.empty() && loader_->pumpTarget)
        Director::getInstance().getScheduler().unschedule(kPumpKey, loader_->pumpTarget);
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = textures_.find(keyFor(file));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t TextureCache::unloadIdle(uint64_t idleFrames) {
    const uint64_t now = Director::getInstance().getTotalFrames();
    size_t unloaded = 0;
    for (auto& [key, texture] : textures_)
        if (texture->isResident() && now >= texture->getLastUsedFrame() + idleFrames && texture->unload()) ++unloaded;
    return unloaded;
}

size_t TextureCache::residentBytes() const {
    size_t bytes = 0;
    for (const auto& [key, texture] : textures_)
        if (texture->isResident())
            bytes += texture->isOneColour() ? 4 : size_t(texture->getPixelsWide()) * size_t(texture->getPixelsHigh()) * 4;
    return bytes;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second != texture) continue;
        texture->release();
        textures_.erase(it);
        return;
    }
}

void TextureCache::removeAllTextures() {
    loader_->prefetched.clear();
    auto old = std::move(textures_);
    textures_.clear();
    for (auto& [key, texture] : old) texture->release();
}

size_t TextureCache::pendingAsyncCount() const { return loader_->requests.size(); }

}  // namespace eng
