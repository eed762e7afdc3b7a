#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture2D;

/// A gravity-mode particle emitter read from a particle property list (the common emitter
/// format: maxParticles, duration, angle, speed, particleLifespan, colours and sizes with
/// variances, gravity, source position variance, blend function, and a texture given as a file
/// name or as embedded gzip + base64 image data). Emission rate = maxParticles / lifespan.
/// Particles are simulated in the per-frame update and drawn as textured quads around the node's
/// position; emitted particles stay where they were born when the node moves (free mode) unless
/// the list asks for grouped positions. The random source is the system's own generator, seeded
/// from the engine clock, so the game's random sequence is untouched.
class ParticleSystem final : public Node {
public:
    struct Particle {
        Vec2 pos;          // relative to the emitter origin at birth, design units
        Vec2 birthOrigin;  // emitter origin in world space at birth (free mode)
        Vec2 dir;          // velocity, units per second
        float radialAccel = 0, tangentialAccel = 0;
        Color4F color, deltaColor;  // per second
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;  // degrees, clockwise
        float timeToLive = 0;  // seconds
    };

    /// A running emitter from `plistFile` (found through FileUtils); nullptr and one log line
    /// when the file is missing or not a particle list.
    static ParticleSystem* create(const std::string& plistFile);
    bool init(const std::string& plistFile);
    ~ParticleSystem() override;

    /// Starts emitting again from an empty system and a fresh duration.
    void resetSystem();
    /// Stops emitting; live particles finish their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    int getTotalParticles() const { return maxParticles_; }
    /// Seconds of emission; -1 emits for ever.
    float getDuration() const { return duration_; }
    /// Particles per second.
    float getEmissionRate() const { return emissionRate_; }
    Texture2D* getTexture() const { return texture_; }
    BlendMode getBlendMode() const { return blend_; }
    /// Restarts the random sequence (tests use it for repeatable runs).
    void setRandomSeed(uint32_t seed) { random_.seed(seed); }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) override;

private:
    enum class PositionMode { Free, Grouped };

    bool loadTexture(const std::string& plistFile, const std::string& textureFile, const std::string& embedded);
    void emitParticle();
    /// Uniform in [-1, 1].
    float randomMinus1To1();

    // emitter settings, as read
    int maxParticles_ = 0;
    float duration_ = -1;
    float emissionRate_ = 0;
    float angle_ = 0, angleVar_ = 0;    // degrees, counter-clockwise from +x
    float speed_ = 0, speedVar_ = 0;    // units per second
    float life_ = 0, lifeVar_ = 0;      // seconds
    Color4F startColor_, startColorVar_, endColor_, endColorVar_;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = -1, endSizeVar_ = 0;  // units; end -1: keep start
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;   // degrees
    Vec2 gravity_;                       // units per second²
    Vec2 sourcePos_, sourcePosVar_;      // units
    float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    BlendMode blend_ = BlendMode::Alpha;
    PositionMode positionMode_ = PositionMode::Free;

    // state
    std::vector<Particle> particles_;
    bool active_ = false;
    float elapsed_ = 0;      // seconds since the last reset
    float emitCounter_ = 0;  // seconds of emission not yet turned into particles
    Texture2D* texture_ = nullptr;  // retained
    std::minstd_rand random_;
};

/// The quad-drawn system is the only kind.
using ParticleSystemQuad = ParticleSystem;

}  // namespace eng
