#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "profile/ProfileStore.h"
#include "profile/RoleInfo.h"
#include "profile/ShopInfo.h"

class Music;
class User;

/// Process-wide game state: the run's tuning values and switches, and the long-lived shared
/// objects (profile, sound service, role record, shop list). Created on first use and kept for
/// the process. Main thread only.
class GameGlobal final : public eng::Ref {
public:
    /// The single instance, created on the first call.
    static GameGlobal* getInstance();
    /// Deletes the instance, so the next getInstance builds one as a new process has it. Nothing
    /// may hold the old one (tests call it between cases).
    static void destroyInstance();

    /// Per-run reset of the tuning values and switches; leaves the per-process fields
    /// (user, roleInfo, music, shopList, chaseSpeedX, giftBagOnLaunch, giftBagShowCount) alone.
    void init();
    /// The chaser's base speed back to a run's start, so no run inherits the last one's ramp;
    /// `init` leaves it alone because the run builds its chaser first.
    void resetChaseSpeed() { chaseSpeedX = kChaseSpeedX; }
    /// World scroll speed in units per second: addSpeed + mapSpeed + backgroundSpeed +
    /// moguSpeed + jinengAddSpeed. Callers multiply it by the frame's seconds.
    float getSpeed() const;

    /// Reads the saved keys into the profile, the role record and the shop list.
    void loadProfile();
    /// Writes them and flushes; false (logged) when the flush failed.
    bool saveProfile(ProfileStore::SaveKind kind = ProfileStore::SaveKind::Full);
    /// Writes only the controls the player has learned and flushes.
    bool saveLearnedControls();

    /// Writes `format` with the value to the log, at debug level, when isLog is on; otherwise nothing.
    void MyLog(const char* format, const std::string& value) const;
    void MyLog(const char* format, int value) const;
    void MyLog(const char* format, float value) const;
    /// Raw text buffer (NUL-terminated), e.g. a whole file logged with "%s".
    void MyLog(const char* format, const char* buffer) const;

    virtual float getBackgroundSpeed() const { return backgroundSpeed; }
    virtual void setBackgroundSpeed(float v) { backgroundSpeed = v; }
    virtual float getMapSpeed() const { return mapSpeed; }
    virtual void setMapSpeed(float v) { mapSpeed = v; }
    virtual float getAddSpeed() const { return addSpeed; }
    virtual void setAddSpeed(float v) { addSpeed = v; }
    virtual float getmoguSpeed() const { return moguSpeed; }
    virtual void setmoguSpeed(float v) { moguSpeed = v; }
    virtual float getJinengAddSpeed() const { return jinengAddSpeed; }
    virtual void setJinengAddSpeed(float v) { jinengAddSpeed = v; }
    virtual bool getPause() const { return pause; }
    virtual void setPause(bool v) { pause = v; }
    virtual int getScore() const { return score; }
    virtual void setScore(int v) { score = v; }
    virtual float getGravity() const { return gravity; }
    virtual void setGravity(float v) { gravity = v; }
    virtual float getHeroFallSpeed() const { return heroFallSpeed; }
    virtual void setHeroFallSpeed(float v) { heroFallSpeed = v; }
    virtual float getHeroTransfromSpeedX() const { return heroTransfromSpeedX; }
    virtual void setHeroTransfromSpeedX(float v) { heroTransfromSpeedX = v; }
    virtual int getHeroJumpCount() const { return heroJumpCount; }
    virtual void setHeroJumpCount(int v) { heroJumpCount = v; }
    virtual bool getisLog() const { return isLog; }
    virtual void setisLog(bool v) { isLog = v; }

private:
    GameGlobal();
    ~GameGlobal() override;

    // Speeds in units per second unless stated.
    float backgroundSpeed;      // base scroll speed
    float mapSpeed;             // grows during a run
    float addSpeed;             // dash term
    float moguSpeed;            // mushroom-bounce term
    float jinengAddSpeed;       // skill term
    bool pause;                 // the run's per-frame step is frozen while true
    int score;                  // run score
    float gravity;              // per-frame decrement of the hero's vertical speed
    float heroFallSpeed;        // hero's vertical speed, units per frame, positive upwards
    float heroTransfromSpeedX;  // hero's horizontal step, units per frame
    int heroJumpCount;          // jumps left in the air
    bool isLog;                 // MyLog switch

public:
    bool isCounting;            // distance counting on/off
    User* user = nullptr;       // owned; lives as long as this object
    RoleInfo roleInfo;          // the playable role; its level is saved
    Music* music = nullptr;     // the sound service singleton
    std::vector<ShopInfo> shopList;  // the ten shop items with their counts
    bool coinShopFromMenu;      // the coin shop was opened from the main menu
    /// The chaser's base speed as a run starts; it grows during a run (see resetChaseSpeed).
    static constexpr float kChaseSpeedX = 0.03f;
    float chaseSpeedX;          // chaser's base speed; grows during a run
    bool giftBagOnLaunch;       // the main menu still has to open the gift bag by itself
    int giftBagShowCount;       // 0 not shown, 1 shown by the tomato splash, 2 closed again
};
