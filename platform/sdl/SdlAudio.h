#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "platform/sdl/MixBus.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

/// The audio service on SDL2_mixer. The device opens on first use; without one every call is
/// silent and that is logged once. Sounds are found through FileUtils and cached by name until
/// unloaded or `end`. A file that is missing or cannot be decoded is logged once and never plays.
/// The mixer decodes the track; the effects are voices of the mix's bus (MixBus), which ducks
/// them as they pile up, lays them over the track at the mix's balance and the player's levels,
/// and limits the sum, so it never clips. Effects play at their own pitch; a sound retriggered
/// faster than it ends keeps at most two copies playing. Mute silences the output while
/// everything plays on.
class SdlAudio final : public AudioEngine {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void unloadEffect(const std::string& file) override;

    void setMuted(bool muted) override;
    bool isMuted() const override;

    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    float getMusicVolume() const override { return musicVolume_; }
    float getEffectsVolume() const override { return effectsVolume_; }

    void pauseAll() override;
    void resumeAll() override;
    void end() override;

    /// Whether a device is open (after the first call that needed one).
    bool hasDevice() const { return open_; }

private:
    bool ensureDevice();
    /// Runs on the audio thread after every voice has been mixed into `stream`.
    static void postMix(void* self, std::uint8_t* stream, int bytes);
    int deviceChannels() const;
    Mix_Music* music(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);
    /// The whole of `file`, read through the file service's checked path; nothing after logging
    /// (once per file) that it is missing or cannot be read.
    std::optional<std::vector<uint8_t>> read(const std::string& file, const char* what);

    bool tried_ = false;
    bool open_ = false;
    bool musicPausedByCaller_ = false;
    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, std::vector<uint8_t>> musicBytes_;  // what each track streams from, while it is held
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> failed_;   // "music:" or "effect:" + file, already logged as unplayable
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextEffectId_ = 1;
    std::unique_ptr<MixBus> bus_;          // set while the device is open
    std::atomic<bool> muted_{false};       // read by postMix on the audio thread
};

}  // namespace eng
