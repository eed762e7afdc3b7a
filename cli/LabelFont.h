#pragma once
#include <string>

/// Labels are drawn with the label font cut to the game's texts (a small file, so little of it
/// stays in memory), unless RUNNER_FONT names another: the copy installed with the assets in
/// `assetRoot`, else the one this build made. Without either, the system's whole font is used.
/// Call before the platform's services are installed.
void useCutLabelFont(const std::string& assetRoot);
