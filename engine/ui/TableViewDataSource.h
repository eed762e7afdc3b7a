#pragma once
#include <sys/types.h>

#include "engine/base/Geometry.h"

namespace eng {

class TableView;
class TableViewCell;

/// What a TableView asks of the screen that fills it. Called on the main thread while the table
/// lays itself out (reloadData, scrolling); the answers must stay stable between reloads.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    /// Number of cells; 0 shows an empty table.
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
    /// Size of cell `idx` in design units; defaults to cellSizeForTable.
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    /// Size shared by all cells, for sources whose cells are all alike.
    virtual Size cellSizeForTable(TableView* /*table*/) { return Size(); }
    /// The cell to show at `idx`; asked only for an index that is not displayed. Typically
    /// `table->dequeueCell()` or a new cell. The table retains it while it is displayed or queued.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
};

}  // namespace eng
