/*
 * Drives a TableView with simulated touches and whole frames, then checks which cells exist, where
 * they sit and what was reported. Rows serves as both data source and delegate, logging the
 * indices the table asks for and the rows tapped. The fixture puts a ten-row table on the stage
 * and runs one frame before a test starts, so its logs already hold the first build. Expected
 * offsets follow from y growing upwards: a top-down list of 750 in a view of 375 starts at offset
 * 375 − 750 = −375.
 */
#include "engine/ui/TableView.h"

#include "engine/ui/Menu.h"

#include "tests/ui/UiTestSupport.h"

namespace {

using eng::Color4B;
using eng::TableView;
using eng::TableViewCell;
using eng::Vec2;

// A list of `count` cells of `cellSize`, built from dequeued cells when there are any.
class Rows : public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    Rows(ssize_t count, eng::Size cellSize) : count_(count), cellSize_(cellSize) {}
    ssize_t numberOfCellsInTableView(TableView*) override { return count_; }
    eng::Size tableCellSizeForIndex(TableView*, ssize_t) override { return cellSize_; }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        asked.push_back(idx);
        // Null when no cell is waiting for reuse. `reused` therefore counts the requests met
        // without building a cell.
        TableViewCell* cell = table->dequeueCell();
        if (cell) {
            ++reused;
        } else {
            // Only a new cell gets a sprite. A dequeued one is returned with the child it was
            // given here, so adding another would stack sprites.
            cell = TableViewCell::create();
            cell->addChild(uitest::solidSprite(int(cellSize_.width), int(cellSize_.height), Color4B{255, 0, 0, 255}));
            // Puts the sprite's lower-left corner on the cell's origin, so the red area covers
            // exactly the cell; the pixel checks rely on that.
            cell->getChildren()[0]->setAnchorPoint(Vec2(0, 0));
        }
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }

    // In order of request and never cleared, so a row that is built twice appears twice.
    std::vector<ssize_t> asked;
    std::vector<ssize_t> touched;
    int reused = 0;

private:
    ssize_t count_;
    eng::Size cellSize_;
};

// Probes every index, because `cellAtIndex` gives null for a row that has no cell at the moment.
// The result is ascending by construction and says nothing about the order on screen.
std::vector<ssize_t> displayed(const TableView* table, ssize_t count) {
    std::vector<ssize_t> out;
    for (ssize_t i = 0; i < count; ++i) {
        if (table->cellAtIndex(i)) out.push_back(i);
    }
    return out;
}

// Ten rows of 301 × 75 in a 301 × 375 view at (100, 50): five rows in view.
class TableViewTest : public uitest::UiStageTest {
protected:
    void SetUp() override {
        UiStageTest::SetUp();
        table = TableView::create(&rows, eng::Size(301, 375));
        table->setDelegate(&rows);
        table->setPosition(Vec2(100, 50));
        scene->addChild(table);
        driver.runFrames(1);
    }
    // The content follows the finger by `to - from`, up to the ends of the list. The halfway move
    // makes the gesture arrive in steps rather than as a single jump.
    void drag(Vec2 from, Vec2 to) {
        driver.touchBegin(1, from);
        driver.touchMove(1, from + (to - from) * 0.5f);
        driver.touchMove(1, to);
        driver.touchEnd(1, to);
        driver.runFrames(1);
    }
    Rows rows{10, eng::Size(301, 75)};
    TableView* table = nullptr;
};

