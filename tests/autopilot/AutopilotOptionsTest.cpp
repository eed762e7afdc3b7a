/*
 * Checks how the command line turns autopilot arguments into run limits and file names, and that
 * bad input is reported through the error field, which stays empty on success.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace {

// The vector is a copy, so putting a program name at index 0 leaves the caller's list alone.
CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "runner");
    return CommandLine::parse(int(args.size()), args.data(), nullptr);
}

TEST(AutopilotOptions, ReadsRunsMinutesRecordAndReplay) {
    const CommandLine c = parse({"--headless", "--autoplay", "--runs", "20", "--minutes", "10", "--record", "s.txt"});
    EXPECT_EQ(c.error, "");
    EXPECT_EQ(c.runs, 20);
    EXPECT_EQ(c.minutes, 10.0);
    EXPECT_EQ(c.recordFile, "s.txt");
    EXPECT_EQ(parse({"--replay", "s.txt"}).replayFile, "s.txt");
}

TEST(AutopilotOptions, RefusesBadValuesAndClashes) {
    // Covers zero, negative and non-numeric values, trailing text after a number, missing values
    // and options that exclude each other.
    const std::vector<std::vector<const char*>> bad = {
        {"--runs", "0"},         {"--runs", "-3"},          {"--runs", "many"},
        {"--minutes", "0"},      {"--minutes", "1.5x"},     {"--record"},
        {"--replay"},            {"--record", "a", "--replay", "b"},
        {"--autoplay", "--replay", "a"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args.front());
        EXPECT_NE(parse(args).error, "");
    }
}

}  // namespace
