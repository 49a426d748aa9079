#pragma once

#include <QWidget>
#include <vector>

namespace reelnest::gui {

// The widgets below `root` that Tab stops at (shown ones taking focus by Tab), in reading
// order for a right-to-left page: the blocks in lines from top to bottom, each line from right
// to left, and inside a block its widgets the same way. A widget belongs to the nearest of its
// ancestors in `blocks`, else it is a block of its own. Places are measured as laid out now.
std::vector<QWidget*> reading_order(QWidget& root, const std::vector<QWidget*>& blocks);

// Sets the Tab order of `root`'s stops to their reading order.
void set_reading_tab_order(QWidget& root, const std::vector<QWidget*>& blocks);

}  // namespace reelnest::gui
