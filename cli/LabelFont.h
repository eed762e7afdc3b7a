#pragma once
#include <filesystem>
#include <string>

/// Labels are drawn with the label font cut to the game's texts (a small file, so little of it
/// stays in memory), unless RUNNER_FONT names another: the copy installed with the assets in
/// `assetRoot`, else `buildFont`, the one a build made ("" for none). Without either, the
/// system's font is used. Call before the platform's services are installed.
void useCutLabelFont(const std::string& assetRoot, const std::filesystem::path& buildFont);
