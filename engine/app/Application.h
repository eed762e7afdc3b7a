#pragma once
#include <string>

namespace eng {

/// The game's entry points. The platform's main loop creates the window (or the headless
/// stand-in), then calls these on the main thread.
class Application {
public:
    /// The application object registered last, or nullptr.
    static Application* getInstance();
    /// Registers this object as the application (one per process; not owned).
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Once, before the desktop window opens: work that needs neither the window nor the
    /// engine's objects may start here on other threads and so overlap the window's opening.
    virtual void applicationWillOpenWindow() {}
    /// The window's title (a browser tab's too), asked when the window opens.
    virtual std::string windowTitle() const { return "runner"; }
    /// Output pixels a design unit the picture is drawn at (the larger of the two axes): once
    /// before launching, and again whenever it changes (the window resized), so the art can
    /// follow the output.
    virtual void applicationWillDrawAt(float outputScale) { (void)outputScale; }
    /// Once, after the view exists and before the first frame. False makes the platform quit.
    virtual bool applicationDidFinishLaunching() = 0;
    /// Each time the window is hidden or minimised (the frame loop has already stopped).
    virtual void applicationDidEnterBackground() {}
    /// Each time it comes back (the frame loop is about to start again).
    virtual void applicationWillEnterForeground() {}
    /// Each time the shown window loses the input focus to another one (the loop keeps running).
    virtual void applicationDidLoseFocus() {}
};

}  // namespace eng
