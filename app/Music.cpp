#include "app/Music.h"

#include <tinyxml2.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"

namespace {
constexpr float kEffectPitch = 1.0f;
constexpr float kEffectPan = 0.0f;
constexpr float kEffectGain = 1.0f;
// Two starts of one sound closer than this are heard as one: the later one is merged into the
// first (about a tenth of a second; coins taken in a row come every two or three frames).
constexpr uint64_t kMergeFrames = 6;
Music* g_instance = nullptr;
}  // namespace

Music* Music::getInstance() {
    if (!g_instance) g_instance = new Music();
    return g_instance;
}

void Music::destroyInstance() {
    if (g_instance) g_instance->release();
    g_instance = nullptr;
}

Music::Music() {
    // The table must be filled first, since preloading walks it.
    soundTable = getMusicPath(kConfigFile);
    PreLoadMusic();
}

std::optional<std::string> Music::getXMLContent(const std::string& fileName, std::size_t& size) {
    // Set before the read, so a failed read reports 0 as well; only the nullopt tells it from an
    // empty file.
    size = 0;
    auto bytes = eng::FileUtils::getInstance().getDataFromFile(fileName);
    if (!bytes) return std::nullopt;
    size = bytes->size();
    return std::string(bytes->begin(), bytes->end());
}

std::map<std::string, std::string> Music::getMusicPath(const std::string& fileName) {
    std::map<std::string, std::string> table;
    std::size_t size = 0;
    const auto content = getXMLContent(fileName, size);
    if (!content) {
        // A build without sound has no table; one that is there but cannot be read is named.
        const std::string why = eng::FileUtils::getInstance().whyNotRead(fileName);
        if (why != eng::FileUtils::kNotFound) eng::log("Music: sound table %s %s; the game plays without sound", fileName.c_str(), why.c_str());
        return table;
    }
    if (size == 0) return table;

    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(content->data(), size) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
        eng::log("ParserMapXML::getMusicPath(), parser XML error");
        return table;
    }
    for (const auto* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* name = e->Attribute("name");
        const char* path = e->Attribute("path");
        if (name && path) table.emplace(name, path);  // emplace keeps the first entry of a name
    }
    return table;
}

void Music::PreLoadMusic() {
    for (const auto& [name, path] : soundTable) {
        if (name == kRunTrack || name == kMenuTrack) continue;
        eng::AudioEngine::getInstance().preloadEffect(path);
    }
}

std::optional<std::string> Music::pathFor(const std::string& name) const {
    auto it = soundTable.find(name);
    // An entry with an empty path is treated like an unknown name, so the engine never gets an
    // empty path from here.
    if (it == soundTable.end() || it->second.empty()) {
        eng::log("not find musicFile");
        return std::nullopt;
    }
    return it->second;
}

void Music::playBackroundMusic(const std::string& name, bool /*loop*/) {
    // An empty table means no sound configuration: the game is silent without a word.
    if (soundTable.empty()) return;
    // Looked up before the stop below, so an unknown name leaves the current track playing.
    const auto path = pathFor(name);
    if (!path) return;
    auto& audio = eng::AudioEngine::getInstance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic(*path, true);  // every caller wants a loop
    currentTrack = name;
}

void Music::keepBackroundMusic(const std::string& name) {
    // Both tests are needed: the name alone would keep a track that has fallen silent, and the
    // playing state alone would keep the wrong one.
    if (name == currentTrack && eng::AudioEngine::getInstance().isBackgroundMusicPlaying()) return;
    playBackroundMusic(name, true);
}

void Music::playYxMusic(const std::string& name) {
    if (soundTable.empty()) return;
    const auto path = pathFor(name);
    if (!path) return;
    const uint64_t frame = eng::Director::getInstance().getTotalFrames();
    const auto last = lastStartFrame.find(name);
    // A director reset counts from 0 again: a frame before the last start is a new session.
    if (last != lastStartFrame.end() && frame >= last->second && frame - last->second < kMergeFrames) return;
    lastStartFrame[name] = frame;
    eng::AudioEngine::getInstance().playEffect(*path, false, kEffectPitch, kEffectPan, kEffectGain);
}

void Music::pauseBackroundMusic() {
    eng::AudioEngine::getInstance().pauseBackgroundMusic();
}

void Music::resumeMusic() {
    eng::AudioEngine::getInstance().resumeBackgroundMusic();
}

void Music::stopBackroundMusic() {
    eng::AudioEngine::getInstance().stopBackgroundMusic();
    // With the name cleared, keepBackroundMusic() starts the same track afresh next time.
    currentTrack.clear();
}

void Music::unLoadMusic() {
    eng::AudioEngine::getInstance().end();
}
