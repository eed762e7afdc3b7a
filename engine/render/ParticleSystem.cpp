/*
 * Reads an emitter's settings from a property list, then simulates its particles on the CPU and
 * draws them as one batch of triangles. init fills the settings, tries to load a texture,
 * schedules the per-frame update and starts emission through resetSystem. Each update turns
 * elapsed time into new particles, checks the duration, then moves and ages what is alive; draw
 * only reads that state. Both stages share particles_, whose order is not stable because dead
 * entries are replaced by the last one.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <numbers>

#include "engine/base/Codec.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/ImageHeader.h"
#include "engine/platform/Platform.h"
#include "engine/render/PropertyList.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace eng {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr int kGlOne = 1;                  // blend factor values as emitter files store them
constexpr size_t kMaxInflatedBytes = 16u << 20;  // embedded images larger than this are refused
constexpr int kMaxParticlesLimit = 100000;       // keeps a corrupt count from exhausting memory

// A finite number under `key`, else `fallback`.
float number(const PlistValue& d, const char* key, float fallback = 0) {
    const PlistValue* v = d.find(key);
    if (!v || v->text.empty()) return fallback;
    const float f = v->asFloat();
    return std::isfinite(f) ? f : fallback;
}

// `number` as a whole number, saturated first: a corrupt value must not overflow the conversion.
int integer(const PlistValue& d, const char* key, int fallback = 0) {
    constexpr float kLargestBelowIntMax = 2147483520.0f;  // the largest float under 2^31
    const float f = number(d, key, static_cast<float>(fallback));
    // A count of 1e12 becomes 2147483520 here, which init then cuts to kMaxParticlesLimit.
    return static_cast<int>(std::clamp(f, -kLargestBelowIntMax, kLargestBelowIntMax));
}

std::string text(const PlistValue& d, const char* key) {
    const PlistValue* v = d.find(key);
    return v ? v->asString() : std::string();
}

// A missing channel reads as 0, alpha included, so a list without an alpha entry gives a fully
// transparent colour unless the variance lifts it.
Color4F colour(const PlistValue& d, const std::string& prefix) {
    return {number(d, (prefix + "Red").c_str()), number(d, (prefix + "Green").c_str()),
            number(d, (prefix + "Blue").c_str()), number(d, (prefix + "Alpha").c_str())};
}

// Embedded image data: base64, gzip or zlib compressed or raw. Empty on corrupt or oversized data.
std::vector<uint8_t> inflateIfCompressed(const std::string& embedded) {
    std::optional<std::vector<uint8_t>> bytes = base64Decode(embedded);
    if (!bytes) return {};
    // Data that is not compressed is taken to be the image file itself and passed on unchanged.
    if (!looksCompressed(*bytes)) return *bytes;
    return inflateBytes(*bytes, kMaxInflatedBytes).value_or(std::vector<uint8_t>());
}

// Keeps the trailing slash so that a file name can be appended directly: "fx/fire.plist" gives
// "fx/", and a bare name gives an empty string.
std::string folderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Different systems made in the same millisecond still get different sequences.
uint32_t nextSeed() {
    static uint32_t made = 0;
    return static_cast<uint32_t>(Clock::nowMillis()) * 2654435761u + ++made;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createAutoreleased<ParticleSystem>(plistFile);
}

// Balances the retain in loadTexture; the pointer stays null when no texture was found.
ParticleSystem::~ParticleSystem() {
    if (texture_) texture_->release();
}

bool ParticleSystem::init(const std::string& plistFile) {
    if (!Node::init()) return false;
    const std::string body = FileUtils::getInstance().getStringFromFile(plistFile);
    // An empty body never reaches the parser, so the reason comes from FileUtils; otherwise the
    // parser fills it in.
    std::string why = body.empty() ? FileUtils::getInstance().whyNotRead(plistFile) : "";
    std::optional<PlistValue> list = body.empty() ? std::nullopt : parsePropertyList(body, &why);
    if (list && (list->type != PlistValue::Type::Dict || !list->find("maxParticles"))) {
        why = "no maxParticles entry";
        list.reset();
    }
    if (!list) {
        log("ParticleSystem: %s is not a particle list (%s)", plistFile.c_str(), why.c_str());
        return false;
    }
    const PlistValue& d = *list;
    random_.seed(nextSeed());

    maxParticles_ = std::clamp(integer(d, "maxParticles"), 0, kMaxParticlesLimit);
    duration_ = number(d, "duration", -1);
    angle_ = number(d, "angle");
    angleVar_ = number(d, "angleVariance");
    speed_ = number(d, "speed");
    speedVar_ = number(d, "speedVariance");
    life_ = std::max(0.0f, number(d, "particleLifespan"));
    lifeVar_ = number(d, "particleLifespanVariance");
    startColor_ = colour(d, "startColor");
    startColorVar_ = colour(d, "startColorVariance");
    endColor_ = colour(d, "finishColor");
    endColorVar_ = colour(d, "finishColorVariance");
    startSize_ = number(d, "startParticleSize");
    startSizeVar_ = number(d, "startParticleSizeVariance");
    // The fallback of -1 marks the end size as absent, and emitParticle then leaves deltaSize at
    // 0.
    endSize_ = number(d, "finishParticleSize", -1);
    endSizeVar_ = number(d, "finishParticleSizeVariance");
    startSpin_ = number(d, "rotationStart");
    startSpinVar_ = number(d, "rotationStartVariance");
    endSpin_ = number(d, "rotationEnd");
    endSpinVar_ = number(d, "rotationEndVariance");
    gravity_ = Vec2(number(d, "gravityx"), number(d, "gravityy"));
    sourcePos_ = Vec2(number(d, "sourcePositionx"), number(d, "sourcePositiony"));
    sourcePosVar_ = Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));
    radialAccel_ = number(d, "radialAcceleration");
    radialAccelVar_ = number(d, "radialAccelVariance");
    tangentialAccel_ = number(d, "tangentialAcceleration");
    tangentialAccelVar_ = number(d, "tangentialAccelVariance");
    if (number(d, "emitterType") != 0) {
        log("ParticleSystem: %s asks for radius mode; it is emitted in gravity mode", plistFile.c_str());
    }
    // The rate that keeps the system about full: 200 particles living 2 seconds give 100 per
    // second. The lifespan variance is not counted. A zero lifespan gives rate 0, and update then
    // emits nothing.
    emissionRate_ = life_ > 0 ? static_cast<float>(maxParticles_) / life_ : 0.0f;
    // additive when the destination factor is ONE (source SRC_ALPHA or ONE); all else blends by alpha
    blend_ = integer(d, "blendFuncDestination", 771) == kGlOne ? BlendMode::Additive : BlendMode::Alpha;
    positionMode_ = integer(d, "positionType") == 2 ? PositionMode::Grouped : PositionMode::Free;

    // The result is ignored on purpose of behaviour: without a texture the system still
    // initialises and simulates, and draw returns early.
    loadTexture(plistFile, text(d, "textureFileName"), text(d, "textureImageData"));
    // update never lets the count pass maxParticles_, so emission does not reallocate after this.
    particles_.reserve(static_cast<size_t>(maxParticles_));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    scheduleUpdate();
    // active_ starts out false, so without this call nothing would be emitted. It comes after the
    // settings are complete.
    resetSystem();
    return true;
}

// Tries the texture file first and the embedded data second. A file that exists but yields no
// texture also falls through to the embedded data.
bool ParticleSystem::loadTexture(const std::string& plistFile, const std::string& textureFile,
                                 const std::string& embedded) {
    TextureCache& cache = TextureCache::getInstance();
    FileUtils& files = FileUtils::getInstance();
    Texture2D* tex = nullptr;
    std::string refusal;  // why the embedded image was not decoded
    // a bare name is looked for beside the list first, then through the search paths
    if (!textureFile.empty()) {
        const std::string beside = folderOf(plistFile) + textureFile;
        if (files.isFileExist(beside)) tex = cache.addImage(beside);
        else if (files.isFileExist(textureFile)) tex = cache.addImage(textureFile);
    }
    if (!tex && !embedded.empty()) {
        // The list name is part of the key, so a second emitter from the same list finds the
        // cached texture and skips decoding, while other lists keep their own images.
        const std::string key = plistFile + "#" + textureFile;
        tex = cache.getTextureForKey(key);
        if (!tex) {
            const std::vector<uint8_t> bytes = inflateIfCompressed(embedded);
            Image image;
            const auto decoder = Platform::imageDecoder();
            // Asked before decoding, so a refused image never reaches the decoder and the log line
            // can give the reason.
            refusal = imageRefusal(bytes.data(), bytes.size());
            if (refusal.empty() && decoder && decoder->decode(bytes, image)) tex = cache.addImage(std::move(image), key);
        }
    }
    if (!tex) {
        log("ParticleSystem: %s has no readable texture (\"%s\"%s%s); its particles are not drawn", plistFile.c_str(),
            textureFile.c_str(), refusal.empty() ? "" : ", embedded image ", refusal.c_str());
        return false;
    }
    // texture_ is a raw pointer, so this reference keeps the texture alive until the destructor
    // releases it.
    tex->retain();
    texture_ = tex;
    return true;
}

// Live particles vanish at once. The random generator is not reseeded, so a restart continues its
// sequence instead of repeating the first run.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Only the emission half of update depends on active_, so living particles go on moving and ageing
// until their time runs out.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

// Maps the generator's smallest value to -1 and its largest to 1. Each call advances the
// generator, so adding, removing or reordering calls changes what a given seed produces.
float ParticleSystem::randomMinus1To1() {
    const float unit = static_cast<float>(random_() - std::minstd_rand::min()) /
                       static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
    return unit * 2.0f - 1.0f;
}

void ParticleSystem::emitParticle() {
    Particle p;
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * randomMinus1To1());
    p.pos = Vec2(sourcePos_.x + sourcePosVar_.x * randomMinus1To1(), sourcePos_.y + sourcePosVar_.y * randomMinus1To1());
    // The node's origin at this moment, which draw uses in free mode to hold the particle in place
    // while the node moves.
    p.birthOrigin = convertToWorldSpace(Vec2());

    // Both end colours are clamped before the rate is taken, so the fade runs between two valid
    // colours. Alpha from 1 to 0 over 2 seconds changes by -0.5 per second.
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    const Color4F start{clamp01(startColor_.r + startColorVar_.r * randomMinus1To1()),
                        clamp01(startColor_.g + startColorVar_.g * randomMinus1To1()),
                        clamp01(startColor_.b + startColorVar_.b * randomMinus1To1()),
                        clamp01(startColor_.a + startColorVar_.a * randomMinus1To1())};
    const Color4F end{clamp01(endColor_.r + endColorVar_.r * randomMinus1To1()),
                      clamp01(endColor_.g + endColorVar_.g * randomMinus1To1()),
                      clamp01(endColor_.b + endColorVar_.b * randomMinus1To1()),
                      clamp01(endColor_.a + endColorVar_.a * randomMinus1To1())};
    p.color = start;
    // A zero lifespan gives zero rates instead of a division by zero; update drops such a particle
    // in its next pass.
    const float inv = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
    p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv, (end.a - start.a) * inv};

    const float startSize = std::max(0.0f, startSize_ + startSizeVar_ * randomMinus1To1());
    p.size = startSize;
    if (endSize_ >= 0) {
        const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * randomMinus1To1());
        p.deltaSize = (endSize - startSize) * inv;
    }
    const float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
    const float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inv;

    const float a = (angle_ + angleVar_ * randomMinus1To1()) * kDegToRad;
    const float s = speed_ + speedVar_ * randomMinus1To1();
    // Angle 0 with speed 100 gives (100, 0), and angle 90 gives about (0, 100).
    p.dir = Vec2(std::cos(a) * s, std::sin(a) * s);
    p.radialAccel = radialAccel_ + radialAccelVar_ * randomMinus1To1();
    p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();
    particles_.push_back(p);
}

// Emission runs before the duration check, so the frame that passes the end still emits. New
// particles are also moved and aged by the full dt in the same call.
void ParticleSystem::update(float dt) {
    // Emit
    if (active_ && emissionRate_ > 0) {
        const float interval = 1.0f / emissionRate_;
        // Time is not saved up while the system is full; otherwise a burst would follow as soon as
        // places came free.
        if (particles_.size() < static_cast<size_t>(maxParticles_)) emitCounter_ += dt;
        // The remainder carries over between frames. At 100 per second the interval is 0.01: a dt
        // of 0.016 emits one and leaves 0.006, and the next 0.016 makes 0.022, which emits two and
        // leaves 0.002.
        while (particles_.size() < static_cast<size_t>(maxParticles_) && emitCounter_ > interval) {
            emitParticle();
            emitCounter_ -= interval;
        }
    }
    if (active_) {
        elapsed_ += dt;
        // A negative duration never ends by itself.
        if (duration_ >= 0 && elapsed_ > duration_) stopSystem();
    }

    // Move, age and drop particles
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which avoids shifting the rest. The index stays put
            // so that the moved particle is still handled in this pass.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        const float len = p.pos.length();
        // Points away from the emitter origin. A particle exactly on the origin has no direction,
        // so only gravity acts on it and no division by zero occurs.
        const Vec2 radial = len > 0 ? p.pos * (1.0f / len) : Vec2();
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
        // Velocity changes first and the new value moves the particle. With dir.y 50, gravity -100
        // and dt 0.1, the velocity becomes 40 and the step is 4.
        p.dir = p.dir + accel * dt;
        p.pos = p.pos + p.dir * dt;
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
                   p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) {
    if (!texture_ || particles_.empty()) return;
    const AffineTransform worldToNode = getWorldToNodeTransform();
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(particles_.size() * 4);
    indices.reserve(particles_.size() * 6);
    // Clamped before rounding, so a channel pushed slightly outside 0 to 1 by accumulated steps
    // cannot wrap round as a byte.
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Particle& p : particles_) {
        // free particles stay where they were born; grouped ones follow the emitter
        const Vec2 base = positionMode_ == PositionMode::Free ? worldToNode.apply(p.birthOrigin) : Vec2();
        const Vec2 c = base + p.pos;
        const float half = p.size * 0.5f;
        // Rotation is stored clockwise, while the formula below turns counter-clockwise with y up,
        // hence the minus.
        const float r = -p.rotation * kDegToRad;
        const float cr = std::cos(r), sr = std::sin(r);
        const Color4B col{byte(p.color.r), byte(p.color.g), byte(p.color.b),
                          byte(p.color.a * static_cast<float>(opacity) / 255.0f)};
        const Vec2 corners[4] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
        // v is 1 on the bottom corners because v = 0 is the image's top row.
        const float us[4] = {0, 1, 0, 1}, vs[4] = {1, 1, 0, 0};  // bottom-left, bottom-right, top-left, top-right
        const int first = static_cast<int>(vertices.size());
        for (int k = 0; k < 4; ++k) {
            const Vec2 local(c.x + corners[k].x * cr - corners[k].y * sr, c.y + corners[k].x * sr + corners[k].y * cr);
            const Vec2 s = transform.apply(local);
            vertices.push_back(Vertex{s.x, s.y, col, us[k], vs[k]});
        }
        // Two triangles sharing the edge between corners 1 and 2. The offset selects this
        // particle's vertices: the second one gets 4, 5, 6, 6, 5, 7.
        for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(first + k);
    }
    renderer.drawTriangles(texture_, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()), blend_);
}

}  // namespace eng
