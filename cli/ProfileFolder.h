#pragma once
#include <optional>
#include <string>

/// Where a game keeps its profile, and whether it can: the folder asked for, else a new
/// temporary one (a bot or a replay must not touch the player's progress), else the user's
/// usual place.
struct ProfileFolder {
    std::string path;       // "" when `error` is set
    bool temporary = false; // made for this process; removed when it ends
    std::string error;      // why no usable folder was found, as the line to show

    /// `asked` is --data-dir (or $RUNNER_DATA_DIR) as given; `temporary` asks for a new
    /// folder when nothing was asked. The folder is made when missing and must be one the
    /// game can read and write in.
    static ProfileFolder choose(const std::optional<std::string>& asked, bool temporary);
    /// Removes a temporary folder and everything in it; leaves any other alone.
    void removeIfTemporary() const;
};
