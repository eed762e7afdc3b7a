/*
 * Checks how a level file becomes a ring of tile-map segments: the links between neighbours, the
 * optional opening count, and what is dropped or refused when the input is bad. The tests parse
 * small level files and look at the returned segments and, for bad input, at the lines logged.
 * Where it matters which segment came back, the number of props, 0 or 6, tells them apart.
 */
#include "world/ParserMapXML.h"

#include "tests/world/WorldFixture.h"

namespace {

class ParserMapXMLTest : public WorldFixture {};

TEST_F(ParserMapXMLTest, RingLinksOfZeroOneAndManySegments) {
    EXPECT_TRUE(ParserMapXML::parserCJXML("map/level_empty.xml").empty());

    eng::RefVector<MyTiledMap> one = ParserMapXML::parserCJXML("map/level_one.xml");
    ASSERT_EQ(one.size(), 1u);
    // A lone segment is its own neighbour on both sides, not one with null links.
    EXPECT_EQ(one.at(0)->getNextMap(), one.at(0));
    EXPECT_EQ(one.at(0)->getPreMap(), one.at(0));

    eng::RefVector<MyTiledMap> ring = ParserMapXML::parserCJXML("map/level_ring.xml");
    ASSERT_EQ(ring.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ring.at(i)->getNextMap(), ring.at((i + 1) % 3)) << i;
        // Adding 2 modulo 3 is one step back without going negative: for i = 0 it gives 2, the
        // last segment.
        EXPECT_EQ(ring.at(i)->getPreMap(), ring.at((i + 2) % 3)) << i;
    }
    // Children are taken whatever their names; the same file twice gives two segments.
    EXPECT_NE(ring.at(0), ring.at(2));
    EXPECT_EQ(ring.at(0)->getProps().size(), 0u);
    EXPECT_EQ(ring.at(1)->getProps().size(), 6u);
}

// The opening is counted in segments and must leave the later laps one of their own; the ring
// links are the whole ring's either way (the run closes the later laps' ring itself).
TEST_F(ParserMapXMLTest, OpeningCountOrNoneWithALogLine) {
    struct Case {
        const char* level;
        size_t opening;
        int logLines;
    };
    // An opening of 3 in a ring of 3 leaves nothing for the later laps, so it becomes 0 with one
    // log line, as does the count in level_opening_x.xml; 2 of 3 is accepted.
    const Case cases[] = {
        {"map/level_ring.xml", 0, 0}, {"map/level_opening_2.xml", 2, 0},
        {"map/level_opening_3.xml", 0, 1}, {"map/level_opening_x.xml", 0, 1},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a parser that left it untouched would fail even
        // where 0 is expected.
        size_t opening = 99;
        const eng::RefVector<MyTiledMap> ring = ParserMapXML::parserCJXML(c.level, &opening);
        ASSERT_EQ(ring.size(), 3u) << c.level;
        EXPECT_EQ(opening, c.opening) << c.level;
        EXPECT_EQ(ring.at(2)->getNextMap(), ring.at(0)) << c.level;
        // Drops the leading map/, so map/level_ring.xml is looked for in the log as
        // level_ring.xml.
        const std::string file = std::string(c.level).substr(4);
        EXPECT_EQ(countLogLines({file, "opening", "every lap plays it"}), c.logLines) << c.level;
    }
}

TEST_F(ParserMapXMLTest, UnreadableOrBrokenLevelGivesNoSegments) {
    EXPECT_TRUE(ParserMapXML::parserCJXML("map/no_such_level.xml").empty());
    EXPECT_TRUE(ParserMapXML::parserCJXML("map/level_broken.xml").empty());
}

TEST_F(ParserMapXMLTest, SkipsEmptyUnloadableAndIncompleteSegmentsWithALogLine) {
    eng::RefVector<MyTiledMap> level = ParserMapXML::parserCJXML("map/level_skips.xml");
    ASSERT_EQ(level.size(), 2u);
    EXPECT_EQ(level.at(0)->getProps().size(), 0u);
    EXPECT_EQ(level.at(1)->getProps().size(), 6u);
    // The two survivors link to each other: the ring is closed over what loaded, not over what was
    // listed.
    EXPECT_EQ(level.at(0)->getNextMap(), level.at(1));
    EXPECT_EQ(level.at(1)->getNextMap(), level.at(0));

    EXPECT_EQ(countLogLines({"level_skips.xml", "<map>", "no tile-map name"}), 1);
    EXPECT_EQ(countLogLines({"level_skips.xml", "no_such_segment.tmx", "skipped"}), 1);
    EXPECT_EQ(countLogLines({"level_skips.xml", "segment_no_dj.tmx", "skipped"}), 1);
}

TEST_F(ParserMapXMLTest, ContentIsTheWholeFileWithItsSize) {
    size_t size = 99;
    std::optional<std::string> content = ParserMapXML::getXMLContent("map/level_one.xml", size);
    ASSERT_TRUE(content);
    EXPECT_EQ(*content, "<gk><map>map/segment_plain.tmx</map></gk>\n");
    EXPECT_EQ(size, content->size());

    // A failed read gives no content and also sets the size to 0, overwriting the value of the
    // successful read above.
    EXPECT_FALSE(ParserMapXML::getXMLContent("map/no_such_level.xml", size));
    EXPECT_EQ(size, 0u);
}

class SegmentRefusalTest : public WorldFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(SegmentRefusalTest, SegmentWithoutARequiredGroupIsRefused) {
    const std::string group = GetParam();
    // The group name picks the file as well as the expected log text: cell gives
    // map/segment_no_cell.tmx, so a new group needs a file of that pattern.
    const std::string file = "map/segment_no_" + group + ".tmx";
    EXPECT_EQ(MyTiledMap::create(file), nullptr);
    EXPECT_EQ(countLogLines({file, "\"" + group + "\"", "missing"}), 1);
}

INSTANTIATE_TEST_SUITE_P(Groups, SegmentRefusalTest, ::testing::Values("cell", "dj", "prop"));

}  // namespace
