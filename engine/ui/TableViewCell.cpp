/*
 * Creates autoreleased cells that have no index until a table places them.
 */
#include "engine/ui/TableViewCell.h"

namespace eng {

TableViewCell* TableViewCell::create() { return createAutoreleased<TableViewCell>(); }

}  // namespace eng
