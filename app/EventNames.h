#pragma once

// Names of the events posted through the notification centre. Every post and every observer
// uses these constants, so a name is spelled in one place only. Names are case-sensitive and
// carry no payload.
namespace EventName {

// Timed effects the run scene starts.
inline constexpr char kJiasudu[] = "jiasudu";        // start a dash
inline constexpr char kHudun[] = "hudun";            // raise the hero's shield
inline constexpr char kBianda[] = "bianda";          // enlarge the hero for 5 s
inline constexpr char kCwct[] = "cwct";              // magnet on for 5 s
inline constexpr char kZhandouji[] = "zhandouji";    // arm the pet's fighter skill
inline constexpr char kJinlaoban[] = "jinlaoban";    // arm the pet's coin skill
inline constexpr char kPuQiao[] = "puQiao";          // show the floating bridge
inline constexpr char kReadyShuitong[] = "readyShuitong";  // hand the water bucket to the hero
inline constexpr char kSendShuitong[] = "sendShuitong";    // launch the bucket at the chaser

// Run flow.
inline constexpr char kSaveJS[] = "saveJS";            // the run saves the profile
inline constexpr char kHeroreusme[] = "heroreusme";    // revive the hero
inline constexpr char kJiesuan[] = "jiesuan";          // settle the run, show the results
inline constexpr char kHeroHit[] = "heroHit";          // a touch hurt the hero without ending the run
inline constexpr char kHeroDied[] = "heroDied";        // the hero died: the game-over panel shows

// Run HUD.
inline constexpr char kAddScore[] = "addScore";
inline constexpr char kPause[] = "pause";                          // countdown, then resume
inline constexpr char kStartInfiniteTouch[] = "startInfiniteTouch";
inline constexpr char kCloseInfiniteTouch[] = "closeInfiniteTouch";
inline constexpr char kPauseGame[] = "pauseGame";                  // toggle the pause
inline constexpr char kPlayerAway[] = "playerAway";  // the game went to the background or lost the focus

// Chaser.
inline constexpr char kBianyang[] = "bianyang";  // the chaser turns into a sheep

// Menus.
inline constexpr char kReflushGoldenNumber[] = "reflushGoldenNumber";
inline constexpr char kStartMainTouch[] = "startMainTouch";
inline constexpr char kSaveUserData[] = "saveUserData";
inline constexpr char kReloadeData[] = "reloadeData";
inline constexpr char kFlushPet[] = "flushPet";
inline constexpr char kStartPetTouch[] = "startPetTouch";

}  // namespace EventName
