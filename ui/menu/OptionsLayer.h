#pragma once
#include <functional>
#include <string>

#include "engine/events/KeyBindings.h"
#include "engine/scene/Scene.h"
#include "ui/menu/MenuTouchGuard.h"

namespace eng {
class CaptionButton;
class ControlSlider;
class EventListenerKeyboard;
class Label;
class Menu;
}  // namespace eng

/// The options screen, over the main menu or the run's pause overlay: the music and effects
/// levels (sliders, heard as they move, and − / + buttons for keys and controllers), the
/// language (from the menu only: the screens are built again in it), the picture's fit, the whole
/// screen where the platform has one, vibration where the device has it, reduced motion, the
/// controls with their keys and controller buttons (rebindable where the platform reads keys by
/// name; Start stays the pause and Back the way back) and the profile's
/// export and import. Every change is applied and kept at once (a failed save is said by the
/// store; the value holds for the session). Built hidden; takes every touch while open, and the
/// back key closes it.
class OptionsLayer final : public eng::Layer {
public:
    // Buttons by tag, for the focus and tests.
    static constexpr int kBackTag = 1;
    static constexpr int kMusicDownTag = 2, kMusicUpTag = 3, kEffectsDownTag = 4, kEffectsUpTag = 5;
    static constexpr int kLanguageTag = 6, kFitTag = 7, kFullscreenTag = 8, kVibrationTag = 9, kReducedMotionTag = 10;
    static constexpr int kExportTag = 11, kImportTag = 12, kResetKeysTag = 13;
    static constexpr int kFirstKeyTag = 20;  // + the key's row
    static constexpr int kFirstPadTag = 30;  // + the row: its controller button
    static constexpr int kVolumeStep = 10;   // percent per − / + press

    enum class Place { Menu, Run };

    static OptionsLayer* create(Place place);
    bool init(Place place);
    ~OptionsLayer() override;

    /// Shows the screen with the values as they stand now.
    void open();
    /// Hides it, keeps what a slider left and calls the close handler.
    void close();
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }
    bool isOpen() const { return isVisible(); }
    /// Closes the options screen open now, if any; true when one was (the back key's first use).
    static bool closeOpenOne();

    eng::CaptionButton* button(int tag) const;
    eng::ControlSlider* musicSlider() const { return musicSlider_; }
    eng::ControlSlider* effectsSlider() const { return effectsSlider_; }
    /// The one line under the controls (where the profile went, a key to press).
    std::string statusLine() const;

private:
    void buildBoard();
    void buildVolumeRow(float y, const char* caption, bool music);
    void buildSwitchRow(float y, const char* caption, int tag);
    void buildControls();
    void buildProfileRow(float y);
    void refresh();
    void press(int tag);
    void stepVolume(bool music, int delta);
    void changeLanguage();
    /// Builds every screen again from the loading screen on (the language or the profile changed).
    void showNewLanguage();
    /// The next key (or button) of `device` pressed gives the action of control row `row`.
    void rebind(int row, eng::KeyBindings::Device device);
    void exportProfile();
    void importProfile();
    void say(const std::string& line);

    Place place_ = Place::Menu;
    eng::Menu* menu_ = nullptr;  // children
    eng::ControlSlider* musicSlider_ = nullptr;
    eng::ControlSlider* effectsSlider_ = nullptr;
    eng::Label* status_ = nullptr;
    eng::Node* board_ = nullptr;
    MenuTouchGuard touchGuard_;
    eng::EventListenerKeyboard* keys_ = nullptr;  // retained
    std::function<void()> onClose_;
    bool slidersMoved_ = false;
    uint64_t lastEffectHeard_ = 0;  // director frame of the last effect a slider played
};
