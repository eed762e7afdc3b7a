#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace eng {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr int kChunkBytes = 1024;
constexpr int kEffectChannels = 32;
constexpr int kMaxPanning = 255;
// Every voice is mixed at a quarter of its volume, so the mixer's own clamp needs four full-scale
// voices at once; the limiter brings the sum back up and keeps it under the ceiling.
constexpr float kPreMixScale = 0.25f;
constexpr float kLimiterCeiling = 0.89f;    // of full scale, about -1 dB
constexpr float kLimiterRelease = 0.08f;    // seconds
constexpr int kVoicesPerEffect = 2;         // a sound retriggered faster than it ends stops its oldest copy
constexpr int kMusicFadeInMs = 30;          // a track starting mid-waveform would click

int mixVolume(float gain) { return int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME * kPreMixScale)); }

}  // namespace

void SdlAudio::postMix(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    if (audio->muted_.load(std::memory_order_relaxed)) {
        std::memset(stream, 0, size_t(bytes));
        return;
    }
    audio->limiter_->process(reinterpret_cast<int16_t*>(stream), size_t(bytes) / sizeof(int16_t));
}

SdlAudio::~SdlAudio() { end(); }

bool SdlAudio::ensureDevice() {
    if (tried_) return open_;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SdlAudio: no audio device (%s); sound is off", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kChannels, kChunkBytes) != 0) {
        log("SdlAudio: no audio device (%s); sound is off", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    Mix_AllocateChannels(kEffectChannels);
    channelOwner_.assign(kEffectChannels, 0);
    channelGain_.assign(kEffectChannels, 1.0f);
    int rate = kSampleRate, channels = kChannels;
    Uint16 format = MIX_DEFAULT_FORMAT;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format == AUDIO_S16SYS) {
        limiter_ = std::make_unique<MixLimiter>(rate, channels, 1.0f / kPreMixScale, kLimiterCeiling, kLimiterRelease);
        Mix_SetPostMix(&SdlAudio::postMix, this);
    } else {
        log("SdlAudio: device format 0x%x is not 16-bit; the mix is not limited", unsigned(format));
    }
    Mix_VolumeMusic(mixVolume(musicVolume_));
    open_ = true;
    return true;
}

std::string SdlAudio::resolve(const std::string& file, const char* what) {
    if (failed_.count(std::string(what) + ":" + file)) return {};
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        failed_.insert(std::string(what) + ":" + file);
        log("SdlAudio: cannot find %s '%s'", what, file.c_str());
    }
    return path;
}

Mix_Music* SdlAudio::music(const std::string& file) {
    if (!ensureDevice()) return nullptr;
    if (auto it = music_.find(file); it != music_.end()) return it->second;
    const std::string path = resolve(file, "music");
    if (path.empty()) return nullptr;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        failed_.insert("music:" + file);
        log("SdlAudio: cannot decode music '%s': %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    music_[file] = m;
    return m;
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    if (!ensureDevice()) return nullptr;
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    const std::string path = resolve(file, "effect");
    if (path.empty()) return nullptr;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        failed_.insert("effect:" + file);
        log("SdlAudio: cannot decode effect '%s': %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[file] = c;
    return c;
}

void SdlAudio::preloadBackgroundMusic(const std::string& file) { music(file); }

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!ensureDevice()) return;
    Mix_HaltMusic();
    musicPausedByCaller_ = false;
    Mix_Music* m = music(file);
    if (!m) return;
    // -1 repeats forever; 1 plays once on every mixer version.
    if (Mix_FadeInMusic(m, loop ? -1 : 1, kMusicFadeInMs) != 0) log("SdlAudio: cannot play music '%s': %s", file.c_str(), Mix_GetError());
}

void SdlAudio::stopBackgroundMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    musicPausedByCaller_ = false;
}

void SdlAudio::pauseBackgroundMusic() {
    if (!open_) return;
    Mix_PauseMusic();
    musicPausedByCaller_ = true;
}

void SdlAudio::resumeBackgroundMusic() {
    if (!open_) return;
    Mix_ResumeMusic();
    musicPausedByCaller_ = false;
}

bool SdlAudio::isBackgroundMusicPlaying() const { return open_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlAudio::preloadEffect(const std::string& file) { chunk(file); }

unsigned SdlAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    stopOldestCopyIfFull(c);
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || static_cast<size_t>(channel) >= channelOwner_.size()) return 0;  // every channel busy
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(kMaxPanning * std::min(1.0f, 1.0f - p)));
    const auto right = static_cast<Uint8>(std::lround(kMaxPanning * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    channelGain_[static_cast<size_t>(channel)] = gain;
    Mix_Volume(channel, mixVolume(gain * effectsVolume_));
    const unsigned id = nextEffectId_++;
    channelOwner_[static_cast<size_t>(channel)] = id;
    return id;
}

void SdlAudio::stopOldestCopyIfFull(const Mix_Chunk* c) {
    int copies = 0;
    size_t oldest = channelOwner_.size();
    for (size_t channel = 0; channel < channelOwner_.size(); ++channel) {
        const int ch = static_cast<int>(channel);
        if (!Mix_Playing(ch) || Mix_GetChunk(ch) != c) continue;
        ++copies;
        if (oldest == channelOwner_.size() || channelOwner_[channel] < channelOwner_[oldest]) oldest = channel;
    }
    if (copies < kVoicesPerEffect) return;
    Mix_HaltChannel(static_cast<int>(oldest));
    channelOwner_[oldest] = 0;
}

void SdlAudio::setMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }

bool SdlAudio::isMuted() const { return muted_.load(std::memory_order_relaxed); }

void SdlAudio::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (open_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (!open_) return;
    for (size_t channel = 0; channel < channelGain_.size(); ++channel)
        Mix_Volume(static_cast<int>(channel), mixVolume(channelGain_[channel] * effectsVolume_));
}

void SdlAudio::stopEffect(unsigned id) {
    if (!open_ || id == 0) return;
    // A channel may have been reused since; only stop it while it still plays this effect.
    for (size_t channel = 0; channel < channelOwner_.size(); ++channel)
        if (channelOwner_[channel] == id) {
            Mix_HaltChannel(static_cast<int>(channel));
            channelOwner_[channel] = 0;
        }
}

void SdlAudio::unloadEffect(const std::string& file) {
    const auto it = chunks_.find(file);
    if (it == chunks_.end()) return;
    for (size_t channel = 0; channel < channelOwner_.size(); ++channel)
        if (Mix_GetChunk(static_cast<int>(channel)) == it->second) Mix_HaltChannel(static_cast<int>(channel));
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

void SdlAudio::pauseAll() {
    if (!open_) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlAudio::resumeAll() {
    if (!open_) return;
    Mix_Resume(-1);
    // A track the game paused itself stays paused.
    if (!musicPausedByCaller_) Mix_ResumeMusic();
}

void SdlAudio::end() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [file, c] : chunks_) Mix_FreeChunk(c);
        for (auto& [file, m] : music_) Mix_FreeMusic(m);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    chunks_.clear();
    music_.clear();
    channelOwner_.clear();
    channelGain_.clear();
    limiter_.reset();
    open_ = false;
    tried_ = false;
    musicPausedByCaller_ = false;
}

}  // namespace eng
