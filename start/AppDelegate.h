#pragma once
#include <string>
#include <vector>

#include "engine/app/Application.h"

/// The game's application: sets up the view, the frame rate and the asset search paths, and
/// starts the loading screen; pauses the music while the application is in the background, and
/// tells a run in play to stop at its pause overlay when the player goes away.
class AppDelegate final : public eng::Application {
public:
    /// Decodes the loading screen's and the first menu's images while the window opens.
    void applicationWillOpenWindow() override;
    void applicationWillDrawAt(float outputScale) override;
    /// The game's name in its language.
    std::string windowTitle() const override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    /// Like going to the background, a run in play stops at its pause overlay.
    void applicationDidLoseFocus() override;
    /// The asset folders searched for bare file names, in look-up order.
    static const std::vector<std::string>& searchPaths();
};
