/*
 * Shows a long list by keeping cells only for the part in view and recycling them as it scrolls.
 * `rebuildOffsets` asks the data source for sizes and stores running sums in `offsets_`, from
 * which cell positions, index lookups and scroll limits are computed. Dragging and focus scrolling
 * both end in `setContentOffset`, which clamps, moves `container_` and lets `layoutVisibleCells`
 * pass cells between `used_` and `freed_`. Cell positions and lengths are read from `offsets_`
 * unchecked, so the sums must be rebuilt through `reloadData` whenever the number or size of cells
 * changes.
 */
#include "engine/ui/TableView.h"

#include <algorithm>
#include <unordered_set>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {
// Live tables, so a node's ancestors can be recognised as tables without a type query.
std::unordered_set<const Node*>& liveTables() {
    // Local to the function, so it is built at first use and does not depend on the order in which
    // globals are initialised.
    static std::unordered_set<const Node*> tables;
    return tables;
}
}  // namespace

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    return createAutoreleased<TableView>(dataSource, viewSize);
}

bool TableView::init(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!Node::init()) return false;
    liveTables().insert(this);
    dataSource_ = dataSource;
    setContentSize(viewSize);
    container_ = Node::create();
    addChild(container_);
    return true;
}

TableView::~TableView() {
    // An address left behind could later belong to some other node, which the ancestor walks would
    // then cast to a table.
    liveTables().erase(this);
    if (listener_) listener_->release();
}

void TableView::setDirection(Direction d) {
    if (direction_ == d) return;
    // The offsets are measured along one axis, so another direction needs new sums; the reload
    // also returns to the start of the list.
    direction_ = d;
    reloadWhenLoaded();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (fillOrder_ == order) return;
    fillOrder_ = order;
    reloadWhenLoaded();
}

void TableView::setViewSize(const Size& size) {
    setContentSize(size);
    // Setting the same offset again clamps it to the limits of the new size and builds or queues
    // cells to match.
    setContentOffset(getContentOffset());
}

// Layout ---------------------------------------------------------------------------------------

void TableView::rebuildOffsets() {
    // Cells of 40, 60 and 50 give 0, 40, 100, 150: one entry more than there are cells, so cell i
    // spans entries i to i + 1. Negative counts and sizes are raised to 0, which keeps the sums
    // ascending as the binary searches require.
    offsets_.clear();
    const ssize_t count = dataSource_ ? std::max<ssize_t>(0, dataSource_->numberOfCellsInTableView(this)) : 0;
    offsets_.reserve(static_cast<size_t>(count) + 1);
    float along = 0;
    offsets_.push_back(along);
    for (ssize_t i = 0; i < count; ++i) {
        const Size s = dataSource_->tableCellSizeForIndex(this, i);
        along += std::max(0.0f, direction_ == Direction::Vertical ? s.height : s.width);
        offsets_.push_back(along);
    }
    const Size view = getViewSize();
    Size content = direction_ == Direction::Vertical ? Size(view.width, totalLength()) : Size(totalLength(), view.height);
    container_->setContentSize(content);
}

ssize_t TableView::indexForOffset(float along) const {
    const ssize_t count = static_cast<ssize_t>(offsets_.size()) - 1;
    // The first start beyond `along`, minus one, is the cell holding it. With 0, 40, 100, 150 the
    // distance 39 gives cell 0, 40 gives cell 1, and 500 is clamped to cell 2. An empty table
    // yields 0, which is no valid index, so the caller checks the count first.
    const auto it = std::upper_bound(offsets_.begin(), offsets_.end(), along);
    const ssize_t idx = static_cast<ssize_t>(it - offsets_.begin()) - 1;
    return std::clamp<ssize_t>(idx, 0, std::max<ssize_t>(0, count - 1));
}

// `idx` must be a valid index. A top-down table counts from the top while y grows upwards, so the
// cell's bottom is the total minus its end: with 40, 60 and 50, cell 0 sits at 110 and cell 2 at
// 0.
Vec2 TableView::positionForCell(ssize_t idx) const {
    const float start = offsets_[static_cast<size_t>(idx)];
    if (direction_ == Direction::Horizontal) return {start, 0};
    if (fillOrder_ == VerticalFillOrder::BottomUp) return {0, start};
    return {0, totalLength() - offsets_[static_cast<size_t>(idx) + 1]};
}

