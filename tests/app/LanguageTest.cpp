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

TEST(Language, ChosenByTheOptionThenThePlayersChoiceThenTheSystem) {
    const struct {
        const char* remembered;  // "" = never chosen
        std::optional<std::string> requested;
        std::optional<std::string> system;
        const char* chosen;
        const char* storedAfter;
    } cases[] = {
        {"", std::nullopt, std::nullopt, "zh", ""},  // no locale at all: the game's own language
        {"", std::nullopt, "en", "en", ""},          // a first start follows the system, remembering nothing...
        {"zh", std::nullopt, "en", "zh", "zh"},      // ...until the player has chosen
        {"", "en", "zh", "en", ""},                  // an option holds for its session only...
        {"en", std::nullopt, std::nullopt, "en", "en"},  // ...the player's choice on the next start
        {"en", "zh", std::nullopt, "zh", "en"},      // the option beats the kept choice, which stays
        {"fr", std::nullopt, "en", "zh", "fr"},      // a code the game does not carry: the default, the file untouched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.remembered) + " / " + c.requested.value_or("-") + " / " + c.system.value_or("-"));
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
        EXPECT_EQ(Language::choose(c.requested, store, c.system), c.chosen);
        eng::SettingsStore reopened;
        reopened.open(file);
        EXPECT_EQ(reopened.getStringForKey(Language::kSettingKey), c.storedAfter);
    }
}

TEST(Language, TheLocaleTable) {
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::optional<std::string> language;
    } cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", "en"},
        {nullptr, nullptr, "zh_CN.UTF-8", "zh"},
        {nullptr, nullptr, "zh_TW", "zh"},
        {nullptr, nullptr, "zh@pinyin", "zh"},
        {nullptr, nullptr, "zh", "zh"},
        {nullptr, nullptr, "de_DE.UTF-8", "en"},  // a language the game lacks: English, not Chinese
        {nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", "zh"},  // messages beat the general language
        {"en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", "en"},  // LC_ALL beats both
        {"", "", "zh_CN.UTF-8", "zh"},  // empty is unset
        {nullptr, nullptr, nullptr, std::nullopt},
        {"", "", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " / " + (c.lcMessages ? c.lcMessages : "-") + " / " +
                     (c.lang ? c.lang : "-"));
        EXPECT_EQ(Language::fromLocale(c.lcAll, c.lcMessages, c.lang), c.language);
    }
}

TEST(Language, ThePlayersChoiceIsRememberedOnlyForALanguageTheGameCarries) {
    TempDir dir;
    eng::SettingsStore store;
    store.open(dir.file("settings.xml"));
    EXPECT_TRUE(Language::remember("en", store));
    EXPECT_FALSE(Language::remember("../en", store));
    eng::SettingsStore reopened;
    reopened.open(dir.file("settings.xml"));
    EXPECT_EQ(Language::choose(std::nullopt, reopened, "zh"), "en");
}

// The key must not be one of the profile's own: the game's saves never touch it.
TEST(Language, TheRememberedChoiceIsNotAProfileKey) {
    TempDir dir;
    eng::SettingsStore store;
    store.open(dir.file("settings.xml"));
    Language::remember("en", store);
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
