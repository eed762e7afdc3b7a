#pragma once
#include <sys/types.h>

#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace eng {

/// A scrolling list of cells inside a view rectangle (the node's content size, bottom-left at
/// its position). Only the cells that intersect the view are built and displayed; a cell that
/// leaves the view is queued for reuse. A touch inside the view is claimed and swallowed: moving
/// it more than kDragThreshold scrolls the content (clamped so it never leaves the view), and
/// releasing it without a drag reports the cell under it to the delegate. Drawing is clipped to
/// the view. Data source and delegate are not retained; they must outlive the table
/// (screens are usually both and own the table).
class TableView final : public Node {
public:
    enum class Direction { Horizontal, Vertical };
    /// Where cell 0 sits in a vertical table.
    enum class VerticalFillOrder { TopDown, BottomUp };

    /// Touch travel, in design units, after which a touch is a drag and no longer a tap.
    static constexpr float kDragThreshold = 7.0f;

    /// A vertical, top-down table of `viewSize` (design units) filled by `dataSource`. The data
    /// source is first asked when the table enters the stage or reloadData is called, so a screen
    /// may create its table before its own data is ready.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool init(TableViewDataSource* dataSource, const Size& viewSize);
    ~TableView() override;

    void setDirection(Direction d);
    Direction getDirection() const { return direction_; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    TableViewDelegate* getDelegate() const { return delegate_; }
    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }

    /// Queues every displayed cell for reuse, asks the data source again and scrolls to the
    /// start (the top of a top-down table, the left of a horizontal one).
    void reloadData();
    /// A cell queued for reuse (the caller takes it over and sets it up), or nullptr.
    /// The cell stays valid until the end of the frame without a retain.
    TableViewCell* dequeueCell();
    /// The displayed cell at `idx`, or nullptr when that cell is not displayed.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    /// Refreshes one displayed cell by asking the data source for it again.
    void updateCellAtIndex(ssize_t idx);

    /// The size of the visible rectangle, in design units.
    Size getViewSize() const { return getContentSize(); }
    void setViewSize(const Size& size);
    /// The container that holds the cells; its position is the content offset.
    Node* getContainer() const { return container_; }
    /// Offset of the content relative to the view (≤ 0 along the scroll axis once scrolled).
    Vec2 getContentOffset() const;
    /// Moves the content, clamped to [getMinContainerOffset, getMaxContainerOffset].
    void setContentOffset(const Vec2& offset);
    Vec2 getMinContainerOffset() const;
    Vec2 getMaxContainerOffset() const;

    /// Touch scrolling and tapping on/off (the cells' own menus are not affected).
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isDragging() const { return dragging_; }
    /// True when `worldPoint` falls outside the view of a table that holds `node` (the point
    /// is clipped away there), so controls inside cells ignore touches they do not show under.
    static bool isClippedAway(const Node* node, const Vec2& worldPoint);
    /// The innermost table whose cells hold `node`, or nullptr.
    static TableView* holding(const Node* node);

    /// Scrolls the least distance along the scroll axis that brings `node` (inside one of the
    /// displayed cells) wholly into view; a node longer than the view gets its start shown.
    void scrollToShow(const Node* node);
    /// Scrolls the least distance that shows wholly the cell next, in `direction` (a design-space
    /// step), to the cell holding `node`, so that cell is built and its controls can be reached.
    /// False when the table does not scroll that way or has no cell there.
    bool scrollToNextCell(const Node* node, const Vec2& direction);

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parent, uint8_t parentOpacity) override;

private:
    /// Start offset of cell i along the scroll axis, for i in [0, count]; the last is the total.
    void rebuildOffsets();
    float totalLength() const { return offsets_.empty() ? 0.0f : offsets_.back(); }
    /// Index whose span holds `along` (distance from the fill start), clamped to valid indices.
    ssize_t indexForOffset(float along) const;
    /// Position of cell idx in container space (its bottom-left corner).
    Vec2 positionForCell(ssize_t idx) const;
    /// Reloads now, or on entering the stage when the data source has not been asked yet.
    void reloadWhenLoaded();
    /// Builds the cells that came into view and queues those that left.
    void layoutVisibleCells();
    void queueCell(TableViewCell* cell);
    void showCell(ssize_t idx);
    TableViewCell* cellForTouch(const Touch* touch) const;
    /// The displayed cell that holds `node`, or nullptr.
    TableViewCell* cellHolding(const Node* node) const;
    /// Scrolls the least distance that puts the span [lo, hi] of the table's own space, along
    /// the scroll axis, inside the view.
    void scrollSpanIntoView(float lo, float hi);
    bool containsWorldPoint(const Vec2& worldPoint) const;
    void endTouch(bool tapped);
    void installListener();

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);

    TableViewDataSource* dataSource_ = nullptr;  // not owned
    TableViewDelegate* delegate_ = nullptr;      // not owned
    Direction direction_ = Direction::Vertical;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;
    Node* container_ = nullptr;                  // child; the parent link retains it
    std::vector<float> offsets_;
    RefVector<TableViewCell> used_;     // displayed, in no particular order
    RefVector<TableViewCell> freed_;    // queued for reuse, oldest first
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    bool loaded_ = false;               // the data source has been asked since creation
    bool touchEnabled_ = true;
    bool touchActive_ = false;          // a touch is claimed
    int activeTouchId_ = 0;             // its id, while touchActive_
    bool dragging_ = false;
    TableViewCell* touchedCell_ = nullptr;  // highlighted cell of the active touch; a displayed cell
};

}  // namespace eng
