#pragma once
#include <array>
#include <string>

#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "rules/RunRules.h"
#include "world/MyTiledMap.h"

namespace eng { class Sprite; }
class BaseChase;
class BaseHero;
class BasePet;
class BaseProp;
class BgLayer;
struct EnemyBounce;
class BigGilfLayer;
class ControlPrompts;
class GameOver;
class InfiniteLayer;

/// The layer in which one run is played: it builds the world (segments of one level, hero,
/// pet, chaser, background, HUD and overlays), scrolls it every frame, runs the collision
/// passes, starts and ends the timed effects and settles the run.
/// The passes live in separate files by concern: terrain, pickups and enemies, the chaser,
/// the timed effects and the end of the run.
class GameScene final : public eng::Layer {
public:
    static constexpr float kHeroSize = RunRules::kHeroSize;        ///< nominal hero size for the collision rectangles
    static constexpr float kHeroTopSize = RunRules::kHeroTopSize;  ///< nominal size for the ceiling test
    static constexpr int kSparkleTag = 1234;
    static constexpr int kBucketTag = 123456789;

    static eng::Scene* createScene();
    static GameScene* create();
    GameScene();
    ~GameScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Per-frame step and its parts.
    void moveContent(float dt);
    void moveMap(float dt);
    void moveHero(float dt);
    void collider(MyTiledMap* segment);
    // Timers.
    void chongwuGenSui(float dt);
    void chongwuJineng(float dt);
    void update_CountLuCheng(float dt);
    void update_addMapMoveSpeed(float dt);
    void notificate_saveData(float dt);

    // Terrain.
    void colliderCell(MyTiledMap* segment);
    void collderCellRight(MyTiledMap* segment);
    void collderCellTop(MyTiledMap* segment);
    // Pickups, enemies, their motion and the pet's coin skills.
    void colliderProps(MyTiledMap* segment);
    void collderEnemy(MyTiledMap* segment);
    /// Hovering birds near the right edge, crawlers on the screen (their kinds' motion).
    void moveEnemies(MyTiledMap* segment, float dt);
    void colliderCw(MyTiledMap* segment);
    void bingbing(float dt);
    void playPropMusic(const BaseProp* prop);
    /// Coins and stars: the pickups that sound "gold" and glint.
    static bool isCoinOrStar(const BaseProp* prop);
    // The chaser.
    void chase_collider(MyTiledMap* segment);
    void chase_collider_cell(MyTiledMap* segment);
    void chase_collider_cellZhangAi(MyTiledMap* segment);
    void chase_colliderProp(MyTiledMap* segment);
    void zhuizhuzhe(float dt);

    // Timed effects (event handlers and their one-shot ends).
    void heroAddSpeed();
    void close_heroAddSpeed(float dt);
    void heroDun();
    void close_heroDun();
    void heroBianda();
    void close_heroBianda(float dt);
    void heroCitie();
    void close_heroCitie(float dt);
    void heroSubSpeed();
    void colse_SubSpeed(float dt);
    void start_fuqiao();
    void siShen();
    void close_fuqiao(float dt);
    void showFanQie();
    void closeFanQie(float dt);
    /// The bounce off an enemy: its sound, the hero's vertical speed and the world's boost.
    void heroBounce(const EnemyBounce& bounce);
    void jinlaoban();
    void zhandouji();
    void zhandoujiJineng(MyTiledMap* segment);
    void notification_Readyshuitong();
    void notification_Sendshuitong();

    // Feedback with no effect on the run's rules.
    static constexpr int kGlintTag = 1235;
    static constexpr int kShakeTag = 1236;
    /// Glints a run reuses: enough for a row of coins at any speed; one more at once takes over the oldest.
    static constexpr int kGlintCount = 6;
    /// A short glint where `prop` (a child of its segment) is taken.
    void glintAt(const BaseProp* prop);
    /// One frame of the glints on screen: they grow and fade, then hide.
    void stepGlints();
    /// A short shake of the whole run layer; it ends back at the origin.
    void shakeOnDeath();

