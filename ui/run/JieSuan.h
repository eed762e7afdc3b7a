#pragma once
#include <string>
#include <vector>

#include "engine/render/PicturesAhead.h"
#include "engine/scene/Scene.h"

namespace eng {
class LabelAtlas;
class Sprite;
}  // namespace eng
class BaseHero;
class BigGilfLayer;
class User;

/// The results screen after a run: best score, final score with the role's bonus, distance,
/// and counters that count up to the run's score, the final score and the coin reward, which it
/// credits to the balance as it is built.
class JieSuan final : public eng::Layer {
public:
    static constexpr int kCloseTag = 101;

    /// The pictures its build reads that no run holds (decoded ahead while the game-over
    /// overlay shows).
    static std::vector<std::string> pictures();

    /// `heroKind` selects the hero shown running; `petKind` is accepted and not used.
    static JieSuan* create(int heroKind, int petKind);
    bool init(int heroKind, int petKind);
    void initUI();
    void onEnter() override;

    /// The close button: back to the main menu (only while the gift bag is hidden).
    void Js_menu(eng::Ref* sender);
    void update_bxScore(float dt);
    void update_midscore(float dt);
    void update_jinbiScore(float dt);
    void bounceBigGilfBag(float dt);
    /// Saves the profile without the gift-received flag.
    void notificaiton_saveUseData_jiesuan();

    float getFinalScore() const { return finalScore; }
    float getRunScore() const { return runScore; }
    float getCoinReward() const { return coinReward; }
    eng::LabelAtlas* getBestLabel() const { return bestLabel; }
    eng::LabelAtlas* getTotalLabel() const { return totalLabel; }
    eng::LabelAtlas* getScoreLabel() const { return scoreLabel; }
    eng::LabelAtlas* getCoinLabel() const { return coinLabel; }
    eng::LabelAtlas* getDistanceLabel() const { return distanceLabel; }
    BigGilfLayer* getGiftBag() const { return giftBag; }
    /// The "new best" mark: shown once the final score has counted up, when it beat the saved best.
    eng::Sprite* getNewBestMark() const { return newBestMark; }

private:
    /// Adds the reward's whole coins to the balance, which stops at the largest int; returns the
    /// coins added.
    static int creditCoinReward(User& user, float reward);
    /// One counter tick on `label` towards `target`; true when it has finished.
    static bool countUp(eng::LabelAtlas* label, float target);

    eng::LabelAtlas* bestLabel = nullptr;  // children of the panel
    eng::LabelAtlas* totalLabel = nullptr;
    eng::LabelAtlas* distanceLabel = nullptr;
    eng::LabelAtlas* scoreLabel = nullptr;
    eng::LabelAtlas* coinLabel = nullptr;
    BaseHero* hero = nullptr;  // child of this layer
    eng::PicturesAhead menuAhead_;  // the main menu's, decoded while the results show
    float finalScore = 0;
    float runScore = 0;
    float coinReward = 0;
    BigGilfLayer* giftBag = nullptr;  // child of this layer
    eng::Sprite* newBestMark = nullptr;  // child of the panel, when the run beat the best
};
