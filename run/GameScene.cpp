#include "run/GameScene.h"

#include <algorithm>
#include <cstdlib>

#include "actors/BaseChase.h"
#include "actors/BaseHero.h"
#include "actors/BasePet.h"
#include "actors/BaseProp.h"
#include "actors/ChaseFactory.h"
#include "actors/HeroFactory.h"
#include "actors/PetFactory.h"
#include "actors/PropFactory.h"
#include "app/EventNames.h"
#include "app/GameGlobal.h"
#include "app/ExitQuestion.h"
#include "app/Music.h"
#include "engine/actions/Action.h"
#include "engine/app/HostDialog.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "ui/menu/OptionsLayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "profile/PetInfo.h"
#include "profile/User.h"
#include "rules/HeroMotion.h"
#include "rules/RunRules.h"
#include "run/CollisionBoxes.h"
#include "run/RunAhead.h"
#include "ui/menu/BigGilfLayer.h"
#include "ui/run/ControlPrompts.h"
#include "ui/run/GameOver.h"
#include "ui/run/InfiniteLayer.h"
#include "world/BgLayer.h"
#include "world/LevelFiles.h"
#include "world/LevelLook.h"
#include "world/ParserMapXML.h"

namespace {
constexpr int kBackgroundZ = -1;
constexpr int kSegmentZ = 3;
constexpr int kActorZ = 100;
constexpr int kPetZ = 170;
constexpr int kSparkleZ = 171;
constexpr int kSplashZ = 180;
constexpr int kPromptZ = 199;  // drawn right before the HUD's score panel, from the same atlas: no extra draw call
constexpr int kHudZ = 200;
constexpr int kGameOverZ = 300;
constexpr int kGiftBagZ = 1000;
constexpr int kBoxesZ = 250;  // over the world and the HUD, under the overlays

constexpr float kFrameInterval = 0.005f;          // shorter than a frame: runs once per frame
constexpr float kPetFollowInterval = 0.3f;        // seconds
constexpr float kDistanceInterval = RunRules::kStepSeconds;
constexpr float kSaveInterval = 300;              // seconds
constexpr double kChaseRampStep = 0.005;          // added to the chaser's base speed
constexpr float kRecycleEdge = -100;              // a segment whose right edge passes this moves behind
constexpr double kRestoreBand = 1.1;              // segments between W and 1.1 W are restored
constexpr eng::Vec2 kPetOffset{-86, 86};          // pet follow point relative to the hero
constexpr int kCompanionHeroType = 2001;
constexpr int kChaserType = 10001;
constexpr int kDefaultPetIndex = 13;

constexpr int kStartDashLongId = 3;
constexpr int kStartDashShortId = 10;
}  // namespace

// The distance that update_CountLuCheng counts up starts from 0 for each new run.
GameScene::GameScene() { GameGlobal::getInstance()->user->setCurrentLuli(0); }

// The observers and the key listener hold lambdas that capture this, so both must be gone before
// the layer is. The release pairs with the retain in init, and the pointer is still null if init
// stopped early.
GameScene::~GameScene() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    if (backKeyListener) {
        eng::Director::getInstance().getEventDispatcher().removeEventListener(backKeyListener);
        backKeyListener->release();
    }
}

eng::Scene* GameScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    // If the layer can't be created, the caller still gets a scene, only an empty one.
    if (GameScene* layer = create()) scene->addChild(layer);
    return scene;
}

GameScene* GameScene::create() { return eng::createAutoreleased<GameScene>(); }