    // End of the run and saving.
    void stopHero();
    void updateStop(float dt);
    void resume_Notifction();
    void jiesuan_Notification();
    void notificaiton_saveUseData_gameScene();

    // Read-outs for the HUD, tests and tools.
    BaseHero* getHero() const { return hero; }
    BaseChase* getChaser() const { return chaser; }
    BasePet* getPet() const { return pet; }
    InfiniteLayer* getHud() const { return hud; }
    ControlPrompts* getPrompts() const { return prompts; }
    GameOver* getGameOver() const { return gameOver; }
    const eng::RefVector<MyTiledMap>& getSegments() const { return segments; }
    int getCoinCount() const { return coinCount; }
    int getKillCount() const { return killCount; }
    /// The tomato's splash covers the screen.
    bool isCovered() const;
    int getSprintCount() const { return sprintCount; }
    int getDeathDashUsed() const { return deathDashUsed; }
    /// The level file this run was built from ("map/config/gk%d.xml").
    const std::string& getLevelFile() const { return levelFile_; }

private:
    /// Marks hit and destroys every enemy of the hero's segment left of 2 × W.
    void destroyEnemiesAhead(bool clearBodies);
    /// Whether the chaser's or the hero's passes run for `segment` this frame (it reaches into it).
    bool chaserStandsIn(const MyTiledMap* segment) const;
    bool heroStandsIn(const MyTiledMap* segment) const;
    /// Whether `first` (the list's first segment) lies just ahead of the ring's seam with the
    /// body that `standsIn` tests reaching into both sides of it.
    bool aheadOfRingSeam(const MyTiledMap* first, bool (GameScene::*standsIn)(const MyTiledMap*) const) const;
    /// The hero's per-segment work of a frame: pet coins, birds, the fighter, then `collider`.
    void heroPasses(MyTiledMap* segment, float dt);
    /// Moves the segments `distance` to the left, each one against the one before it in the ring.
    void scrollSegments(float distance);
    /// Closes the ring from its last segment to the first after the opening and takes the
    /// opening's segments out of the run, once its last one has gone off screen.
    void leaveOpeningBehind();
    /// Uses the first shop record with one of the two ids and a count above 0; returns its id or 0.
    int takeShopItem(int idA, int idB);

    eng::RefVector<MyTiledMap> segments;        // the level's ring, in file order
    // Every segment of the level, walked by the bridge effect; it keeps the left opening alive
    // too, as pointers into it (the hero's last segment, a pet's prop) may outlast its leaving.
    eng::RefVector<MyTiledMap> bridgeSegments;
    size_t opening_ = 0;  // first segments played only on the first lap; 0 once they are left
    BgLayer* background = nullptr;              // children of this layer from here on
    InfiniteLayer* hud = nullptr;
    ControlPrompts* prompts = nullptr;
    BaseHero* hero = nullptr;
    MyTiledMap* deathSegment = nullptr;  // not retained: held by `segments`
    eng::Sprite* splash = nullptr;
    BasePet* pet = nullptr;
    bool petSkillArmed = false;
    BaseProp* lastPetProp = nullptr;  // not retained: a child of its segment
    GameOver* gameOver = nullptr;
    BaseChase* chaser = nullptr;
    BaseProp* bucketProp = nullptr;
    int coinCount = 0;
    int propCount = 0;
    int spinachCount = 0;
    int bananaCount = 0;
    int sprintCount = 0;
    int killCount = 0;
    bool startDashLong = false;
    bool startDashShort = false;
    bool deathDashLong = false;
    bool deathDashShort = false;
    bool deathDashActive = false;
    int deathDashUsed = 0;
    BigGilfLayer* giftBag = nullptr;
    eng::EventListenerKeyboard* backKeyListener = nullptr;  // retained
    std::string levelFile_;
    int look_ = 0;  // what LevelLook::enter returned for this run's level
    // Glints, made once and reused in turn and stepped by the run: a pickup allocates nothing.
    struct Glint {
        eng::RefPtr<eng::Sprite> sprite;  // a child of the segment of its last coin
        int stepsLeft = 0;                // 0: hidden
    };
    std::array<Glint, kGlintCount> glints_;
    size_t nextGlint_ = 0;
};