TEST_F(TableViewTest, BuildsTheRowsInViewTopDown) {
    // Row 5 begins exactly on the view's bottom edge (5 × 75 = 375) and gets no cell: touching the
    // edge does not count as in view.
    EXPECT_EQ(displayed(table, 10), (std::vector<ssize_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(rows.asked, (std::vector<ssize_t>{0, 1, 2, 3, 4}));
    // row 0's top edge is the view's top edge
    const Vec2 topOfRow0 = table->cellAtIndex(0)->convertToWorldSpace(Vec2(0, 75));
    EXPECT_EQ(topOfRow0, Vec2(100, 50 + 375));
    EXPECT_EQ(table->cellAtIndex(7), nullptr);
}

TEST_F(TableViewTest, RowsLeavingTheViewAreReusedForRowsComingIn) {
    drag(Vec2(200, 100), Vec2(200, 100 + 150));  // content up by two rows
    EXPECT_EQ(displayed(table, 10), (std::vector<ssize_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(rows.asked, (std::vector<ssize_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rows.reused, 2) << "rows 5 and 6 are the cells of rows 0 and 1";
    // a displayed row is not asked for again while it stays in view
    drag(Vec2(200, 100), Vec2(200, 110));
    // The list is now scrolled by 160, so the view covers 160 to 535. Row 7 starts at 525 and
    // shows 10 units, while row 2 ends at 225 and keeps its cell.
    EXPECT_EQ(rows.asked.size(), 8u);  // row 7 peeks in; nothing else rebuilt
}

TEST_F(TableViewTest, ScrollingStopsAtBothEnds) {
    // One drag moves 360, short of the 375 there is to scroll; the second one runs into the limit.
    drag(Vec2(200, 60), Vec2(200, 420));
    drag(Vec2(200, 60), Vec2(200, 420));  // far past the end
    EXPECT_EQ(displayed(table, 10), (std::vector<ssize_t>{5, 6, 7, 8, 9}));
    EXPECT_EQ(table->cellAtIndex(9)->convertToWorldSpace(Vec2()), Vec2(100, 50)) << "last row rests on the bottom";
    // In a top-down table the end of the list is the maximum offset and the start is the minimum.
    EXPECT_EQ(table->getContentOffset(), table->getMaxContainerOffset());

    drag(Vec2(200, 420), Vec2(200, 60));
    drag(Vec2(200, 420), Vec2(200, 60));  // far past the start
    EXPECT_EQ(displayed(table, 10), (std::vector<ssize_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(table->getContentOffset(), table->getMinContainerOffset());
}

TEST_F(TableViewTest, ATapReportsTheRowUnderItButADragDoesNot) {
    // 80 below the top edge falls in row 1, which covers 75 to 150.
    driver.tap(Vec2(200, 50 + 375 - 80));  // second row from the top
    driver.runFrames(1);
    EXPECT_EQ(rows.touched, (std::vector<ssize_t>{1}));

    drag(Vec2(200, 200), Vec2(200, 260));
    EXPECT_EQ(rows.touched.size(), 1u);
    driver.tap(Vec2(50, 200));  // beside the view
    driver.runFrames(1);
    EXPECT_EQ(rows.touched.size(), 1u);

    table->setTouchEnabled(false);
    driver.tap(Vec2(200, 200));
    driver.runFrames(1);
    EXPECT_EQ(rows.touched.size(), 1u);
}

TEST_F(TableViewTest, HorizontalTablesScrollSideways) {
    // Four cards fill the strip exactly: 4 × 193 = 772.
    Rows cards(14, eng::Size(193, 372));
    TableView* strip = TableView::create(&cards, eng::Size(772, 372));
    strip->setDirection(TableView::Direction::Horizontal);
    strip->setDelegate(&cards);
    strip->setPosition(Vec2(0, 0));
    scene->addChild(strip, 5);
    EXPECT_EQ(displayed(strip, 14), (std::vector<ssize_t>{0, 1, 2, 3}));
    EXPECT_EQ(strip->cellAtIndex(1)->convertToWorldSpace(Vec2()), Vec2(193, 0));

    // Exactly one card to the left. Card 0 now only touches the left edge and card 5 the right
    // one, so neither has a cell.
    drag(Vec2(700, 200), Vec2(700 - 193, 200));
    EXPECT_EQ(displayed(strip, 14), (std::vector<ssize_t>{1, 2, 3, 4}));
    driver.tap(Vec2(10, 200));  // the left card is now row 1
    driver.runFrames(1);
    EXPECT_EQ(cards.touched, (std::vector<ssize_t>{1}));
}

TEST_F(TableViewTest, ShowingACellOrTheNextScrollsTheLeastInEveryOrientation) {
    struct Case {
        const char* name;
        TableView::Direction direction;
        TableView::VerticalFillOrder order;
        Vec2 towardLater;  // the way the higher indices lie
    };
    const Case cases[] = {
        {"top-down", TableView::Direction::Vertical, TableView::VerticalFillOrder::TopDown, Vec2(0, -1)},
        {"bottom-up", TableView::Direction::Vertical, TableView::VerticalFillOrder::BottomUp, Vec2(0, 1)},
        {"horizontal", TableView::Direction::Horizontal, TableView::VerticalFillOrder::TopDown, Vec2(1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ten cells 75 long, five in view
        const bool horizontal = c.direction == TableView::Direction::Horizontal;
        Rows cells(10, horizontal ? eng::Size(75, 301) : eng::Size(301, 75));
        TableView* t = TableView::create(&cells, horizontal ? eng::Size(375, 301) : eng::Size(301, 375));
        t->setDirection(c.direction);
        t->setVerticalFillOrder(c.order);
        scene->addChild(t, 5);
        // The starting offset depends on the orientation, so movement is measured from here and
        // the same expectations serve all three cases.
        const Vec2 start = t->getContentOffset();
        const float later = horizontal ? c.towardLater.x : c.towardLater.y;
        const auto moved = [&] { return horizontal ? t->getContentOffset().x - start.x : t->getContentOffset().y - start.y; };
        // Gives the sprite inside the cell, so the scroll calls have to find the cell around a
        // node. Cell `i` must be displayed, or this dereferences null.
        const auto in = [&](ssize_t i) { return t->cellAtIndex(i)->getChildren()[0]; };

        // True means there is a neighbour that way, even if nothing had to scroll.
        EXPECT_TRUE(t->scrollToNextCell(in(3), c.towardLater * -1));  // cell 2 is in view already
        EXPECT_TRUE(t->scrollToNextCell(in(3), c.towardLater));
        EXPECT_EQ(moved(), 0);
        EXPECT_TRUE(t->scrollToNextCell(in(4), c.towardLater));
        // Content moves against the direction of the higher indices: top-down has `later` = −1, so
        // the offset grows by 75; the other two shrink by 75.
        EXPECT_EQ(moved(), -75 * later) << "one cell brought in, no more";
        EXPECT_FALSE(t->scrollToNextCell(in(4), Vec2(c.towardLater.y, c.towardLater.x))) << "across the table";

        // Cell 1, now at the view's edge, half pushed out and shown again.
        t->setContentOffset(t->getContentOffset() - c.towardLater * 37.5f);
        // The offset stands at −112.5 × `later` here; showing cell 1 takes back just the 37.5 that
        // hid half of it.
        t->scrollToShow(in(1));
        EXPECT_EQ(moved(), -75 * later);

        // Cell 0 had left the view, and `in(0)` needs it displayed.
        t->setContentOffset(start);
        EXPECT_FALSE(t->scrollToNextCell(in(0), c.towardLater * -1)) << "nothing before cell 0";
        EXPECT_EQ(moved(), 0);
        // Leaves the scene while `cells`, whose address the table holds, still exists.
        t->removeFromParent();
    }
}

TEST_F(TableViewTest, DrawsOnlyInsideItsView) {
    eng::OffscreenCanvas canvas;
    drag(Vec2(200, 100), Vec2(200, 130));  // rows cut by both edges
    canvas.render(scene);
    EXPECT_TRUE(uitest::sameColour(canvas.pixelAt(Vec2(250, 55)), Color4B{255, 0, 0, 255}));
    EXPECT_TRUE(uitest::sameColour(canvas.pixelAt(Vec2(250, 420)), Color4B{255, 0, 0, 255}));
    // Row 5 spans 5 to 80 and row 0 spans 380 to 455 after the drag, so both dark samples, at 45
    // and 430, lie inside a row and only clipping can keep them black.
    EXPECT_TRUE(uitest::sameColour(canvas.pixelAt(Vec2(250, 45)), Color4B{0, 0, 0, 255}));
    EXPECT_TRUE(uitest::sameColour(canvas.pixelAt(Vec2(250, 430)), Color4B{0, 0, 0, 255}));
}

TEST_F(TableViewTest, AButtonInACellIgnoresTouchesWhereTheViewCutsItOff) {
    int presses = 0;
    auto* button = eng::MenuItemSprite::create(uitest::solidSprite(100, 50, Color4B{}), nullptr,
                                               [&](eng::Ref*) { ++presses; });
    button->setPosition(Vec2(150, 37));
    table->cellAtIndex(0)->addChild(eng::Menu::createWithItem(button));
    table->setContentOffset(table->getContentOffset() + Vec2(0, 40));  // row 0 now pokes out of the top
    // The terms are the view's bottom, the starting offset, the push, row 0's place in the content
    // (9 × 75) and the button's lower edge in its row (37 − 25).
    ASSERT_EQ(button->convertToWorldSpace(Vec2()).y, 50 - 375 + 40 + 675 + 12);  // spans 402..452; view ends at 425
    driver.runFrames(1);

    driver.tap(Vec2(250, 440));
    driver.runFrames(1);
    EXPECT_EQ(presses, 0);
    driver.tap(Vec2(250, 410));
    driver.runFrames(1);
    EXPECT_EQ(presses, 1);
}

TEST_F(TableViewTest, ReloadAsksAgainAndAnEmptyTableShowsNothing) {
    Rows later(10, eng::Size(301, 75));
    TableView* offStage = TableView::create(&later, eng::Size(301, 375));
    EXPECT_TRUE(later.asked.empty()) << "a screen's source is not asked while the screen is still being built";
    // An explicit reload builds the rows at once, even for a table outside any scene.
    offStage->reloadData();
    EXPECT_EQ(later.asked.size(), 5u);

    Rows none(0, eng::Size(301, 75));
    TableView* empty = TableView::create(&none, eng::Size(301, 375));
    scene->addChild(empty);
    EXPECT_TRUE(none.asked.empty());
    EXPECT_EQ(empty->cellAtIndex(0), nullptr);

    table->reloadData();
    EXPECT_EQ(displayed(table, 10), (std::vector<ssize_t>{0, 1, 2, 3, 4}));
    // The first build had nothing to reuse; the reload gives up the five displayed cells and gets
    // the same five back.
    EXPECT_EQ(rows.reused, 5);
}

}  // namespace
