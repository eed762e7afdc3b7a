#pragma once
#include <string>
#include <vector>

#include "engine/app/Application.h"

/// The game's application: sets up the view, the frame rate and the asset search paths, and
/// starts the loading screen; pauses the music while the application is in the background.
class AppDelegate final : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    /// The asset folders searched for bare file names, in look-up order.
    static const std::vector<std::string>& searchPaths();
};
