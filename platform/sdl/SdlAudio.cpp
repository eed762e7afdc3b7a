/*
 * Opens the audio device on first need and plays one streamed track and many short effects through
 * it. Calls from the game load files into two caches, music as encoded bytes and effects as
 * samples at the device's rate, and hand them to track_ and bus_. The device's callback, fill(),
 * renders the track and then mixes the bus over it. The track is guarded by the device's lock, the
 * bus by its own mutex, and the mute flag is atomic. ensureDevice() creates track_ and bus_ and
 * end() drops them, so calls that may come outside that span check first.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "platform/sdl/AudioConverter.h"
#include "platform/sdl/VorbisDecoder.h"

namespace eng {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
// The mix's balance and its bus. The effects come often and short, the track is always there:
// the bus sits well under the track's level and ducks as effects pile up, so a busy run is about
// as loud as the menu and the track is still heard under it.
MixBus::Tuning mixTuning() {
    MixBus::Tuning t;
    t.musicGain = 1.3f;
    t.effectsGain = 0.42f;
    // An effects peak held at full scale stands at 0.42 on the bus, 3.5 times this, and settles at
    // about 0.18 after ducking at a ratio of 3.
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
constexpr float kMusicFadeInSeconds = 0.03f;  // a track starting mid-waveform would click

// Holds the device's lock for a scope: the audio thread is not rendering meanwhile.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

// Runs with the device's lock held by SDL. The track goes first because render() overwrites the
// whole buffer and process() adds to what is there. 4096 bytes are 2048 samples, or 1024 stereo
// frames.
void SdlAudio::fill(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    const std::size_t count = std::size_t(bytes) / sizeof(int16_t);
    audio->track_->render(samples, count / std::size_t(audio->channels_));
    // Mixed even while muted, so the effects play on (and end) as the track does.
    audio->bus_->process(samples, count);
    if (audio->muted_.load(std::memory_order_relaxed)) std::memset(stream, 0, std::size_t(bytes));
}

SdlAudio::~SdlAudio() { end(); }

bool SdlAudio::ensureDevice() {
    // One attempt until end() resets it: a machine without sound logs once and then gets quick
    // refusals.
    if (tried_) return device_ != 0;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SdlAudio: no audio device (%s); sound is off", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudio::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Whatever the hardware takes, SDL converts to: the mix is always at the rate and channels asked for.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        log("SdlAudio: no audio device (%s); sound is off", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = have.freq;
    channels_ = have.channels;
    track_ = std::make_unique<MusicTrack>(rate_, channels_);
    bus_ = std::make_unique<MixBus>(rate_, channels_, mixTuning());
    bus_->setMusicVolume(musicVolume_);
    bus_->setEffectsVolume(effectsVolume_);
    device_ = device;
    // SDL opens a device paused. fill() uses track_ and bus_ unchecked, so both must exist before
    // this starts it.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

std::optional<std::vector<uint8_t>> SdlAudio::read(const std::string& file, const char* what) {
    // The kind is part of the key, so a file that failed as an effect can still be tried as music.
    // A noted failure is refused without reading or logging again.
    if (failed_.count(std::string(what) + ":" + file)) return std::nullopt;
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

void SdlAudio::undecodable(const std::string& file, const char* what, const std::string& why) {
    failed_.insert(std::string(what) + ":" + file);
    log("SdlAudio: cannot decode %s '%s': it %s", what, file.c_str(), why.c_str());
}

const SdlAudio::TrackBytes* SdlAudio::music(const std::string& file) {
    if (!ensureDevice()) return nullptr;
    if (auto it = music_.find(file); it != music_.end()) return &it->second;
    std::optional<std::vector<uint8_t>> bytes = read(file, "music");
    if (!bytes) return nullptr;
    std::string why;
    // A trial open: the decoder is dropped and the encoded bytes are kept for
    // playBackgroundMusic() to open again. A bad file is thus found as early as its preload.
    if (!VorbisDecoder::open(*bytes, why)) {
        undecodable(file, "music", why);
        return nullptr;
    }
    return &(music_[file] = std::move(*bytes));
}

const SdlAudio::Effect* SdlAudio::effect(const std::string& file) {
    if (!ensureDevice()) return nullptr;
    if (auto it = effects_.find(file); it != effects_.end()) return &it->second;
    const std::optional<std::vector<uint8_t>> bytes = read(file, "effect");
    if (!bytes) return nullptr;
    std::string why;
    const std::unique_ptr<VorbisDecoder> decoder = VorbisDecoder::open(*bytes, why);
    if (!decoder) {
        undecodable(file, "effect", why);
        return nullptr;
    }
    Effect decoded;
    // A mono effect stays at one sample a frame, half the memory on a stereo device; the bus
    // spreads it over the channels.
    decoded.mono = decoder->channels() == 1;
    decoded.samples = AudioConverter::convert(decoder->readAll(), decoder->rate(), decoder->channels(), rate_,
                                              decoded.mono ? 1 : channels_);
    if (decoded.samples.empty()) {
        undecodable(file, "effect", "holds no samples this device can play");
        return nullptr;
    }
    return &(effects_[file] = std::move(decoded));
}

void SdlAudio::preloadBackgroundMusic(const std::string& file) { music(file); }

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!ensureDevice()) return;
    // Stopped before the load, so the old track ends even if the new file cannot be played.
    stopBackgroundMusic();
    const TrackBytes* bytes = music(file);
    if (!bytes) return;
    std::string why;
    // Opened before the lock is taken, so the audio thread does not wait for it.
    std::unique_ptr<VorbisDecoder> decoder = VorbisDecoder::open(*bytes, why);
    const DeviceLock hold(device_);
    track_->start(std::move(decoder), loop, kMusicFadeInSeconds);
}

void SdlAudio::stopBackgroundMusic() {
    musicPausedByCaller_ = false;
    if (!device_) return;
    const DeviceLock hold(device_);
    track_->stop();
}

void SdlAudio::pauseBackgroundMusic() {
    if (!device_) return;
    const DeviceLock hold(device_);
    track_->setPaused(true);
    musicPausedByCaller_ = true;
}

void SdlAudio::resumeBackgroundMusic() {
    if (!device_) return;
    const DeviceLock hold(device_);
    track_->setPaused(false);
    musicPausedByCaller_ = false;
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    if (!device_) return false;
    // A track that runs out drops its decoder in render(), on the audio thread, so even this
    // question needs the lock.
    const DeviceLock hold(device_);
    return track_->playing() && !track_->paused();
}

void SdlAudio::preloadEffect(const std::string& file) { effect(file); }

unsigned SdlAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    const Effect* sound = effect(file);
    if (!sound) return 0;
    const unsigned id = nextEffectId_;
    const std::size_t frames = sound->samples.size() / std::size_t(sound->mono ? 1 : channels_);
    // The cache entry's address is the key unloadEffect() stops by, and its samples are read in
    // place while the voice plays. An id is used up only on success; 0 tells the caller that
    // nothing plays.
    if (!bus_->start(id, sound, sound->samples.data(), frames, gain, pan, loop, sound->mono)) return 0;
    ++nextEffectId_;
    return id;
}

// Relaxed order is enough: no other data is published through this flag.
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
    const auto it = effects_.find(file);
    if (it == effects_.end()) return;
    if (bus_) bus_->stopSound(&it->second);  // no longer read once this returns
    effects_.erase(it);
}

void SdlAudio::pauseAll() {
    if (!device_) return;
    // The bus call takes and releases its own mutex before the device's lock is taken. fill()
    // takes that mutex while the device's lock is held, so holding the two in the opposite order
    // here could deadlock.
    bus_->setPaused(true);
    const DeviceLock hold(device_);
    track_->setPaused(true);
}

void SdlAudio::resumeAll() {
    if (!device_) return;
    bus_->setPaused(false);
    // A track the game paused itself stays paused.
    if (musicPausedByCaller_) return;
    const DeviceLock hold(device_);
    track_->setPaused(false);
}

void SdlAudio::end() {
    if (device_) {
        SDL_CloseAudioDevice(device_);  // the audio thread is done with the track, the bus and the sounds from here
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    effects_.clear();
    music_.clear();
    track_.reset();
    bus_.reset();
    device_ = 0;
    // Lets the next sound open a device again; the stored volumes are then handed to its new bus.
    tried_ = false;
    musicPausedByCaller_ = false;
}

}  // namespace eng
