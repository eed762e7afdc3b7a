/*
 * Holds the tuning values a run starts from together with the objects that outlive a run.
 * Construction calls init for the per-run values, then fills in the shared objects and the role's
 * starting numbers, which loadProfile later overlays with saved keys. Loading and saving pass the
 * same user, role record and shop list to ProfileStore, so changes made to them in between are
 * what a save sees.
 */
#include "app/GameGlobal.h"

#include "app/Music.h"
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"
#include "profile/User.h"
#include "rules/RunRules.h"

namespace {
// Tuning values of a fresh run.
constexpr float kBackgroundSpeed = 466.0f;       // units/s
constexpr float kMapSpeed = 20.0f;               // units/s
constexpr float kHeroFallSpeed = -1.8f;          // units/frame
constexpr float kHeroTransfromSpeedX = 10.0f;    // units/frame
constexpr int kHeroJumpCount = 2;
// The role record as the game starts it.
constexpr int kRoleLevel = 1;
constexpr float kRoleChongci = 2.2f;
constexpr float kRoleCitie = 2.2f;
constexpr int kRoleCnl = 5;
constexpr int kRoleJbbj = 5;
}  // namespace

namespace {
GameGlobal* g_instance = nullptr;
}  // namespace

GameGlobal* GameGlobal::getInstance() {
    if (!g_instance) g_instance = new GameGlobal();
    return g_instance;
}

void GameGlobal::destroyInstance() {
    if (g_instance) g_instance->release();
    // Cleared even when nothing existed, so a repeated call does nothing and getInstance never
    // returns the released object.
    g_instance = nullptr;
}

// The speeds and switches have no initialisers in the class, so they are indeterminate until init
// and the lines after it set them.
GameGlobal::GameGlobal() {
    init();
    music = Music::getInstance();
    user = new User();
    shopList = ShopInfo::createShopList();
    roleInfo.setCurrentLevl(kRoleLevel);
    roleInfo.setChongci(kRoleChongci);
    roleInfo.setCitie(kRoleCitie);
    roleInfo.setCnl(kRoleCnl);
    roleInfo.setJbbj(kRoleJbbj);
    RoleInfo::setCurrentRole(0);
    resetChaseSpeed();
    giftBagOnLaunch = true;
    giftBagShowCount = 0;
}

GameGlobal::~GameGlobal() {
    // Only user needs a release here; roleInfo and shopList are held by value and go with the
    // object.
    if (user) user->release();
    // music is the process-wide singleton; it is never released here.
}

void GameGlobal::init() {
    backgroundSpeed = kBackgroundSpeed;
    mapSpeed = kMapSpeed;
    jinengAddSpeed = 0.0f;
    heroTransfromSpeedX = kHeroTransfromSpeedX;
    addSpeed = 0.0f;
    pause = false;
    isLog = true;
    score = 0;
    gravity = RunRules::kGravity;
    heroFallSpeed = kHeroFallSpeed;
    heroJumpCount = kHeroJumpCount;
    moguSpeed = 0.0f;
    isCounting = true;
    coinShopFromMenu = false;
}

// Right after init the sum is 0 + 20 + 466 + 0 + 0 = 486 units per second, or 8.1 units in a frame
// of 1/60 s. A term set back to 0 drops out.
float GameGlobal::getSpeed() const {
    float sum = addSpeed;
    sum += mapSpeed;
    sum += backgroundSpeed;
    sum += moguSpeed;
    sum += jinengAddSpeed;
    return sum;
}

void GameGlobal::loadProfile() { ProfileStore::load(eng::SettingsStore::getInstance(), *user, roleInfo, shopList); }

bool GameGlobal::saveProfile(ProfileStore::SaveKind kind) {
    return ProfileStore::save(eng::SettingsStore::getInstance(), *user, roleInfo, shopList, kind);
}

bool GameGlobal::saveLearnedControls() { return ProfileStore::saveLearnedControls(eng::SettingsStore::getInstance(), *user); }

// The format is always a literal of the calling code, never outside text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"

void GameGlobal::MyLog(const char* format, const std::string& value) const {
    if (isLog) eng::logDebug(format, value.c_str());
}

void GameGlobal::MyLog(const char* format, int value) const {
    if (isLog) eng::logDebug(format, value);
}

void GameGlobal::MyLog(const char* format, float value) const {
    if (isLog) eng::logDebug(format, static_cast<double>(value));
}

void GameGlobal::MyLog(const char* format, const char* buffer) const {
    if (isLog) eng::logDebug(format, buffer);
}

#pragma GCC diagnostic pop
