#pragma once
#include <sys/types.h>

#include "engine/scene/Node.h"

namespace eng {

/// One row (or column) of a TableView. The table places it in its container and sets its index;
/// a cell that scrolls out of view goes to the table's reuse queue (see TableView::dequeueCell).
class TableViewCell : public Node {
public:
    static constexpr ssize_t kInvalidIndex = -1;

    static TableViewCell* create();
    /// Index in the table while displayed; kInvalidIndex while queued for reuse.
    ssize_t getIdx() const { return idx_; }
    void setIdx(ssize_t idx) { idx_ = idx; }
    /// Called when the cell is queued for reuse; clears the index.
    virtual void reset() { idx_ = kInvalidIndex; }

private:
    ssize_t idx_ = kInvalidIndex;
};

}  // namespace eng
