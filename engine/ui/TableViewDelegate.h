#pragma once

namespace eng {

class TableView;
class TableViewCell;

/// Notifications of a TableView; every hook defaults to doing nothing.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    /// A tap (touch released without dragging) on a displayed cell.
    virtual void tableCellTouched(TableView* /*table*/, TableViewCell* /*cell*/) {}
    /// A touch went down on the cell and may become a tap.
    virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    /// The touch that highlighted the cell ended, was cancelled or became a drag.
    virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    /// The cell left the view and is about to be queued for reuse.
    virtual void tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {}
    /// The content offset changed.
    virtual void scrollViewDidScroll(TableView* /*table*/) {}
};

}  // namespace eng
