#pragma once
#include <cstdio>
#include <string>

#include "platform/record/InputSession.h"

/// Whether `session`, read from `file`, can be played faithfully on the game's files below
/// `assetRoot`. Writes one line to `err` when it cannot (recorded on other files), or when it
/// plays but not all it might: a recording older than the fingerprint, one cut short.
bool checkReplayable(const eng::InputSession& session, const std::string& file, const std::string& assetRoot,
                     std::FILE* err);

/// The profile a session to be recorded starts on: its fingerprint and its bytes.
struct StartingProfile {
    std::string fingerprint;  // "" when it cannot be read
    std::string bytes;        // "" when there is none
};
StartingProfile startingProfile(const std::string& settingsFile);

/// Puts the profile `session` started on, as it recorded it, into `settingsFile` (a fresh
/// folder's), so the replay starts where the session did. False, with one line, when it
/// cannot be written.
bool restoreStartingProfile(const eng::InputSession& session, const std::string& settingsFile, std::FILE* err);

/// Whether the profile in `settingsFile` is the one `session` started on: a replay on another
/// (a fresh one for a session played on progress) would end elsewhere and pass for faithful.
/// One line to `err` when it is not, or when the recording is older than the check.
bool checkStartingProfile(const eng::InputSession& session, const std::string& file, const std::string& settingsFile,
                          std::FILE* err);
