#pragma once
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace eng {
class ControlPotentiometer;
class ControlSlider;
class Label;
class Menu;
class MenuItemImage;
class Sprite;
class SpriteFrame;
}  // namespace eng
class BaseHero;
class PauseLayer;

/// The run's heads-up layer: score, stamina, backpack items, fly and jump buttons, the skill
/// dial, pause and the 3-2-1 resume countdown. It turns touches into hero states and sends
/// backpack items into the run.
class InfiniteLayer final : public eng::Layer {
public:
    // Tags of the node tree (fixed: nodes are found again by them).
    static constexpr int kScorePanelTag = 21;
    static constexpr int kScoreLabelTag = 22;
    static constexpr int kStaminaBarTag = 18;
    static constexpr int kStaminaLabelTag = 20;
    static constexpr int kMenuTag = 10;
    static constexpr int kFirstItemTag = 11;  ///< item buttons 11, 12, 13 = backpack slots 0, 1, 2
    static constexpr int kFlyButtonTag = 14;
    static constexpr int kJumpButtonTag = 15;
    static constexpr int kSkillButtonTag = 16;
    static constexpr int kPauseButtonTag = 17;
    static constexpr int kSkillDialTag = 19;
    // Tags of traps dropped into the run layer.
    static constexpr int kBurrTag = 12345678;
    static constexpr int kBananaTag = 12345679;

    static InfiniteLayer* create();
    static eng::Scene* createScene();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~InfiniteLayer() override;

    virtual int getTouchCount() const { return touchCount_; }
    virtual void setTouchCount(int n) { touchCount_ = n; }
    virtual bool getAddJn() const { return addJn_; }
    virtual void setAddJn(bool on) { addJn_ = on; }
    virtual BaseHero* getHero() const { return hero; }
    virtual void setHero(BaseHero* h) { hero = h; }
    virtual int getJumpCount() const { return jumpCount_; }
    virtual void setJumpCount(int n) { jumpCount_ = n; }
    virtual int getStCount() const { return stCount_; }
    virtual void setStCount(int n) { stCount_ = n; }

    /// Charges the skill dial one step (once per frame, from the run).
    void update_Add(float dt);
    /// Stamina: regain while running, drain while flying, the fly press's cost, the value.
    void add_tl();
    void sub_tl();
    void fly_sub_tl();
    double get_tl() const;
    /// Sets the stamina (kept as the read-out's text, two decimals) and the bar.
    void set_tl(double value);
    /// Score shown (the label's text as an integer).
    int getSroce() const;

    /// Handler of every menu item (items, skill, pause), told apart by tag.
    void menu_jineng(eng::Ref* sender);
    /// Applies one backpack item to the run; `icon` is the item button's icon.
    void sendDj(eng::Sprite* icon, int itemId);
    /// Shows and enables the skill button when ready.
    void jinengControl(bool ready);
    void closeSpeed(float dt);

    void pause_notification();
    void start(float dt);
    void showNum();
    void notifi_update_score();
    void notification_startTouch();
    void notification_stopTouch();
    void notification_pauseGame();
    /// The player went away (background, hidden window, focus lost): a run in play, or one
    /// counting down to resume, stops at the pause overlay, so coming back never resumes it at
    /// once. A dead hero's game-over, an open overlay or gift bag already wait for the player.
    void notification_playerAway();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    /// Desktop keys become touches on the HUD's own buttons, so they take the touch path:
    /// Space/Up hold the jump button, F/Right-Shift hold the fly button, S taps the skill
    /// button, 1-3 the item buttons and P the pause button.
    void onKeyPressed(eng::KeyCode key);
    void onKeyReleased(eng::KeyCode key);
    /// Takes the jump and fly keys held as the layer enters as pressed now.
    void pressHeldKeys();

    /// The last HUD built; the pause handling reaches its overlay through it.
    static InfiniteLayer* MyThis;
    PauseLayer* getPauseLayer() const { return pauseLayer; }

private:
    void buildTree();
    /// The score panel, top-left; returns its bottom-left corner.
    eng::Vec2 buildScorePanel(const eng::Size& win);
    /// The stamina bar from `barCorner` (its bottom-left) and its read-out.
    void buildStamina(const eng::Vec2& barCorner);
    void buildItemButtons(const eng::Size& win);
    /// The fly, pause, jump and skill controls.
    void buildControls(const eng::Size& win);
    /// The pause overlay and the resume countdown.
    void buildOverlays(const eng::Size& win);
    eng::MenuItemImage* menuItem(int tag) const;
    /// Centre of a HUD node in design units, or nullopt when it is absent.
    std::optional<eng::Vec2> buttonCentre(int tag) const;
    /// Stops the resume countdown and hides its images; the run stays paused.
    void cancelCountdown();

    int touchCount_ = 0;
    bool addJn_ = false;
    BaseHero* hero = nullptr;  // not owned: the run scene owns the hero
    int jumpCount_ = 0;
    int stCount_ = 0;
    std::map<int, eng::Vec2> touchStarts_;  // each finger's start point, by touch id: its end is judged by it
    std::set<int> pausedTouches_;  // ids of touches that began while the run was paused
    bool touchOn = false;
    eng::Label* staminaLabel = nullptr;
    eng::Sprite* flyButton = nullptr;
    eng::RefPtr<eng::SpriteFrame> flyFrameUp;
    eng::RefPtr<eng::SpriteFrame> flyFrameDown;
    PauseLayer* pauseLayer = nullptr;
    int countdown = 3;
    std::vector<eng::Sprite*> countdownSprites;  // children of this layer
    eng::EventListenerTouchOneByOne* touchListener = nullptr;
    eng::EventListenerKeyboard* keyListener = nullptr;  // retained
    eng::ControlSlider* staminaBar = nullptr;
    eng::ControlPotentiometer* skillDial = nullptr;
    eng::Label* scoreLabel = nullptr;
    float scoreRoom = 0;  // how wide the score may stand in its panel
    eng::Menu* buttonMenu = nullptr;
};
