#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/base/Ref.h"

/// The game's sound service: plays sounds by name, mapping names to files through the sound
/// table read once from "sround/config/music.xml". One instance per process.
class Music : public eng::Ref {
public:
    /// The sound configuration file, below the asset root.
    static constexpr const char* kConfigFile = "sround/config/music.xml";
    /// Background tracks that are not preloaded as effects.
    static constexpr const char* kRunTrack = "music1";
    static constexpr const char* kMenuTrack = "musicZJM";

    /// The process-wide instance, created (and its table read) on the first call.
    static Music* getInstance();
    /// Deletes the instance, so the next getInstance reads the sound table again. Nothing may
    /// hold the old one: GameGlobal caches it, so that goes first (tests call it between cases).
    static void destroyInstance();

    /// Reads the sound table from kConfigFile, then preloads the effects.
    Music();
    ~Music() override = default;

    /// Parses a sound configuration file into name -> path; empty when missing or malformed.
    std::map<std::string, std::string> getMusicPath(const std::string& fileName);
    /// Whole file through the file service; nullopt when it could not be read. `size` gets its length.
    std::optional<std::string> getXMLContent(const std::string& fileName, std::size_t& size);
    /// Preloads every entry as an effect except the two background tracks above.
    void PreLoadMusic();

    /// Plays the named sound as the background track, restarting it; always loops.
    void playBackroundMusic(const std::string& name, bool loop);
    /// Plays the named sound as the background track unless it is the one playing already, so a
    /// screen that always wants its track neither restarts it nor stays silent.
    void keepBackroundMusic(const std::string& name);
    /// Plays the named sound once as an effect, unless it started less than a tenth of a second
    /// of game time ago: a burst of one sound (coins in a row) is heard at the pace an ear can
    /// tell its hits apart, not as a roar.
    void playYxMusic(const std::string& name);
    void pauseBackroundMusic();
    void resumeMusic();
    /// Stops the background track; its data stays loaded.
    void stopBackroundMusic();
    /// Shuts the audio service down.
    void unLoadMusic();
    // Sounds are only ever played by name; the numbered forms do nothing.
    void playBackroundMusic(int, bool) {}
    void playYxMusic(int) {}

    /// The sound table as read; it does not change after construction.
    const std::map<std::string, std::string>& getSoundTable() const { return soundTable; }

private:
    /// Path of a playable name, or nullopt (logged) when the name has no usable path.
    std::optional<std::string> pathFor(const std::string& name) const;

    std::map<std::string, std::string> soundTable;
    std::string currentTrack;  // name of the background track last played ("" after a stop)
    std::map<std::string, uint64_t> lastStartFrame;  // director frame each effect last started at
};
