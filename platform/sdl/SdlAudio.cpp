#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace eng {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr int kChunkBytes = 1024;
constexpr int kEffectChannels = 32;
constexpr int kMaxPanning = 255;

}  // namespace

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
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) log("SdlAudio: cannot play music '%s': %s", file.c_str(), Mix_GetError());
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
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || static_cast<size_t>(channel) >= channelOwner_.size()) return 0;  // every channel busy
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(kMaxPanning * std::min(1.0f, 1.0f - p)));
    const auto right = static_cast<Uint8>(std::lround(kMaxPanning * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const unsigned id = nextEffectId_++;
    channelOwner_[static_cast<size_t>(channel)] = id;
    return id;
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
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    chunks_.clear();
    music_.clear();
    channelOwner_.clear();
    open_ = false;
    tried_ = false;
    musicPausedByCaller_ = false;
}

}  // namespace eng