// With a view of 300 and content of 1000 the minimum is -700. In a top-down table that shows the
// start of the list and 0 shows its end; in the other layouts it is the reverse.
Vec2 TableView::getMinContainerOffset() const {
    const Size view = getViewSize();
    if (direction_ == Direction::Horizontal) return {std::min(0.0f, view.width - totalLength()), 0};
    if (fillOrder_ == VerticalFillOrder::BottomUp) return {0, std::min(0.0f, view.height - totalLength())};
    // top-down content shorter than the view stays pinned to the top
    return {0, view.height - totalLength()};
}

Vec2 TableView::getMaxContainerOffset() const {
    // Short top-down content has a positive minimum, for example 300 - 150 = 150. The maximum
    // rises to the same value, which pins the content and keeps the range valid for `std::clamp`.
    const Vec2 lo = getMinContainerOffset();
    return {std::max(0.0f, lo.x), std::max(0.0f, lo.y)};
}

Vec2 TableView::getContentOffset() const { return container_->getPosition(); }

void TableView::setContentOffset(const Vec2& offset) {
    // Both limits are 0 across the scroll axis, so movement that way is dropped. The layout runs
    // even when the position is unchanged, which `setViewSize` relies on, and the delegate is told
    // last, when the new cells are in place.
    const Vec2 lo = getMinContainerOffset(), hi = getMaxContainerOffset();
    const Vec2 clamped(std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y));
    const bool moved = !(clamped == container_->getPosition());
    container_->setPosition(clamped);
    layoutVisibleCells();
    if (moved && delegate_) delegate_->scrollViewDidScroll(this);
}

void TableView::reloadWhenLoaded() {
    if (loaded_) reloadData();
}

void TableView::reloadData() {
    loaded_ = true;
    while (!used_.empty()) queueCell(used_.back());
    // The displayed cells are queued by now: their indices may not exist in the new sums, which
    // are read by cell index without a check.
    rebuildOffsets();
    const bool topDown = direction_ == Direction::Vertical && fillOrder_ == VerticalFillOrder::TopDown;
    // the start of the list in view: the top of a top-down table, else the origin
    container_->setPosition(topDown ? getMinContainerOffset() : Vec2());
    layoutVisibleCells();
}

void TableView::layoutVisibleCells() {
    // -1 before the first load, when `offsets_` is empty, and 0 for an empty list.
    const ssize_t count = static_cast<ssize_t>(offsets_.size()) - 1;
    if (count <= 0) {
        while (!used_.empty()) queueCell(used_.back());
        return;
    }
    // the visible span, as distances from the fill start
    const Vec2 off = container_->getPosition();
    const Size view = getViewSize();
    float lo, hi;
    if (direction_ == Direction::Horizontal) {
        lo = -off.x;
        hi = -off.x + view.width;
    } else if (fillOrder_ == VerticalFillOrder::BottomUp) {
        lo = -off.y;
        hi = -off.y + view.height;
    } else {
        // Distances run down from the content's top here. With a view of 300, a total of 1000 and
        // the offset -700, the span is 0 to 300, the first cells.
        lo = totalLength() + off.y - view.height;
        hi = totalLength() + off.y;
    }
    const ssize_t first = indexForOffset(lo);
    // a cell starting exactly at the far edge is not in view
    const auto farIt = std::lower_bound(offsets_.begin(), offsets_.end(), hi);
    // With starts 0, 40, 100 and a far edge of 100 the search lands on entry 2, so cell 1 is the
    // last. Clamping to `first` keeps at least one cell.
    const ssize_t last = std::clamp<ssize_t>(static_cast<ssize_t>(farIt - offsets_.begin()) - 1, first, count - 1);

    // Backwards, because `queueCell` removes the entry from `used_`. Leaving cells are queued
    // before new ones are shown, so the data source can reuse them in the same pass.
    for (size_t i = used_.size(); i-- > 0;) {
        TableViewCell* cell = used_.at(i);
        if (cell->getIdx() < first || cell->getIdx() > last) queueCell(cell);
    }
    for (ssize_t idx = first; idx <= last; ++idx) {
        // Cells already displayed stay as they are. An index for which the data source gave no
        // cell is asked for again at the next layout.
        if (!cellAtIndex(idx)) showCell(idx);
    }
}