bool GameScene::init() {
    if (!Layer::init()) return false;
    GameGlobal* global = GameGlobal::getInstance();
    User* user = global->user;
    const eng::Size win = eng::Director::getInstance().getVisibleSize();

    user->setisWin(false);
    global->resetChaseSpeed();  // before the chaser below reads it

    // In-run gift bag, hidden until the first tomato splash.
    if ((giftBag = BigGilfLayer::create())) {
        giftBag->setPosition(0, 0);
        giftBag->setVisible(false);
        giftBag->setTouchEnabled(false);
        addChild(giftBag, kGiftBagZ);
    }

    // Level: one of the level files at random, in its own look.
    const int level = LevelFiles::forDraw(lrand48());
    levelFile_ = LevelFiles::path(level);
    look_ = LevelLook::enter(level);
    if ((background = BgLayer::create())) {
        background->initGK(BgLayer::BG_GK1);
        background->setPosition(0, 0);
        addChild(background, kBackgroundZ);
    }
    segments = ParserMapXML::parserCJXML(levelFile_, &opening_);
    bridgeSegments = segments;

    if ((hud = InfiniteLayer::create())) {
        hud->setPosition(0, 0);
        addChild(hud, kHudZ);
    }

    // Segments laid end to end, so mixed widths leave neither gaps nor overlaps.
    float x = 0;
    for (MyTiledMap* segment : segments) {
        segment->setPosition(x, 0);
        addChild(segment, kSegmentZ);
        x += segment->getContentSize().width;
    }

    if ((hero = HeroFactory::create(kCompanionHeroType))) {
        if (hud) hud->setHero(hero);
        hero->setPosition(RunRules::kRunStartX, RunRules::kRunStartY);
        addChild(hero, kActorZ);
    }
    if (hero && hud && (prompts = ControlPrompts::create(hero, hud))) addChild(prompts, kPromptZ);

    // The companion pet: the selected one when any of the first thirteen is owned.
    bool ownsPet = false;
    for (size_t i = 0; i + 1 < user->petList.size(); ++i) ownsPet = ownsPet || user->petList[i].getLevl() > 0;
    if (!ownsPet) user->setSelect_Role(kDefaultPetIndex);
    if ((pet = PetFactory::newBasePetInstance(user->getSelect_Role()))) {
        pet->setPosition(win.width / 2, win.height / 2);
        addChild(pet, kPetZ);
    }

    if (eng::ParticleSystem* sparkle = eng::ParticleSystem::create("lizi/zdjlizi.plist")) {
        sparkle->setPosition(pet ? pet->getPosition() : eng::Vec2(win.width / 2, win.height / 2));
        sparkle->setVisible(false);
        addChild(sparkle, kSparkleZ, kSparkleTag);
    }

    if ((splash = eng::Sprite::create("gamelayer/fanqiejiang.png"))) {
        splash->setPosition(win.width / 2, win.height / 2);
        splash->setVisible(false);
        addChild(splash, kSplashZ);
    }

    schedule([this](float dt) { moveContent(dt); }, kFrameInterval, "moveContent");
    schedule([this](float dt) { chongwuGenSui(dt); }, kPetFollowInterval, "chongwuGenSui");
    schedule([this](float dt) { update_CountLuCheng(dt); }, kDistanceInterval, "update_CountLuCheng");
    schedule([this](float dt) { update_addMapMoveSpeed(dt); }, RunRules::kSpeedRampInterval, "update_addMapMoveSpeed");
    schedule([this](float dt) { notificate_saveData(dt); }, kSaveInterval, "notificate_saveData");
    const int petType = pet ? pet->getType() : -1;
    if (pet && petType != 11 && petType != 13 && petType != 8) {
        const float cooldown = user->getPetInfo(PetInfo::getSelectPet() - 1).getCTime();
        schedule([this](float dt) { chongwuJineng(dt); }, cooldown, "chongwuJineng");
    }

    if ((gameOver = GameOver::create())) {
        gameOver->setPosition(0, 0);
        gameOver->setVisible(false);
        addChild(gameOver, kGameOverZ);
    }

    if ((chaser = ChaseFactory::create(kChaserType))) {
        chaser->setPosition(RunRules::kRunStartX, RunRules::kRunStartY);
        addChild(chaser, kActorZ);
    }

    if ((bucketProp = PropFactory::create(BaseProp::SHUITONG))) {
        bucketProp->setVisible(false);
        bucketProp->setCollider(false);
        bucketProp->setPosition(0, 0);
        addChild(bucketProp, kActorZ, kBucketTag);
    }

    if (CollisionBoxes::isEnabled()) {
        if (CollisionBoxes* boxes = CollisionBoxes::create(this)) addChild(boxes, kBoxesZ);
    }

    global->init();
    user->clearSingleTask();
    user->setXingGK(0);

    // Back key: the run pauses as when the player looks away, is saved, and the question is asked
    // over it (confirming ends the loop; staying leaves the pause overlay up).
    backKeyListener = eng::EventListenerKeyboard::create();
    backKeyListener->retain();
    backKeyListener->onKeyReleased = [this](eng::KeyCode key, eng::Event*) {
        if (key != eng::KeyCode::Back) return;
        if (OptionsLayer::closeOpenOne()) return;  // back from the options screen first
        eng::NotificationCenter::getInstance().postNotification(EventName::kPlayerAway);
        notificaiton_saveUseData_gameScene();
        eng::showExitConfirmation(exitQuestion());
    };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(backKeyListener, this);
    RunAhead::release();  // what this run uses is held by its nodes now
    return true;
}

