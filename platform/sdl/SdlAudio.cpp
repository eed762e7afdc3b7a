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
// The mix's balance and its bus. The effects come often and short, the track is always there:
// the bus sits well under the track's level and ducks as effects pile up, so a busy run is about
// as loud as the menu and the track is still heard under it.
MixBus::Tuning mixTuning() {
    MixBus::Tuning t;
    t.musicGain = 1.3f;
    t.effectsGain = 0.42f;
    t.duckThreshold = 0.12f;
    t.duckRatio = 3.0f;
    t.duckAttackSeconds = 0.003f;
    t.duckReleaseSeconds = 0.25f;
    t.musicDuckDepth = 0.3f;  // about -3 dB
    t.limiterCeiling = 0.89f;  // about -1 dB
    t.limiterReleaseSeconds = 0.08f;
    t.voices = 32;
    t.copiesPerSound = 2;
    return t;
}
constexpr int kMusicFadeInMs = 30;  // a track starting mid-waveform would click

}  // namespace

void SdlAudio::postMix(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    // Mixed even while muted, so the effects play on (and end) as the track does.
    audio->bus_->process(reinterpret_cast<int16_t*>(stream), size_t(bytes) / sizeof(int16_t));
    if (audio->muted_.load(std::memory_order_relaxed)) std::memset(stream, 0, size_t(bytes));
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
    int rate = kSampleRate, channels = kChannels;
    Uint16 format = MIX_DEFAULT_FORMAT;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS) {
        // The mixer converts to the format it was asked for; another one is a device it cannot mix for.
        log("SdlAudio: device format 0x%x is not 16-bit; sound is off", unsigned(format));
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The effects are the bus's voices; the mixer only decodes the track.
    Mix_AllocateChannels(0);
    bus_ = std::make_unique<MixBus>(rate, channels, mixTuning());
    bus_->setMusicVolume(musicVolume_);
    bus_->setEffectsVolume(effectsVolume_);
    Mix_SetPostMix(&SdlAudio::postMix, this);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    open_ = true;
    return true;
}

std::optional<std::vector<uint8_t>> SdlAudio::read(const std::string& file, const char* what) {
    if (failed_.count(std::string(what) + ":" + file)) return std::nullopt;
    // Read whole here rather than by the mixer from its path, so a failing disk is a missing sound.
    const FileUtils& files = FileUtils::getInstance();
    std::optional<std::vector<uint8_t>> bytes = files.getDataFromFile(file);
    if (!bytes) {
        failed_.insert(std::string(what) + ":" + file);
        const std::string why = files.whyNotRead(file);
        if (why == FileUtils::kNotFound) log("SdlAudio: cannot find %s '%s'", what, file.c_str());
        else log("SdlAudio: %s '%s' %s", what, file.c_str(), why.c_str());
    }
    return bytes;
}

Mix_Music* SdlAudio::music(const std::string& file) {
    if (!ensureDevice()) return nullptr;
    if (auto it = music_.find(file); it != music_.end()) return it->second;
    std::optional<std::vector<uint8_t>> bytes = read(file, "music");
    if (!bytes) return nullptr;
    // A track is decoded as it plays: its bytes stay held as long as it does.
    std::vector<uint8_t>& held = musicBytes_[file] = std::move(*bytes);
    Mix_Music* m = Mix_LoadMUS_RW(SDL_RWFromConstMem(held.data(), int(held.size())), 1);
    if (!m) {
        failed_.insert("music:" + file);
        musicBytes_.erase(file);
        log("SdlAudio: cannot decode music '%s': %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    music_[file] = m;
    return m;
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    if (!ensureDevice()) return nullptr;
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    const std::optional<std::vector<uint8_t>> bytes = read(file, "effect");
    if (!bytes) return nullptr;
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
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
    const unsigned id = nextEffectId_;
    const auto frames = std::size_t(c->alen) / (sizeof(int16_t) * std::size_t(deviceChannels()));
    if (!bus_->start(id, c, reinterpret_cast<const int16_t*>(c->abuf), frames, gain, pan, loop)) return 0;
    ++nextEffectId_;
    return id;
}

int SdlAudio::deviceChannels() const {
    int rate = 0, channels = kChannels;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    return std::max(1, channels);
}

void SdlAudio::setMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }

bool SdlAudio::isMuted() const { return muted_.load(std::memory_order_relaxed); }

void SdlAudio::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (bus_) bus_->setMusicVolume(musicVolume_);
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (bus_) bus_->setEffectsVolume(effectsVolume_);
}

void SdlAudio::stopEffect(unsigned id) {
    if (bus_ && id != 0) bus_->stop(id);
}

void SdlAudio::unloadEffect(const std::string& file) {
    const auto it = chunks_.find(file);
    if (it == chunks_.end()) return;
    if (bus_) bus_->stopSound(it->second);  // no longer read once this returns
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

void SdlAudio::pauseAll() {
    if (!open_) return;
    bus_->setPaused(true);
    Mix_PauseMusic();
}

void SdlAudio::resumeAll() {
    if (!open_) return;
    bus_->setPaused(false);
    // A track the game paused itself stays paused.
    if (!musicPausedByCaller_) Mix_ResumeMusic();
}

void SdlAudio::end() {
    if (open_) {
        Mix_HaltMusic();
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();  // the audio thread is done with the bus and the sounds from here
        for (auto& [file, c] : chunks_) Mix_FreeChunk(c);
        for (auto& [file, m] : music_) Mix_FreeMusic(m);
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    chunks_.clear();
    music_.clear();
    musicBytes_.clear();
    bus_.reset();
    open_ = false;
    tried_ = false;
    musicPausedByCaller_ = false;
}

}  // namespace eng