void TableView::queueCell(TableViewCell* cell) {
    // Holds the cell while it changes lists and leaves its parent. The delegate hears of it first,
    // while the cell is still displayed and not yet reset.
    RefPtr<TableViewCell> keep(cell);
    if (delegate_) delegate_->tableCellWillRecycle(this, cell);
    // `touchedCell_` must never point at a queued cell, so a cell that goes away under the finger
    // loses its highlight here and the touch can no longer end as a tap.
    if (touchedCell_ == cell) {
        if (delegate_) delegate_->tableCellUnhighlight(this, cell);
        touchedCell_ = nullptr;
    }
    used_.eraseObject(cell);
    freed_.pushBack(cell);
    cell->reset();
    if (cell->getParent() == container_) container_->removeChild(cell, true);
}

void TableView::showCell(ssize_t idx) {
    TableViewCell* cell = dataSource_ ? dataSource_->tableCellAtIndex(this, idx) : nullptr;
    if (!cell) return;
    // The data source may return a queued cell without dequeuing it. Left in `freed_`, a displayed
    // cell could be handed out a second time.
    freed_.eraseObject(cell);
    cell->setIdx(idx);
    cell->setPosition(positionForCell(idx));
    if (cell->getParent() != container_) {
        // The old parent may hold the last reference, so the cell is kept alive during the move.
        RefPtr<TableViewCell> keep(cell);
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        container_->addChild(cell);
    }
    if (!used_.contains(cell)) used_.pushBack(cell);
}

void TableView::updateCellAtIndex(ssize_t idx) {
    // Queued first, so the data source can dequeue this cell again when `showCell` asks for it.
    if (TableViewCell* cell = cellAtIndex(idx)) queueCell(cell);
    if (idx >= 0 && idx < static_cast<ssize_t>(offsets_.size()) - 1) showCell(idx);
}

TableViewCell* TableView::dequeueCell() {
    if (freed_.empty()) return nullptr;
    TableViewCell* cell = freed_.front();
    // `freed_` may hold the only reference, so one is taken before the erase and handed to the
    // autorelease pool.
    cell->retain();
    freed_.eraseAt(0);
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    for (TableViewCell* cell : used_) {
        if (cell->getIdx() == idx) return cell;
    }
    return nullptr;
}

// Touch ----------------------------------------------------------------------------------------

void TableView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (listener_) listener_->setEnabled(on);
    // A touch in progress ends without a tap, which also takes back the highlight.
    if (!on && touchActive_) endTouch(false);
}

void TableView::installListener() {
    // Created once and used again on each entry: `onExit` only takes it out of the dispatcher, and
    // the table's own reference keeps it alive.
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->retain();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
        listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
        listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
        listener_->onTouchCancelled = [this](Touch*, Event*) { endTouch(false); };
        // Only inside its view, so the menu focus reaches the buttons around the table.
        listener_->claimsAt = [this](const Vec2& p) { return touchEnabled_ && !touchActive_ && containsWorldPoint(p); };
    }
    listener_->setEnabled(touchEnabled_);
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

void TableView::onEnter() {
    Node::onEnter();
    // Only the first entry loads. Coming back to the stage keeps the cells and the scroll
    // position.
    if (!loaded_) reloadData();
    installListener();
}

void TableView::onExit() {
    if (listener_) Director::getInstance().getEventDispatcher().removeEventListener(listener_);
    // With the listener removed, the end of this touch would not arrive, so it is closed here as
    // no tap.
    if (touchActive_) endTouch(false);
    Node::onExit();
}