void GameScene::onEnter() {
    Layer::onEnter();
    // The dash flags are cleared before the backpack is searched below, which may set one of them
    // again.
    startDashLong = startDashShort = deathDashLong = deathDashShort = false;
    GameGlobal* global = GameGlobal::getInstance();
    global->music->playBackroundMusic("music1", true);

    auto& notifications = eng::NotificationCenter::getInstance();
    // Binds a member function to an event name. The handler is captured by value, since the
    // parameter is gone when the event arrives, and this serves as the key by which
    // removeAllObservers finds all of them.
    const auto observe = [&](const char* name, void (GameScene::*handler)()) {
        notifications.addObserver(this, [this, handler] { (this->*handler)(); }, name);
    };
    observe(EventName::kJiasudu, &GameScene::heroAddSpeed);
    observe(EventName::kHudun, &GameScene::heroDun);
    observe(EventName::kBianda, &GameScene::heroBianda);
    observe(EventName::kCwct, &GameScene::heroCitie);
    observe(EventName::kZhandouji, &GameScene::zhandouji);
    observe(EventName::kJinlaoban, &GameScene::jinlaoban);
    observe(EventName::kPuQiao, &GameScene::siShen);
    observe(EventName::kHeroreusme, &GameScene::resume_Notifction);
    observe(EventName::kJiesuan, &GameScene::jiesuan_Notification);
    observe(EventName::kReadyShuitong, &GameScene::notification_Readyshuitong);
    observe(EventName::kSendShuitong, &GameScene::notification_Sendshuitong);
    observe(EventName::kSaveJS, &GameScene::notificaiton_saveUseData_gameScene);

    eng::TextureCache::getInstance().removeUnusedTextures();

    // A start-dash item in the backpack is used at once.
    const int used = takeShopItem(kStartDashLongId, kStartDashShortId);
    if (used == kStartDashLongId) startDashLong = true;
    if (used == kStartDashShortId) startDashShort = true;
    if (used != 0) heroAddSpeed();
}

// List order decides, not the order of the ids. With a record of id 10 and count 1 ahead of one of
// id 3 and count 2, id 10 is returned, its count drops to 0 and id 3 stays untouched. Only the
// first ten records are searched, and an id of 0 could not be told from "nothing found".
int GameScene::takeShopItem(int idA, int idB) {
    // This must stay a reference, so that the lowered count lands in the shared list and not in a
    // copy.
    auto& shop = GameGlobal::getInstance()->shopList;
    const size_t n = std::min<size_t>(shop.size(), 10);
    for (size_t i = 0; i < n; ++i) {
        ShopInfo& record = shop[i];
        if ((record.getSID() == idA || record.getSID() == idB) && record.getNumber() > 0) {
            const int id = record.getSID();
            record.setNumber(record.getNumber() - 1);
            return id;
        }
    }
    return 0;
}

void GameScene::onExit() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    unschedule("update_CountLuCheng");
    unschedule("update_addMapMoveSpeed");
    unschedule("notificate_saveData");
    eng::logDebug("selected_role = %d", GameGlobal::getInstance()->user->getSelect_Role());
    LevelLook::leave(look_);
    Layer::onExit();
}

// Per-frame step ------------------------------------------------------------------------------

void GameScene::moveContent(float dt) {
    // The order matters: the map moves and the passes run first, so that moveHero judges death and
    // drift on settled positions, and the chaser's qhState follows the states those passes have
    // set. When the hero dies in moveHero, the remaining steps still run for this frame.
    if (GameGlobal::getInstance()->getPause()) return;
    moveMap(dt);
    moveHero(dt);
    if (hud) hud->update_Add(dt);
    if (background) background->moveBg(dt);
    if (chaser) chaser->qhState();
    stepGlints();
}

