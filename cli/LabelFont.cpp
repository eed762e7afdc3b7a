/*
 * Looks for a label font file, first below the asset root and then at the build's path, stopping
 * at the first one found.
 */
#include "cli/LabelFont.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"

void useCutLabelFont(const std::string& assetRoot, const std::filesystem::path& buildFont) {
    if (const char* chosen = std::getenv("RUNNER_FONT"); chosen && *chosen) return;
    const std::filesystem::path candidates[] = {std::filesystem::path(assetRoot) / "fonts/labels.ttf", buildFont};
    for (const std::filesystem::path& font : candidates) {
        std::error_code error;
        // With the error code, a path that cannot be examined counts as missing instead of
        // throwing.
        if (font.empty() || !std::filesystem::is_regular_file(font, error)) continue;
        setenv("RUNNER_FONT", font.c_str(), 0);
        eng::logDebug("runner: labels are drawn with %s", font.c_str());
        return;
    }
}
