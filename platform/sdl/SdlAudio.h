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
#include "platform/sdl/MusicTrack.h"

namespace eng {

/// The audio service on SDL's own audio device, the sounds decoded by libvorbisfile (Ogg
/// Vorbis, as every sound of the game is). The device opens on first use; without one every call
/// is silent and that is logged once. Sounds are found through FileUtils and cached by name until
/// unloaded or `end`. A file that is missing or cannot be decoded is logged once and never plays.
/// An effect is decoded whole at the device's rate when it is first asked for; the track is
/// decoded as it plays (MusicTrack). The effects are voices of the mix's bus (MixBus), which
/// ducks them as they pile up, lays them over the track at the mix's balance and the player's
/// levels, and limits the sum, so it never clips. Effects play at their own pitch; a sound
/// retriggered faster than it ends keeps at most two copies playing. Mute silences the output
/// while everything plays on.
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
    bool hasDevice() const { return device_ != 0; }

private:
    /// A track's Ogg Vorbis bytes, which its decoder reads while it plays.
    using TrackBytes = std::vector<std::uint8_t>;
    /// Runs on the audio thread: the track, then the effects over it.
    static void fill(void* self, std::uint8_t* stream, int bytes);
    bool ensureDevice();
    const TrackBytes* music(const std::string& file);
    /// An effect's samples at the device's rate: one channel for a mono file (half the memory of
    /// the device's two), else the device's.
    struct Effect {
        std::vector<std::int16_t> samples;
        bool mono = false;
    };
    const Effect* effect(const std::string& file);
    /// The whole of `file`, read through the file service's checked path; nothing after logging
    /// (once per file) that it is missing or cannot be read.
    std::optional<std::vector<uint8_t>> read(const std::string& file, const char* what);
    /// Logs once that `file` cannot be decoded and never tries it again.
    void undecodable(const std::string& file, const char* what, const std::string& why);

    bool tried_ = false;
    std::uint32_t device_ = 0;  // SDL's device id; 0 while none is open
    int rate_ = 0;
    int channels_ = 0;
    bool musicPausedByCaller_ = false;
    std::map<std::string, TrackBytes> music_;
    std::map<std::string, Effect> effects_;  // read by the bus while playing
    std::set<std::string> failed_;   // "music:" or "effect:" + file, already logged as unplayable
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextEffectId_ = 1;
    std::unique_ptr<MusicTrack> track_;  // set while the device is open; used under its lock
    std::unique_ptr<MixBus> bus_;        // set while the device is open
    std::atomic<bool> muted_{false};     // read by fill on the audio thread
};

}  // namespace eng