void GameScene::moveMap(float dt) {
    const float speed = GameGlobal::getInstance()->getSpeed();
    const float w = eng::Director::getInstance().getVisibleSize().width;
    scrollSegments(speed * dt);

    // A seam is judged by the segment ahead, whose passes run after the one behind. At the ring's
    // seam the list's first segment lies ahead of its last, so there its passes wait for the
    // last one's; run in list order, the one behind would set a standing body falling every wrap.
    MyTiledMap* first = segments.empty() ? nullptr : segments.front();
    const bool chaserWaits = first && aheadOfRingSeam(first, &GameScene::chaserStandsIn);
    const bool heroWaits = first && aheadOfRingSeam(first, &GameScene::heroStandsIn);
    bool openingPassed = false;
    for (MyTiledMap* segment : segments) {
        const float right = segment->getPositionX() + segment->getContentSize().width;
        if (chaserStandsIn(segment) && !(chaserWaits && segment == first)) {
            chase_collider(segment);
            if (chaserWaits && segment == first->getPreMap()) chase_collider(first);
        }
        if (right < kRecycleEdge) {
            openingPassed = openingPassed || (opening_ > 0 && segment == segments.at(opening_ - 1));
            const MyTiledMap* previous = segment->getPreMap();
            if (previous) segment->setPositionX(previous->getPositionX() + previous->getContentSize().width);
            segment->releaseMergedTiles();  // its ground's picture is made again when it comes back on screen
        }
        const double x = segment->getPositionX();
        if (w < x && x < w * kRestoreBand) segment->resumeProps();
        if (heroStandsIn(segment) && !(heroWaits && segment == first)) {
            heroPasses(segment, dt);
            if (heroWaits && segment == first->getPreMap()) heroPasses(first, dt);
        }
    }
    if (openingPassed) leaveOpeningBehind();
}

void GameScene::leaveOpeningBehind() {
    // Later laps go from the hardest stretch straight back to the level's own segments; the
    // opening, already queued behind the last segment off screen, is cut out of the ring there.
    MyTiledMap* afterOpening = segments.at(opening_);
    MyTiledMap* last = segments.back();
    last->setNextMap(afterOpening);
    afterOpening->setPreMap(last);
    for (; opening_ > 0; --opening_) {
        segments.front()->removeFromParent();
        segments.eraseAt(0);
    }
}

void GameScene::scrollSegments(float distance) {
    // Only the leftmost takes the step and the others are laid end to end after it: stepped
    // each on its own, each rounded at its own x, abutting segments drifted apart by hundredths
    // of a unit over a run, enough for a pixel column of sky to show between two grounds.
    if (segments.empty()) return;
    MyTiledMap* leftmost = *std::min_element(segments.begin(), segments.end(), [](const MyTiledMap* a, const MyTiledMap* b) {
        return a->getPositionX() < b->getPositionX();
    });
    leftmost->setPositionX(leftmost->getPositionX() - distance);
    for (MyTiledMap* s = leftmost->getNextMap(); s && s != leftmost; s = s->getNextMap()) {
        const MyTiledMap* before = s->getPreMap();
        s->setPositionX(before->getPositionX() + before->getContentSize().width);
    }
}

// The span tested runs from the chaser's x minus its width up to its x. At x 300 and width 100, a
// seam at 250 makes this true for both neighbours, so two segments can have passes in one frame. A
// missing chaser gives false, which lets chase_collider use the pointer unchecked.
bool GameScene::chaserStandsIn(const MyTiledMap* segment) const {
    const float right = segment->getPositionX() + segment->getContentSize().width;
    return chaser && chaser->getPositionX() - chaser->getSize().width < right &&
           segment->getPositionX() < chaser->getPositionX();
}

// The same test for the hero with its nominal size. False without a hero, so heroPasses needs no
// check of its own.
bool GameScene::heroStandsIn(const MyTiledMap* segment) const {
    if (!hero) return false;
    const float right = segment->getPositionX() + segment->getContentSize().width;
    const eng::Size size = hero->getSize(kHeroSize, kHeroSize);
    return hero->getPositionX() - size.width < right && segment->getPositionX() < hero->getPositionX();
}

