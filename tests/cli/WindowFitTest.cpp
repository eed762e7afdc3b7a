#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cli/WindowFit.h"
#include "engine/storage/SettingsStore.h"
#include "tests/engine/StorageTestSupport.h"

namespace {
using eng::FitMode;

TEST(WindowFit, ChosenByTheOptionThenTheKeptChoiceElseExact) {
    const struct {
        const char* remembered;  // "" = never chosen
        std::optional<FitMode> requested;
        FitMode chosen;
        const char* storedAfter;
    } cases[] = {
        {"", std::nullopt, FitMode::Exact, ""},                     // the game's own fit by default
        {"", FitMode::Letterbox, FitMode::Letterbox, ""},           // an option holds for its session only
        {"letterbox", std::nullopt, FitMode::Letterbox, "letterbox"},  // the kept choice on the next start
        {"letterbox", FitMode::Exact, FitMode::Exact, "letterbox"}, // the option beats the kept one, which stays
        {"wide", std::nullopt, FitMode::Exact, "wide"},             // a word the game does not know: exact, untouched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remembered);
        testsupport::TempDir dir;
        eng::SettingsStore store;
        store.open(dir.file("settings.xml"));
        if (*c.remembered) store.setStringForKey(WindowFit::kSettingKey, c.remembered);
        EXPECT_EQ(WindowFit::choose(c.requested, store), c.chosen);
        EXPECT_EQ(store.getStringForKey(WindowFit::kSettingKey), c.storedAfter);
    }
}

}  // namespace
