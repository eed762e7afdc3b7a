#include "cli/ReplayCheck.h"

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
    if (here == session.profile) return true;
    std::fprintf(err, "runner: --replay: %s started on another profile (fingerprint %s, %s is %s); give --data-dir "
                      "a copy of the profile folder it was recorded on\n",
                 file.c_str(), session.profile.c_str(), settingsFile.c_str(), here.empty() ? "unreadable" : here.c_str());
    return false;
}
