/*
 * Drives the audio engine interface through its two backends, the headless one that records calls
 * and the SDL one that opens a device. Both are judged by what a caller can observe: effect ids,
 * whether music plays, the levels, and the lines written to the log. The fixture points file
 * lookup at the test data and collects log lines, so a test can demand silence or an exact number
 * of messages. The headless backend, the file lookup, the log sink and the installed engine are
 * shared by the whole process, so each test depends on the setup and teardown around it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/sdl/SdlAudio.h"

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::getInstance().setAssetRoot(RUNNER_TEST_DATA);
        eng::FileUtils::getInstance().setSearchPaths({});
        // The default headless engine outlives a single test, so its recorded calls and levels are
        // cleared here; tests that index getCalls() from 0 rely on it.
        eng::HeadlessAudio::getDefault().reset();
        // The sink captures this fixture, so it must be replaced in TearDown before the fixture is
        // destroyed, or a later log line would write into a dead vector.
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink({});
        // A null instance brings the headless default back, so no test inherits another's backend.
        eng::AudioEngine::setInstance(nullptr);
    }
    std::vector<std::string> logs;
};

TEST_F(AudioTest, HeadlessBackendIsTheDefaultAndRecordsEveryCall) {
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    auto& headless = eng::HeadlessAudio::getDefault();
    ASSERT_EQ(&audio, &headless);

    audio.preloadEffect("audio/tone.ogg");
    audio.playBackgroundMusic("audio/tone.ogg", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    const unsigned id = audio.playEffect("audio/tone.ogg", false, 1.0f, -0.5f, 0.25f);
    EXPECT_NE(id, 0u);
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    // Music is playing again at this point, which is why resumeAll is expected to bring it back;
    // the SDL test covers music that was paused beforehand.
    audio.pauseAll();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeAll();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopEffect(id);
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(headless.getBackgroundMusic(), "audio/tone.ogg");  // stopping keeps the track loaded
    audio.end();

    // Only commands are recorded: the isBackgroundMusicPlaying queries made in between leave no
    // entry.
    EXPECT_EQ(headless.getOps(),
              (std::vector<std::string>{"preloadEffect", "playBackgroundMusic", "playEffect", "pauseBackgroundMusic",
                                        "resumeBackgroundMusic", "pauseAll", "resumeAll", "stopEffect",
                                        "stopBackgroundMusic", "end"}));
    EXPECT_EQ(headless.getCalls()[1], (eng::AudioCall{"playBackgroundMusic", "audio/tone.ogg", true}));
    EXPECT_EQ(headless.getCalls()[2], (eng::AudioCall{"playEffect", "audio/tone.ogg", false, 1.0f, -0.5f, 0.25f, id}));
    // Entry 7, counting from 0, is the stopEffect call, and it must carry the id that playEffect
    // returned.
    EXPECT_EQ(headless.getCalls()[7].id, id);
    EXPECT_TRUE(logs.empty());
}

TEST_F(AudioTest, HeadlessMissingFileIsLoggedAndPlaysNothing) {
    auto& audio = eng::HeadlessAudio::getDefault();
    // Zero is the id that means nothing was started, so a real effect never gets it in these
    // tests.
    EXPECT_EQ(audio.playEffect("audio/none.wav"), 0u);
    audio.playBackgroundMusic("audio/none.ogg", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("audio/none.wav"), std::string::npos);
    EXPECT_EQ(audio.getCalls().size(), 2u);  // still recorded
}

// Starts one loop and then far more one-shots than there are channels or kept calls, to show that
// neither the call record nor the set of playing effects grows with the session.
TEST_F(AudioTest, HeadlessKeepsBoundedStateOverALongSession) {
    auto& audio = eng::HeadlessAudio::getDefault();
    const unsigned loop = audio.playEffect("audio/tone.ogg", true);
    unsigned last = 0;
    for (size_t i = 0; i < 3 * eng::HeadlessAudio::kKeptCalls; ++i) last = audio.playEffect("audio/tone.ogg");

    // The record may swing between one and just under two times kKeptCalls. If the limit were 100,
    // 301 calls would have been made here and 100 to 199 would remain.
    EXPECT_GE(audio.getCalls().size(), eng::HeadlessAudio::kKeptCalls);
    EXPECT_LT(audio.getCalls().size(), 2 * eng::HeadlessAudio::kKeptCalls);
    EXPECT_EQ(audio.getCalls().back().id, last);  // the newest calls are the ones kept
    EXPECT_EQ(audio.getPlayingEffectCount(), eng::HeadlessAudio::kChannels);
    audio.stopEffect(loop);  // the loop kept its channel while one-shots took turns
    // The count drops by one only if the loop still held a channel; had a one-shot taken it,
    // stopping the old id would change nothing.
    EXPECT_EQ(audio.getPlayingEffectCount(), eng::HeadlessAudio::kChannels - 1);
}

TEST_F(AudioTest, PlayerLevelsAreKeptInsideZeroToOneOnEveryBackend) {
    // The last argument, 0, keeps a driver already chosen in the environment; otherwise SDL's
    // dummy driver lets the test run without sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::SdlAudio sdl;
    auto& headless = eng::HeadlessAudio::getDefault();
    struct Case {
        float asked, kept;
    };
    // Out-of-range levels go to the nearer end, while NaN, which has no nearer end, becomes full
    // level. The 0 case must stay last, because the check after playEffect expects the level it
    // leaves behind.
    const Case cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::nanf(""), 1.0f}, {0.0f, 0.0f}};
    for (eng::AudioEngine* audio : {static_cast<eng::AudioEngine*>(&sdl), static_cast<eng::AudioEngine*>(&headless)}) {
        EXPECT_EQ(audio->getMusicVolume(), 1.0f);
        EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
        for (const Case& c : cases) {
            audio->setMusicVolume(c.asked);
            audio->setEffectsVolume(c.asked);
            EXPECT_EQ(audio->getMusicVolume(), c.kept) << c.asked;
            EXPECT_EQ(audio->getEffectsVolume(), c.kept) << c.asked;
        }
        audio->playEffect("audio/tone.ogg");  // a device opened after the levels were set keeps them
        EXPECT_EQ(audio->getMusicVolume(), 0.0f);
    }
    // Setup emptied the record, so entries 0 and 1 come from the first case, 0.5. The level sits
    // in the slot where playEffect keeps its last argument.
    EXPECT_EQ(headless.getCalls()[0], (eng::AudioCall{"setMusicVolume", "", false, 1, 0, 0.5f}));
    EXPECT_EQ(headless.getCalls()[1], (eng::AudioCall{"setEffectsVolume", "", false, 1, 0, 0.5f}));
    headless.reset();
    // A reset restores the levels as well as clearing the calls; the last case had left them at 0.
    EXPECT_EQ(headless.getMusicVolume(), 1.0f);
    EXPECT_TRUE(logs.empty());
}

TEST_F(AudioTest, InstalledBackendReplacesTheDefault) {
    eng::SdlAudio sdl;
    eng::AudioEngine::setInstance(&sdl);
    EXPECT_EQ(&eng::AudioEngine::getInstance(), &sdl);
    // The engine is a local object, so it has to be uninstalled before the test returns; TearDown
    // would run only after its destruction.
    eng::AudioEngine::setInstance(nullptr);
    EXPECT_EQ(&eng::AudioEngine::getInstance(), &eng::HeadlessAudio::getDefault());
}

TEST_F(AudioTest, SdlAudioPlaysPausesAndStops) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::SdlAudio audio;
    // Preloading is enough to open the device, which is what the next check looks at before
    // anything plays.
    audio.preloadBackgroundMusic("audio/tone.ogg");
    ASSERT_TRUE(audio.hasDevice()) << (logs.empty() ? "" : logs[0]);
    audio.playBackgroundMusic("audio/tone.ogg", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // A pause of everything and a pause of the track are separate states: resumeAll undoes only
    // the first, so the track waits for resumeBackgroundMusic.
    audio.pauseAll();
    audio.resumeAll();  // the track paused by the game stays paused
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    const unsigned first = audio.playEffect("audio/tone.ogg", true, 1.0f, 0.5f, 0.5f);
    const unsigned second = audio.playEffect("audio/tone.ogg");
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    audio.stopEffect(first);
    // The second effect was never stopped, so the sound may still be in use when it is unloaded;
    // this must not produce a log line either.
    audio.unloadEffect("audio/tone.ogg");
    EXPECT_TRUE(logs.empty());

    // Missing and undecodable files: one line each, however often they are asked for.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(audio.playEffect("audio/none.wav"), 0u);
        EXPECT_EQ(audio.playEffect("audio/not_audio.wav"), 0u);
        audio.playBackgroundMusic("audio/not_audio.wav", false);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    }
    // Two rounds of three requests make six failures but three lines: the missing effect, the
    // undecodable effect, and the same undecodable file asked for as music.
    EXPECT_EQ(logs.size(), 3u);
    audio.end();
    EXPECT_FALSE(audio.hasDevice());
}

// Picks a driver SDL does not have, so no device can open, and expects every call to be harmless.
// The checks before the environment is restored are all EXPECT, because a failing ASSERT would
// return early and leave the bad driver set for later tests.
TEST_F(AudioTest, SdlWithoutADeviceIsSilentAndSaysSoOnce) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, since the pointer from getenv may become invalid when setenv changes the
    // variable.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        eng::SdlAudio audio;
        audio.playBackgroundMusic("audio/tone.ogg", true);
        EXPECT_EQ(audio.playEffect("audio/tone.ogg"), 0u);
        audio.pauseAll();
        audio.resumeAll();
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        EXPECT_FALSE(audio.hasDevice());
    }
    // An unset variable and an empty one are told apart by the pointer, so the environment ends
    // exactly as it began.
    if (previous) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    // Both the music and the effect request met the missing device, yet only one line may appear.
    EXPECT_EQ(logs.size(), 1u);
}

}  // namespace
