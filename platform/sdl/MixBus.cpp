/*
 * Sums the playing effects and lays them over the samples already in the device's buffer. Calls
 * that start or stop sounds edit a list of voices; process() walks that list for each buffer, sums
 * it into a float bus, follows the bus's level to duck it and the track, then limits and writes
 * back each frame. The envelope, duck gain and limiter carry over from one buffer to the next.
 * Public calls take lock_ themselves and the mutex is not recursive, so none may be called from
 * inside another.
 */
#include "platform/sdl/MixBus.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kFullScale = 32768.0f;

// Gives the step of a one-pole smoother: after `seconds` worth of frames about 63% of a gap is
// closed. 0.003 s at 44100 Hz is 132.3 frames, so each closes about 0.0075 of what remains. The
// floors avoid dividing by zero.
float perFrame(float seconds, int sampleRate) {
    return 1.0f - std::exp(-1.0f / (std::max(1e-4f, seconds) * float(std::max(1, sampleRate))));
}

}  // namespace

MixBus::MixBus(int sampleRate, int channels, const Tuning& tuning)
    : channels_(std::max(1, channels)),
      tuning_(tuning),
      attack_(perFrame(tuning.duckAttackSeconds, sampleRate)),
      release_(perFrame(tuning.duckReleaseSeconds, sampleRate)),
      frame_(std::size_t(std::max(1, channels))),
      limiter_(sampleRate, std::max(1, channels), tuning.limiterCeiling, tuning.limiterReleaseSeconds) {}

bool MixBus::start(unsigned id, const void* sound, const int16_t* samples, std::size_t frames, float gain, float pan,
                   bool loop, bool mono) {
    if (!samples || frames == 0 || tuning_.voices == 0) return false;
    std::lock_guard<std::mutex> hold(lock_);
    std::size_t copies = 0, oldestCopy = voices_.size();
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].sound != sound) continue;
        if (copies++ == 0) oldestCopy = i;
    }
    if (copies >= tuning_.copiesPerSound && oldestCopy < voices_.size()) dropVoice(oldestCopy);
    if (voices_.size() >= tuning_.voices) {
        const auto oneShot = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        if (loop || oneShot == voices_.end()) return false;  // only loops play: they keep their voices
        dropVoice(std::size_t(oneShot - voices_.begin()));
    }
    // Dividing by full scale here lets the mixing loop turn an integer sample into a bus level
    // with one multiplication. Pan 0.5 keeps the right at the full gain and halves the left; the
    // centre keeps both full.
    const float g = std::clamp(gain, 0.0f, 1.0f) / kFullScale;
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const std::size_t stride = mono ? 1 : std::size_t(channels_);
    voices_.push_back(
        {id, sound, samples, frames, stride, 0, g * std::min(1.0f, 1.0f - p), g * std::min(1.0f, 1.0f + p), loop});
    return true;
}

// The caller holds lock_. Erasing in place keeps the oldest-first order that start() searches by.
void MixBus::dropVoice(std::size_t index) { voices_.erase(voices_.begin() + std::ptrdiff_t(index)); }

void MixBus::stop(unsigned id) {
    std::lock_guard<std::mutex> hold(lock_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void MixBus::stopSound(const void* sound) {
    // process() holds this lock for its whole buffer, so once it is taken here no voice is being
    // read.
    std::lock_guard<std::mutex> hold(lock_);
    std::erase_if(voices_, [sound](const Voice& v) { return v.sound == sound; });
}

void MixBus::stopAll() {
    std::lock_guard<std::mutex> hold(lock_);
    voices_.clear();
}

void MixBus::setPaused(bool paused) {
    std::lock_guard<std::mutex> hold(lock_);
    paused_ = paused;
}

void MixBus::setMusicVolume(float volume) {
    std::lock_guard<std::mutex> hold(lock_);
    musicVolume_ = volume;
}

void MixBus::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> hold(lock_);
    effectsVolume_ = volume;
}

std::size_t MixBus::playingVoices() const {
    std::lock_guard<std::mutex> hold(lock_);
    return voices_.size();
}

float MixBus::duckGain() const {
    std::lock_guard<std::mutex> hold(lock_);
    return duck_;
}

void MixBus::process(int16_t* stream, std::size_t count) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto channels = std::size_t(channels_);
    const std::size_t frames = count / channels;
    bus_.assign(frames * channels, 0.0f);
    if (!paused_) {
        for (Voice& v : voices_) {
            for (std::size_t f = 0; f < frames && v.position < v.frames; ++f) {
                const int16_t* in = v.samples + v.position * v.stride;
                float* out = &bus_[f * channels];
                out[0] += float(in[0]) * v.left;
                for (std::size_t c = 1; c < channels; ++c)
                    out[c] += float(in[v.stride == 1 ? 0 : c]) * (c == 1 ? v.right : v.left);
                // A loop wraps inside the buffer and so plays on without a gap; a one-shot stays
                // at its end and is erased below.
                if (++v.position == v.frames && v.loop) v.position = 0;
            }
        }
        std::erase_if(voices_, [](const Voice& v) { return v.position >= v.frames; });
    }

    const float music = tuning_.musicGain * musicVolume_ / kFullScale;
    const float effects = tuning_.effectsGain;
    // With a ratio of 3 the exponent is 2/3: at a threshold of 0.12 an envelope of 0.96, 8 times
    // over, gets a gain of 0.25 and comes out at 0.24, 2 times over.
    const float exponent = 1.0f - 1.0f / std::max(1.0f, tuning_.duckRatio);
    float* frame = frame_.data();
    for (std::size_t f = 0; f < frames; ++f) {
        float* bus = &bus_[f * channels];
        float level = 0.0f;
        for (std::size_t c = 0; c < channels; ++c) level = std::max(level, std::abs(bus[c]) * effects);
        // The envelope rises fast, so a burst is ducked from its start, and falls slowly, so the
        // ducking does not pump between the hits of one burst.
        envelope_ += (level - envelope_) * (level > envelope_ ? attack_ : release_);
        duck_ = envelope_ > tuning_.duckThreshold ? std::pow(tuning_.duckThreshold / envelope_, exponent) : 1.0f;
        const float side = effects * duck_ * effectsVolume_;
        // The track gives way to what is heard of the effects: at an effects level of 0 it stays whole.
        const float heard = envelope_ * effectsVolume_ / std::max(1e-6f, tuning_.duckThreshold);
        const float under = music * (1.0f - tuning_.musicDuckDepth * std::min(1.0f, heard));
        int16_t* out = stream + f * channels;
        for (std::size_t c = 0; c < channels; ++c) frame[c] = float(out[c]) * under + bus[c] * side;
        limiter_.process(frame);
        for (std::size_t c = 0; c < channels; ++c)
            out[c] = int16_t(std::clamp(std::round(frame[c] * kFullScale), -kFullScale, kFullScale - 1.0f));
    }
}

}  // namespace eng