bool TableView::containsWorldPoint(const Vec2& worldPoint) const {
    const Size view = getViewSize();
    // Tested in the table's own space, so its position and scale on the stage are accounted for.
    return Rect(0, 0, view.width, view.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool TableView::isClippedAway(const Node* node, const Vec2& worldPoint) {
    const auto& tables = liveTables();
    if (tables.empty()) return false;
    // The walk starts at the parent, so a table is not tested against its own view, and it goes on
    // past the first table because an outer one may clip the point too. The cast is valid only
    // after the lookup in the set.
    for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent()) {
        if (tables.count(n) && !static_cast<const TableView*>(n)->containsWorldPoint(worldPoint)) return true;
    }
    return false;
}

TableView* TableView::holding(const Node* node) {
    const auto& tables = liveTables();
    // Going upwards, the first table met is the innermost.
    for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent()) {
        if (tables.count(n)) return const_cast<TableView*>(static_cast<const TableView*>(n));
    }
    return nullptr;
}

// Focus ----------------------------------------------------------------------------------------

TableViewCell* TableView::cellHolding(const Node* node) const {
    for (const Node* n = node; n; n = n->getParent()) {
        // Climbs until the parent is the container; a button inside a menu inside a cell ends at
        // that cell, and a cell holds itself. The search in `used_` then yields the cell without a
        // cast and rejects other children of the container.
        if (n->getParent() != container_) continue;
        for (TableViewCell* cell : used_) {
            if (cell == n) return cell;
        }
        return nullptr;
    }
    return nullptr;
}

// In a view 300 high, the span 280 to 340 gives a shift of -40 and the span -20 to 40 a shift of
// 20. The result is still clamped by `setContentOffset`, so near the ends of the list the content
// may move less.
void TableView::scrollSpanIntoView(float lo, float hi) {
    const bool horizontal = direction_ == Direction::Horizontal;
    const float view = horizontal ? getViewSize().width : getViewSize().height;
    float shift = 0;
    if (horizontal) {
        // a span wider than the view shows its left end
        if (lo < 0 || hi - lo > view) shift = -lo;
        else if (hi > view) shift = view - hi;
    } else {
        // a span taller than the view shows its top end
        if (hi > view || hi - lo > view) shift = view - hi;
        else if (lo < 0) shift = -lo;
    }
    if (shift == 0) return;
    const Vec2 off = getContentOffset();
    setContentOffset(horizontal ? Vec2(off.x + shift, off.y) : Vec2(off.x, off.y + shift));
}

void TableView::scrollToShow(const Node* node) {
    if (!node || !cellHolding(node)) return;
    const Size s = node->getContentSize();
    // From the node's space through the world into the table's, so the box can be compared
    // directly with the view, which starts at 0.
    const Rect box = node->getNodeToWorldTransform().concat(getWorldToNodeTransform()).apply(Rect(0, 0, s.width, s.height));
    if (direction_ == Direction::Horizontal) scrollSpanIntoView(box.getMinX(), box.getMaxX());
    else scrollSpanIntoView(box.getMinY(), box.getMaxY());
}

bool TableView::scrollToNextCell(const Node* node, const Vec2& direction) {
    const TableViewCell* cell = cellHolding(node);
    if (!cell) return false;
    const bool horizontal = direction_ == Direction::Horizontal;
    const float along = horizontal ? direction.x : direction.y;
    if (along == 0) return false;
    // Indices grow rightwards, downwards in a top-down table and upwards in a bottom-up one.
    const bool growsWithAxis = horizontal || fillOrder_ == VerticalFillOrder::BottomUp;
    // A step down in a top-down table has a negative y and an axis that does not grow with the
    // index; the two agree, so the index goes up by one. A step up gives one less.
    const ssize_t next = cell->getIdx() + ((along > 0) == growsWithAxis ? 1 : -1);
    const ssize_t count = static_cast<ssize_t>(offsets_.size()) - 1;
    if (next < 0 || next >= count) return false;
    // Container position plus content offset is the cell's place in the table's own space, as
    // `scrollSpanIntoView` expects.
    const Vec2 origin = positionForCell(next) + getContentOffset();
    const float len = offsets_[static_cast<size_t>(next) + 1] - offsets_[static_cast<size_t>(next)];
    const float lo = horizontal ? origin.x : origin.y;
    scrollSpanIntoView(lo, lo + len);
    // The scroll has already laid out the cells, so the target is missing only if the data source
    // returned none for it.
    return cellAtIndex(next) != nullptr;
}

