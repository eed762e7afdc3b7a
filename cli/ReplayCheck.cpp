/*
 * Ties a recorded session to the game files and the profile it was made on by comparing stored
 * fingerprints with ones taken now. A missing fingerprint only warns, while a different one
 * refuses the replay. For a fresh folder the recorded profile has to be restored before the
 * starting profile is checked, since the check reads the file that the restore writes.
 */
#include "cli/ReplayCheck.h"

#include "engine/storage/FileRead.h"
#include "engine/storage/FileWrite.h"
#include "platform/record/AssetFingerprint.h"

bool checkReplayable(const eng::InputSession& session, const std::string& file, const std::string& assetRoot,
                     std::FILE* err) {
    if (session.assets.empty()) {
        std::fprintf(err, "runner: --replay: %s holds no fingerprint of the game's files; it plays as recorded only "
                          "on the files it was recorded with\n", file.c_str());
    } else if (const std::string here = eng::fingerprintFiles(assetRoot); here != session.assets) {
        std::fprintf(err, "runner: --replay: %s was recorded on other game files (fingerprint %s, these are %s); "
                          "it would not play the same\n", file.c_str(), session.assets.c_str(), here.c_str());
        return false;
    }
    // Also reached when the fingerprint is missing, so one recording can get both warnings and
    // still be played.
    if (session.cutShort) {
        std::fprintf(err, "runner: --replay: %s was cut short; replaying the %llu steps it reached\n", file.c_str(),
                     static_cast<unsigned long long>(session.endFrame));
    }
    return true;
}

bool checkStartingProfile(const eng::InputSession& session, const std::string& file, const std::string& settingsFile,
                          std::FILE* err) {
    if (session.profile.empty()) {
        std::fprintf(err, "runner: --replay: %s holds no fingerprint of the profile it started on; it plays as "
                          "recorded only on that profile\n", file.c_str());
        return true;
    }
    const std::string here = eng::fingerprintFile(settingsFile);
    // The recorded fingerprint is not empty at this point, so a profile that cannot be read, which
    // gives an empty one, never matches.
    if (here == session.profile) return true;
    std::fprintf(err, "runner: --replay: %s started on another profile (fingerprint %s, %s is %s); replay it without "
                      "--data-dir to start on the copy it holds, or name a copy of the folder it was recorded on\n",
                 file.c_str(), session.profile.c_str(), settingsFile.c_str(), here.empty() ? "unreadable" : here.c_str());
    return false;
}

StartingProfile startingProfile(const std::string& settingsFile) {
    StartingProfile profile;
    profile.fingerprint = eng::fingerprintFile(settingsFile);
    if (profile.fingerprint.empty()) return profile;
    // Past the largest the settings store reads, the copy would be refused on replay anyway.
    const eng::FileRead read = eng::readRegularFile(settingsFile, 4u << 20);
    // If the read fails, the fingerprint stays without the bytes: the session can still be checked
    // against a profile but brings no copy to restore.
    if (read.ok()) profile.bytes.assign(read.bytes.begin(), read.bytes.end());
    return profile;
}

bool restoreStartingProfile(const eng::InputSession& session, const std::string& settingsFile, std::FILE* err) {
    // Without a recorded copy the file stays untouched and this counts as success; the fingerprint
    // check that main makes next decides whether the replay goes on.
    if (session.profileData.empty()) return true;
    if (const std::string failure = eng::writeWholeFile(settingsFile, session.profileData); !failure.empty()) {
        std::fprintf(err, "runner: --replay: cannot write the recorded profile to %s (%s)\n", settingsFile.c_str(),
                     failure.c_str());
        return false;
    }
    return true;
}
