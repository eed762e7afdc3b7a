/*
 * Checks which lines reach the terminal at each threshold, that a sink takes them all instead, and
 * how level names are parsed. The fixture points the logger at a temporary file, and the tests log
 * a fixed set of lines and read them back. Logger settings are global, so they must be reset
 * around each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

/// The terminal's lines go to a temporary file; the threshold and the sink are put back.
class LogTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = std::tmpfile();
        ASSERT_NE(file_, nullptr);
        // An installed sink would keep the lines from the terminal.
        eng::setLogSink({});
        eng::setLogTerminal(file_);
    }
    void TearDown() override {
        // The logger must let go of the file before it is closed, or later lines would be written
        // to a closed stream.
        eng::setLogTerminal(nullptr);
        eng::setLogThreshold(eng::LogLevel::Warning);
        std::fclose(file_);
    }
    std::string shown() const {
        // A stream needs a flush or a seek between writing and reading. Lines longer than the
        // buffer arrive in pieces and are joined again.
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, file_)) text += buffer;
        return text;
    }
    /// One line of each level, then the warning again.
    static void logEveryLevel() {
        eng::logDebug("debug %d", 1);
        eng::logInfo("info %d", 2);
        eng::log("warning %d", 3);
        eng::logError("error %d", 4);
        eng::log("warning %d", 3);
    }

    std::FILE* file_ = nullptr;
};

TEST_F(LogTerminal, ShowsTheLevelsFromItsThresholdAndRepeatsOnlyAtDebug) {
    const struct {
        eng::LogLevel threshold;
        const char* expected;
    } cases[] = {
        {eng::LogLevel::Warning, "warning 3\nerror 4\n"},  // the default
        {eng::LogLevel::Error, "error 4\n"},
        {eng::LogLevel::Info, "info 2\nwarning 3\nerror 4\n"},
        {eng::LogLevel::Debug, "debug 1\ninfo 2\nwarning 3\nerror 4\nwarning 3\n"},
    };
    for (const auto& c : cases) {
        eng::setLogTerminal(file_);  // a fresh start: nothing shown yet
        std::fflush(file_);
        ASSERT_EQ(ftruncate(fileno(file_), 0), 0);
        // Truncating doesn't move the write position; without the rewind the next case would write
        // past the end and leave a gap of zero bytes.
        std::rewind(file_);
        eng::setLogThreshold(c.threshold);
        logEveryLevel();
        EXPECT_EQ(shown(), c.expected) << int(c.threshold);
    }
}

TEST_F(LogTerminal, ASinkReceivesEveryLineOfEveryLevelAndTheTerminalNone) {
    std::vector<std::string> lines;
    eng::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    logEveryLevel();
    // The sink refers to the local vector, so it is removed before that goes out of scope.
    eng::setLogSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"debug 1", "info 2", "warning 3", "error 4", "warning 3"}));
    EXPECT_EQ(shown(), "");
}

TEST(LogLevelNames, NameTheFourLevelsAndNothingElse) {
    EXPECT_EQ(eng::logLevelNamed("debug"), eng::LogLevel::Debug);
    EXPECT_EQ(eng::logLevelNamed("info"), eng::LogLevel::Info);
    EXPECT_EQ(eng::logLevelNamed("warning"), eng::LogLevel::Warning);
    EXPECT_EQ(eng::logLevelNamed("error"), eng::LogLevel::Error);
    EXPECT_EQ(eng::logLevelNamed("DEBUG"), std::nullopt);
    EXPECT_EQ(eng::logLevelNamed(""), std::nullopt);
}

}  // namespace
