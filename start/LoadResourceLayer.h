#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace eng {
class ControlSlider;
class Label;
class Sprite;
class Texture2D;
}  // namespace eng

/// The loading screen: reads the saved profile, registers the menu's animations, loads the menu's
/// atlases off the main thread with a progress bar and a running hero, then shows the main menu
/// (the run's part loads behind it: start/RunResources).
class LoadResourceLayer final : public eng::Layer {
public:
    static constexpr int kPercentSignTag = 20;

    /// Every image the loading screen and the first menu after it decode, in the order they
    /// are needed, named with their folders.
    static std::vector<std::string> launchImages();
    static eng::Scene* createScene();
    static LoadResourceLayer* create();
    LoadResourceLayer();
    ~LoadResourceLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    /// The screen's progress bar at 0 of 100, not placed: also the bar a run waits behind.
    static eng::ControlSlider* createProgressBar();
    /// Loads the profile from the settings store.
    void readUserData();
    /// An atlas image has arrived (its frames registered) or failed; advances the bar.
    void addFrame(eng::Texture2D* texture);
    /// The atlas description for a texture size; "" when the size is not an atlas's.
    static std::string getPath(const eng::Size& size);
    /// Registers every atlas's frames and every animation at once, the run's too, as they stand
    /// once the run's part is in: for tools and tests that start a screen without this one.
    /// False when any of them failed (the log names it).
    static bool registerEverything();
    void progress();
    void update_dian(float dt);
    void jumpScene(float dt);

    eng::ControlSlider* getProgressBar() const { return progressBar; }
    eng::Label* getPercentLabel() const { return percentLabel; }
    const std::vector<eng::Sprite*>& getDots() const { return dots; }
    eng::Sprite* getTip() const { return tip; }

private:
    /// What the pending loads share with the screen; outlives the screen so late atlases still
    /// register their frames, and forgets the screen when it goes.
    struct LoadState {
        LoadResourceLayer* screen = nullptr;
        int arrived = 0;      // atlases arrived or failed
        int menuArrived = 0;  // of them, the menu's
        bool everyFileHere = true;  // the run's files too: the screen asks for all of it at once
    };
    void placePercentSign();
    /// Loads an atlas, registering its frames and telling the screen (while there is one).
    static void loadAtlas(const std::shared_ptr<LoadState>& state, const std::string& image);
    /// Decodes the menu's pictures ahead, from `index` on, one a frame.
    static void loadMenuImagesFrom(size_t index);

    eng::ControlSlider* progressBar = nullptr;  // children of this layer
    eng::Label* percentLabel = nullptr;
    std::vector<eng::Sprite*> dots;
    eng::Sprite* tip = nullptr;
    std::shared_ptr<LoadState> loads;
    bool jumpScheduled = false;      // the bar is full and the jump is on its way
    bool waitingForAtlases = false;  // the 1-s wait ended before every menu atlas was registered
};