// With three segments 1000 wide, a run starts at 0, 1000 and 2000: the last isn't left of the
// first, and list order is right. Once the first has been recycled behind the last, the comparison
// holds and the order must be turned. A lone segment that is its own predecessor is ruled out.
bool GameScene::aheadOfRingSeam(const MyTiledMap* first, bool (GameScene::*standsIn)(const MyTiledMap*) const) const {
    const MyTiledMap* last = first->getPreMap();
    return last && last != first && last->getPositionX() < first->getPositionX() && (this->*standsIn)(first) &&
           (this->*standsIn)(last);
}

void GameScene::heroPasses(MyTiledMap* segment, float dt) {
    hero->currentMap = segment;
    colliderCw(segment);
    moveEnemies(segment, dt);
    if (petSkillArmed) zhandoujiJineng(segment);
    collider(segment);
}

void GameScene::collider(MyTiledMap* segment) {
    colliderCell(segment);
    collderCellRight(segment);
    colliderProps(segment);
    collderEnemy(segment);
    collderCellTop(segment);
    // The chaser's prop test runs with the hero's passes, not in chase_collider, so here it covers
    // only segments the hero reaches into. As a hero doesn't imply a chaser, it checks for one
    // itself.
    chase_colliderProp(segment);
}

void GameScene::moveHero(float) {
    GameGlobal* global = GameGlobal::getInstance();
    if (global->getPause() || !hero) return;
    // Death is either a fall below the screen's bottom or the chaser getting past the hero. The
    // segment is noted before stopHero ends the motion.
    if (hero->getPositionY() < 0 || (chaser && hero->getPositionX() < chaser->getPositionX())) {
        global->music->playYxMusic("sw");
        deathSegment = hero->currentMap;
        stopHero();
        return;
    }
    if (hud) {
        // Flying in JUMP3 drains the HUD's value once per frame unless a speed-up is active, and
        // at 0 the hero is made to fall. Only RUN refills it; the other states leave it alone.
        if (hero->getCurrentState() == BaseHero::JUMP3) {
            if (!hero->getAddSpeed()) hud->sub_tl();
            if (hud->get_tl() <= 0) hero->setCurrentState(BaseHero::JIANGLUO);
        } else if (hero->getCurrentState() == BaseHero::RUN) {
            hud->add_tl();
        }
    }
    // Against a wall the drift isn't set anew. Otherwise it depends on the half of the screen:
    // with W at 1000, a hero at 499 counts as left of the middle and one at 500 doesn't.
    if (hero->getRightColliderCell()) return;
    const float w = eng::Director::getInstance().getVisibleSize().width;
    global->setHeroTransfromSpeedX(HeroMotion::runDriftSpeed(hero->getPositionX() < w / 2, global->getGravity()));
}

// Timers --------------------------------------------------------------------------------------------

void GameScene::chongwuGenSui(float dt) {
    if (!pet || !hero || !pet->getGenSui()) return;
    // The elapsed time serves as the duration, so each move ends about when the next call sets a
    // new target. For a hero at (400, 300) the pet heads for (314, 386).
    pet->runAction(eng::MoveTo::create(dt, hero->getPosition() + kPetOffset));
}

void GameScene::chongwuJineng(float) {
    if (!GameGlobal::getInstance()->getPause() && hero && !hero->getSiWang()) pet->jineng();
}

void GameScene::update_CountLuCheng(float) {
    GameGlobal* global = GameGlobal::getInstance();
    // Adds one unit per interval, whatever dt was, and nothing while counting is off.
    if (global->isCounting) global->user->setCurrentLuli(global->user->getCurrentLuli() + 1);
}

void GameScene::update_addMapMoveSpeed(float) {
    GameGlobal* global = GameGlobal::getInstance();
    // Map and chaser speed up on the same timer, so changing the interval affects both. 200 calls
    // add 1.0 to the chaser's base speed.
    global->setMapSpeed(global->getMapSpeed() + RunRules::kSpeedRampStep);
    global->chaseSpeedX = static_cast<float>(global->chaseSpeedX + kChaseRampStep);
}

// Gives the timer the float parameter it needs; the work is the same save that the event and the
// back key use.
void GameScene::notificate_saveData(float) { notificaiton_saveUseData_gameScene(); }