TableViewCell* TableView::cellForTouch(const Touch* touch) const {
    // Tests the slots from `offsets_`, not the sizes of the cells: a slot spans the whole view
    // across the scroll axis, so a touch beside a narrow cell still finds it. Beyond the last slot
    // the result is nullptr.
    const Vec2 p = container_->convertToNodeSpace(touch->getLocation());
    for (TableViewCell* cell : used_) {
        const ssize_t idx = cell->getIdx();
        const Vec2 origin = positionForCell(idx);
        const float len = offsets_[static_cast<size_t>(idx) + 1] - offsets_[static_cast<size_t>(idx)];
        const Rect span = direction_ == Direction::Horizontal
                              ? Rect(origin.x, 0, len, getViewSize().height)
                              : Rect(0, origin.y, getViewSize().width, len);
        if (span.containsPoint(p)) return cell;
    }
    return nullptr;
}

bool TableView::onTouchBegan(Touch* touch) {
    // One finger at a time: while a touch is active, a second one is refused.
    if (!touchEnabled_ || touchActive_ || !containsWorldPoint(touch->getLocation())) return false;
    touchActive_ = true;
    activeTouchId_ = touch->getId();
    dragging_ = false;
    // May be nullptr below a short list. The touch is claimed all the same.
    touchedCell_ = cellForTouch(touch);
    if (touchedCell_ && delegate_) delegate_->tableCellHighlight(this, touchedCell_);
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    if (!touchActive_ || touch->getId() != activeTouchId_) return;
    if (!dragging_) {
        // Measured from the start of the touch, not from the last move. Once dragging, the touch
        // stays a drag even if the finger returns.
        if (touch->getLocation().distance(touch->getStartLocation()) <= kDragThreshold) return;
        dragging_ = true;
        if (touchedCell_) {
            TableViewCell* cell = touchedCell_;
            // Cleared before the delegate is called; if that call reloads the table, `queueCell`
            // does not take the highlight back a second time.
            touchedCell_ = nullptr;
            if (delegate_) delegate_->tableCellUnhighlight(this, cell);
        }
    }
    // scroll by the finger's travel in the table's own space, along the scroll axis only
    const Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    const Vec2 off = getContentOffset();
    setContentOffset(direction_ == Direction::Horizontal ? Vec2(off.x + delta.x, off.y) : Vec2(off.x, off.y + delta.y));
}

void TableView::onTouchEnded(Touch* touch) {
    if (!touchActive_ || touch->getId() != activeTouchId_) return;
    // A tap needs no drag and a release over the cell first touched. The null check keeps a touch
    // that began and ended outside the cells from counting as a match.
    endTouch(!dragging_ && touchedCell_ && cellForTouch(touch) == touchedCell_);
}

void TableView::endTouch(bool tapped) {
    RefPtr<TableView> keep(this);  // delegates may remove the table
    // The state is cleared before the delegate runs. If the delegate removes the table, `onExit`
    // then finds no active touch and does not end it again. `cell` keeps the cell alive should the
    // first call reload the table.
    touchActive_ = false;
    dragging_ = false;
    RefPtr<TableViewCell> cell(touchedCell_);
    touchedCell_ = nullptr;
    if (!cell || !delegate_) return;
    delegate_->tableCellUnhighlight(this, cell);
    if (tapped) delegate_->tableCellTouched(this, cell);
}

// Draw -----------------------------------------------------------------------------------------

void TableView::visit(Renderer& renderer, const AffineTransform& parent, uint8_t parentOpacity) {
    if (!isVisible()) return;
    const AffineTransform toScreen = getDrawnNodeToParentTransform().concat(parent);
    const Size view = getViewSize();
    // The return for a hidden table comes before this push, so pushes and pops stay paired.
    // `Node::visit` below gets `parent`, not `toScreen`, because `toScreen` already includes this
    // node's own transform.
    renderer.pushClip(toScreen.apply(Rect(0, 0, view.width, view.height)));
    Node::visit(renderer, parent, parentOpacity);
    renderer.popClip();
}

}  // namespace eng
