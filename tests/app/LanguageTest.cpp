#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Language.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "tests/engine/StorageTestSupport.h"

namespace {
using testsupport::TempDir;

TEST(Language, ChosenByTheOptionThenTheRememberedChoice) {
    const struct {
        const char* remembered;  // "" = never chosen
        std::optional<std::string> requested;
        const char* chosen;
        const char* storedAfter;
    } cases[] = {
        {"", std::nullopt, "zh", ""},        // a fresh profile plays in the game's own language
        {"", "en", "en", "en"},              // an option is remembered...
        {"en", std::nullopt, "en", "en"},    // ...and holds on the next start
        {"en", "zh", "zh", "zh"},            // the option beats the remembered choice
        {"fr", std::nullopt, "zh", "fr"},    // a code the game does not carry: the default, the file untouched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.remembered) + " / " + c.requested.value_or("-"));
        TempDir dir;
        const std::string file = dir.file("settings.xml");
        {
            eng::SettingsStore store;
            store.open(file);
            if (*c.remembered) {
                store.setStringForKey(Language::kSettingKey, c.remembered);
                store.flush();
            }
        }
        eng::SettingsStore store;
        store.open(file);
        EXPECT_EQ(Language::choose(c.requested, store), c.chosen);
        eng::SettingsStore reopened;
        reopened.open(file);
        EXPECT_EQ(reopened.getStringForKey(Language::kSettingKey), c.storedAfter);
    }
}

// The key must not be one of the profile's own: the game's saves never touch it.
TEST(Language, TheRememberedChoiceIsNotAProfileKey) {
    TempDir dir;
    eng::SettingsStore store;
    store.open(dir.file("settings.xml"));
    Language::choose("en", store);
    for (const char* key : {"LsScore", "roleLevel", "goldenNumber", "isGet_lb", "selectedPet_id", "load",
                            "propNumber_0", "petLevel_0"}) {
        EXPECT_FALSE(store.hasKey(key)) << key;
    }
}

// The game carries exactly the languages of the table the assets are made from, each other than
// the default with its overlay folder.
TEST(Language, TheGameCarriesTheLanguagesOfTheTextTable) {
    std::ifstream in(RUNNER_SOURCE_DIR "/tools/assets/texts.json");
    const auto languages = nlohmann::json::parse(in)["languages"].get<std::vector<std::string>>();
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages.front(), Language::kDefault);
    for (const std::string& code : languages) {
        EXPECT_TRUE(Language::isKnown(code)) << code;
        if (code != Language::kDefault) {
            EXPECT_TRUE(std::filesystem::is_regular_file(RUNNER_SOURCE_DIR "/assets/" + code + "/text/strings.json")) << code;
        }
    }
    for (const char* stranger : {"fr", "", "EN", "en/", "../en"}) EXPECT_FALSE(Language::isKnown(stranger)) << stranger;
}

TEST(Language, EnglishFindsItsOverlayFirstAndChineseTheTreeItself) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setAssetRoot(RUNNER_SOURCE_DIR "/assets");
    const struct {
        const char* code;
        const char* pause;   // an atlas with words in it
        const char* digits;  // a picture without words: always the tree's own
    } cases[] = {
        {"en", "/assets/en/gamelayer/pause/pause.png", "/assets/fonts/number.png"},
        {"zh", "/assets/gamelayer/pause/pause.png", "/assets/fonts/number.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Language::apply(c.code);
        EXPECT_EQ(files.fullPathForFilename("gamelayer/pause/pause.png"), RUNNER_SOURCE_DIR + std::string(c.pause));
        EXPECT_EQ(files.fullPathForFilename("fonts/number.png"), RUNNER_SOURCE_DIR + std::string(c.digits));
    }
    files.setOverlays({});
}

}  // namespace
