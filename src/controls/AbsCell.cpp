/*
 * Sets up the card cell: no selection highlight, a clear background, and a white bgView inset 15
 * points from each side of the screen width, as tall as the cell is when it is constructed.
 */
#include "controls/AbsCell.h"

#include "controls/ViewGeometry.h"

namespace mulan {

namespace {
using ViewGeometry::screenWidth;
}  // namespace

AbsCell::AbsCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    bgView = std::make_shared<ui::View>(ui::Rect{15, 0, screenWidth() - 30, frame().height()});
    bgView->setBackgroundColor(ui::Color::whiteColor());
    contentView()->addSubview(bgView);
}

}  // namespace mulan
