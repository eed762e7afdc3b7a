#include "platform/headless/HeadlessAudio.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace eng {

AudioEngine& defaultAudioEngine() { return HeadlessAudio::getDefault(); }

HeadlessAudio& HeadlessAudio::getDefault() {
    static HeadlessAudio instance;
    return instance;
}

bool HeadlessAudio::exists(const std::string& file) const {
    if (!file.empty() && FileUtils::getInstance().isFileExist(file)) return true;
    log("HeadlessAudio: cannot find sound '%s'", file.c_str());
    return false;
}

void HeadlessAudio::preloadBackgroundMusic(const std::string& file) {
    calls_.push_back({"preloadBackgroundMusic", file});
    exists(file);
}

void HeadlessAudio::playBackgroundMusic(const std::string& file, bool loop) {
    calls_.push_back({"playBackgroundMusic", file, loop});
    backgroundPlaying_ = false;
    backgroundPaused_ = false;
    backgroundFile_.clear();
    if (!exists(file)) return;
    backgroundFile_ = file;
    backgroundLoop_ = loop;
    backgroundPlaying_ = true;
}

void HeadlessAudio::stopBackgroundMusic() {
    calls_.push_back({"stopBackgroundMusic", ""});
    backgroundPlaying_ = false;
    backgroundPaused_ = false;
}

void HeadlessAudio::pauseBackgroundMusic() {
    calls_.push_back({"pauseBackgroundMusic", ""});
    if (backgroundPlaying_) backgroundPaused_ = true;
}

void HeadlessAudio::resumeBackgroundMusic() {
    calls_.push_back({"resumeBackgroundMusic", ""});
    backgroundPaused_ = false;
}

bool HeadlessAudio::isBackgroundMusicPlaying() const { return backgroundPlaying_ && !backgroundPaused_ && !allPaused_; }

void HeadlessAudio::preloadEffect(const std::string& file) {
    calls_.push_back({"preloadEffect", file});
    if (exists(file)) ++loadedEffects_[file];
}

unsigned HeadlessAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    AudioCall call{"playEffect", file, loop, pitch, pan, gain, 0};
    if (exists(file)) {
        call.id = nextEffectId_++;
        loadedEffects_.emplace(file, 1);
        playingEffects_[call.id] = file;
    }
    calls_.push_back(call);
    return call.id;
}

void HeadlessAudio::stopEffect(unsigned id) {
    calls_.push_back({"stopEffect", "", false, 1, 0, 1, id});
    playingEffects_.erase(id);
}

void HeadlessAudio::unloadEffect(const std::string& file) {
    calls_.push_back({"unloadEffect", file});
    loadedEffects_.erase(file);
    std::erase_if(playingEffects_, [&](const auto& entry) { return entry.second == file; });
}

void HeadlessAudio::pauseAll() {
    calls_.push_back({"pauseAll", ""});
    allPaused_ = true;
}

void HeadlessAudio::resumeAll() {
    calls_.push_back({"resumeAll", ""});
    allPaused_ = false;
}

void HeadlessAudio::end() {
    calls_.push_back({"end", ""});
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
    calls_.clear();
    nextEffectId_ = 1;
}

}  // namespace eng
