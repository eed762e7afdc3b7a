/*
 * Stands in for a sound device by keeping flags, maps and a call list instead of playing anything.
 * Each call that changes playback, loading, volume or mute state passes through record(), and
 * those that load or start a file also ask exists(), so a missing file leaves an entry in the
 * record but starts nothing. Pausing the track and pausing everything are separate flags that
 * isBackgroundMusicPlaying() combines.
 */
#include "platform/headless/HeadlessAudio.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace eng {

HeadlessAudio& HeadlessAudio::getDefault() {
    static HeadlessAudio instance;
    return instance;
}

bool HeadlessAudio::exists(const std::string& file) const {
    if (!file.empty() && FileUtils::getInstance().isFileExist(file)) return true;
    log("HeadlessAudio: cannot find sound '%s'", file.c_str());
    return false;
}

// The list never grows past 2 * kKeptCalls: the 8193rd call first drops the oldest 4096 entries,
// leaving 4097 after the push.
void HeadlessAudio::record(AudioCall call) {
    // Dropping the older half at once keeps the record a vector at amortised constant cost.
    if (calls_.size() == 2 * kKeptCalls) calls_.erase(calls_.begin(), calls_.begin() + kKeptCalls);
    calls_.push_back(std::move(call));
}

void HeadlessAudio::preloadBackgroundMusic(const std::string& file) {
    record({"preloadBackgroundMusic", file});
    exists(file);
}

void HeadlessAudio::playBackgroundMusic(const std::string& file, bool loop) {
    record({"playBackgroundMusic", file, loop});
    // The old track is dropped before the new file is checked, so a missing file leaves silence,
    // not the previous track.
    backgroundPlaying_ = false;
    backgroundPaused_ = false;
    backgroundFile_.clear();
    if (!exists(file)) return;
    backgroundFile_ = file;
    backgroundLoop_ = loop;
    backgroundPlaying_ = true;
}

void HeadlessAudio::stopBackgroundMusic() {
    record({"stopBackgroundMusic", ""});
    backgroundPlaying_ = false;
    backgroundPaused_ = false;
}

void HeadlessAudio::pauseBackgroundMusic() {
    record({"pauseBackgroundMusic", ""});
    if (backgroundPlaying_) backgroundPaused_ = true;
}

void HeadlessAudio::resumeBackgroundMusic() {
    record({"resumeBackgroundMusic", ""});
    backgroundPaused_ = false;
}

// resumeAll() clears only allPaused_, so a track paused on its own stays paused after it.
bool HeadlessAudio::isBackgroundMusicPlaying() const { return backgroundPlaying_ && !backgroundPaused_ && !allPaused_; }

void HeadlessAudio::preloadEffect(const std::string& file) {
    record({"preloadEffect", file});
    if (exists(file)) ++loadedEffects_[file];
}

unsigned HeadlessAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    AudioCall call{"playEffect", file, loop, pitch, pan, gain, 0};
    if (exists(file)) {
        call.id = nextEffectId_++;
        // emplace leaves an existing preload count alone; a file played without a preload is
        // entered with count 1.
        loadedEffects_.emplace(file, 1);
        // Looping effects are never pushed out: with 32 loops playing, the search finds nothing
        // and the new one-shot becomes the 33rd entry.
        if (!loop && playingEffects_.size() >= kChannels) {
            const auto oldestOneShot =
                std::find_if(playingEffects_.begin(), playingEffects_.end(), [](const auto& e) { return !e.second.loop; });
            if (oldestOneShot != playingEffects_.end()) playingEffects_.erase(oldestOneShot);
        }
        playingEffects_[call.id] = {file, loop};
    }
    // Recorded last so that the entry carries the assigned id; a missing file keeps id 0, while
    // real ids start at 1.
    record(call);
    return call.id;
}

void HeadlessAudio::stopEffect(unsigned id) {
    record({"stopEffect", "", false, 1, 0, 1, id});
    playingEffects_.erase(id);
}

void HeadlessAudio::unloadEffect(const std::string& file) {
    record({"unloadEffect", file});
    // One unload removes the entry whatever its preload count.
    loadedEffects_.erase(file);
    std::erase_if(playingEffects_, [&](const auto& entry) { return entry.second.file == file; });
}

void HeadlessAudio::setMuted(bool muted) {
    record({"setMuted", "", muted});
    muted_ = muted;
}

bool HeadlessAudio::isMuted() const { return muted_; }

void HeadlessAudio::setMusicVolume(float volume) {
    // Clamped first, so the record holds the level in effect, not the one asked for.
    musicVolume_ = clampVolume(volume);
    record({"setMusicVolume", "", false, 1, 0, musicVolume_});
}

void HeadlessAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record({"setEffectsVolume", "", false, 1, 0, effectsVolume_});
}

void HeadlessAudio::pauseAll() {
    record({"pauseAll", ""});
    allPaused_ = true;
}

void HeadlessAudio::resumeAll() {
    record({"resumeAll", ""});
    allPaused_ = false;
}

void HeadlessAudio::end() {
    record({"end", ""});
    backgroundFile_.clear();
    backgroundPlaying_ = false;
    backgroundPaused_ = false;
    allPaused_ = false;
    loadedEffects_.clear();
    playingEffects_.clear();
}

std::vector<std::string> HeadlessAudio::getOps() const {
    std::vector<std::string> ops;
    for (const AudioCall& call : calls_) ops.push_back(call.op);
    return ops;
}

void HeadlessAudio::reset() {
    end();
    muted_ = false;
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
    // Must follow end(), which records a call of its own that would otherwise remain in the list.
    calls_.clear();
    nextEffectId_ = 1;
}

}  // namespace eng
