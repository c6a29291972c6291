/*
 * Clears separators and the background and hides both scroll indicators on a table of the given
 * frame and style; the three lists start empty.
 */
#include "controls/AbsTableView.h"

namespace mulan {

AbsTableView::AbsTableView(const ui::Rect& frame, ui::TableViewStyle style) : ui::TableView(frame, style) {
    setSeparatorColor(ui::Color::clear());
    setBackgroundColor(ui::Color::clear());
    setBackgroundView(nullptr);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
}

}  // namespace mulan
