/*
 * Checks how Music builds its sound table from an XML fixture and which calls it then makes to the
 * audio backend. Each test picks a fixture folder first and constructs Music after it, because the
 * constructor already reads the table and preloads effects. The headless backend records the
 * calls, and the tests compare that record, clearing it whenever earlier calls would blur the
 * result. Broken and missing sound files are covered at the end.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Music.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessAudio.h"
#include "tests/engine/StorageTestSupport.h"

namespace {
using testsupport::LogCapture;

// Points the asset root at one of the sound fixtures and gives a clean recording backend.
class MusicFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The asset root is shared by the whole process, so it is saved here and put back in
        // TearDown.
        oldRoot = eng::FileUtils::getInstance().getAssetRoot();
        audio().reset();
    }
    void TearDown() override { eng::FileUtils::getInstance().setAssetRoot(oldRoot); }

    static void useAssets(const std::string& folder) {
        eng::FileUtils::getInstance().setAssetRoot(std::string(RUNNER_TEST_DATA) + "/profile/" + folder);
    }
    static eng::HeadlessAudio& audio() { return eng::HeadlessAudio::getDefault(); }

    std::string oldRoot;
};

TEST_F(MusicFixture, TableKeepsFirstNameAndSkipsIncompleteEntries) {
    useAssets("sound");
    Music music;
    // The map is ordered by name, which also fixes the preload order checked in the next test.
    const std::map<std::string, std::string> expected{
        {"buy", "sround/buy.ogg"},       {"jump1", "sround/jump1.ogg"}, {"music1", "sround/run.ogg"},
        {"music2", "sround/run2.ogg"},   {"musicZJM", "sround/menu.ogg"},
    };
    EXPECT_EQ(music.getSoundTable(), expected);
}

TEST_F(MusicFixture, PreloadsEveryEffectButTheTwoMainTracks) {
    useAssets("sound");
    Music music;
    std::vector<std::string> preloaded;
    // Nothing has been played yet, so every recorded call comes from the constructor. Of the five
    // table entries, the tracks of music1 and musicZJM are left out, which leaves three.
    for (const auto& call : audio().getCalls()) {
        EXPECT_EQ(call.op, "preloadEffect");
        preloaded.push_back(call.file);
    }
    // Table order (by name); other background tracks are preloaded as effects too.
    EXPECT_EQ(preloaded, (std::vector<std::string>{"sround/buy.ogg", "sround/jump1.ogg", "sround/run2.ogg"}));
}

TEST_F(MusicFixture, KeepingATrackStartsItOnlyWhenItIsNotAlreadyPlaying) {
    useAssets("sound");
    Music music;
    const auto starts = [&] {
        int n = 0;
        for (const auto& call : audio().getCalls()) n += call.op == "playBackgroundMusic";
        return n;
    };
    music.playBackroundMusic("musicZJM", true);
    // Drops the start just made, so the count below covers only what keepBackroundMusic does.
    audio().clearCalls();
    music.keepBackroundMusic("musicZJM");  // already playing: left alone
    EXPECT_EQ(starts(), 0);

    music.playBackroundMusic("music1", true);
    // Here both conditions for leaving a track alone fail: another track is loaded, and it is
    // paused. The last case below keeps the right track and fails only on the pause.
    music.pauseBackroundMusic();  // as the game-over close leaves it
    audio().clearCalls();
    music.keepBackroundMusic("musicZJM");
    EXPECT_EQ(starts(), 1);
    EXPECT_EQ(audio().getBackgroundMusic(), "sround/menu.ogg");
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    music.pauseBackroundMusic();  // the same track, paused: it plays again
    audio().clearCalls();
    music.keepBackroundMusic("musicZJM");
    EXPECT_EQ(starts(), 1);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(MusicFixture, PlayingByName) {
    useAssets("sound");
    Music music;
    // Removes the constructor's preload calls, so that the indexes and lists below start at the
    // first play.
    audio().clearCalls();
    LogCapture log;

    music.playBackroundMusic("music1", false);  // loops whatever the caller says
    music.playBackroundMusic("music1", true);   // the same track again restarts it
    EXPECT_EQ(audio().getOps(), (std::vector<std::string>{"stopBackgroundMusic", "playBackgroundMusic",
                                                          "stopBackgroundMusic", "playBackgroundMusic"}));
    // Index 1 is the first play, right after its stop. The call passed false for looping, yet true
    // is recorded.
    EXPECT_EQ(audio().getCalls()[1], (eng::AudioCall{"playBackgroundMusic", "sround/run.ogg", true, 1, 0, 1, 0}));
    EXPECT_EQ(audio().getBackgroundMusic(), "sround/run.ogg");
    EXPECT_TRUE(audio().isBackgroundMusicLooping());

    audio().clearCalls();
    music.playYxMusic("buy");
    EXPECT_EQ(audio().getCalls(), (std::vector<eng::AudioCall>{{"playEffect", "sround/buy.ogg", false, 1, 0, 1, 1}}));
    EXPECT_TRUE(log.lines.empty());

    // A name without a path, or no entry at all, plays nothing and says so.
    audio().clearCalls();
    music.playYxMusic("nopath");
    music.playBackroundMusic("unknown", true);
    EXPECT_TRUE(audio().getCalls().empty());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"not find musicFile", "not find musicFile"}));
}

TEST_F(MusicFixture, ASoundStartedAgainWithinATenthOfASecondIsMergedIntoTheFirst) {
    useAssets("sound");
    eng::Director::reset();
    Music music;
    eng::HeadlessDriver driver;
    audio().clearCalls();
    // Frames between the calls of one sound: every frame, every third, every sixth.
    const struct { int gap; int calls; int heard; } cases[] = {{1, 12, 2}, {3, 12, 6}, {6, 6, 6}};
    for (const auto& c : cases) {
        audio().clearCalls();
        // A second of silence lets the previous case's last start expire, so the first call of
        // each case is heard.
        driver.runFrames(60);
        for (int i = 0; i < c.calls; ++i) {
            music.playYxMusic("buy");
            music.playYxMusic("jump1");  // another sound keeps its own pace
            driver.runFrames(c.gap);
        }
        int buys = 0, jumps = 0;
        for (const auto& call : audio().getCalls()) {
            buys += call.file == "sround/buy.ogg";
            jumps += call.file == "sround/jump1.ogg";
        }
        EXPECT_EQ(buys, c.heard) << "every " << c.gap << " frames";
        EXPECT_EQ(jumps, c.heard) << "every " << c.gap << " frames";
    }
    // The last start now lies at a later time than the restarted clock shows, and that must not
    // swallow the new sound.
    eng::Director::reset();  // counts from 0 again: the next start is heard
    audio().clearCalls();
    music.playYxMusic("buy");
    EXPECT_EQ(audio().getCalls().size(), 1u);
}

TEST_F(MusicFixture, MalformedFileIsLoggedOnceAndSilencesTheGame) {
    useAssets("badsound");
    LogCapture log;
    Music music;
    EXPECT_TRUE(music.getSoundTable().empty());
    music.playYxMusic("buy");
    music.playBackroundMusic("music1", true);
    // The one line comes from parsing. Playing by name afterwards adds no "not find musicFile",
    // unlike an unknown name in a table that did load.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"ParserMapXML::getMusicPath(), parser XML error"}));
    EXPECT_TRUE(audio().getCalls().empty());
}

// Differs from the malformed file only in the log: the table is just as empty and nothing is
// played, but no line is written.
TEST_F(MusicFixture, MissingFileSilencesTheGameWithoutAWord) {
    useAssets("no-such-folder");
    LogCapture log;
    Music music;
    music.playYxMusic("buy");
    EXPECT_TRUE(music.getSoundTable().empty());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(audio().getCalls().empty());
}

}  // namespace
