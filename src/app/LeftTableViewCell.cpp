/*
 * Builds one side-menu row. The constructor lays out a fixed icon, a title, a grey tip label and a
 * hidden red dot on the content view, with no texts set. After the menu sets the title,
 * showPointFrame places the dot after it.
 */
#include "app/LeftTableViewCell.h"

#include "app/QvBlurSidebar.h"
#include "controls/Style.h"
#include "screen/AbsViewController.h"

namespace mulan {

LeftTableViewCell::LeftTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    const auto& content = contentView();

    iconImage = std::make_shared<ui::ImageView>(ui::Rect{15, 15, 15, 15});
    content->addSubview(iconImage);

    label = std::make_shared<ui::Label>(ui::Rect{40, 15, 100, 15});
    label->setTextColor(style::ink());
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(style::detailFont());
    content->addSubview(label);

    // Starts at x 0 and spans the panel width minus 15, right-aligned, so the tip ends 15 points
    // before the panel's edge whatever the title's length.
    tipLabel = std::make_shared<ui::Label>(ui::Rect{0, 15, QvBlurSidebar::panelWidth() - 15, 15});
    tipLabel->setTextColor(style::grey());
    tipLabel->setBackgroundColor(ui::Color::clear());
    tipLabel->setTextAlignment(ui::TextAlignment::Right);
    tipLabel->setFont(style::detailFont());
    content->addSubview(tipLabel);

    redPointImageView = std::make_shared<ui::ImageView>();
    redPointImageView->setImage(ui::imageNamed("point"));
    // Stays hidden until the menu marks the row as carrying a prompt.
    redPointImageView->setHidden(true);
    content->addSubview(redPointImageView);
}

void LeftTableViewCell::showPointFrame() {
    // The title's width in the 16-point system font, measured within a 13-point height (one line).
    const double width = AbsViewController::calculateTextWidth(label->text(), 16, 13);
    const ui::Rect title = label->frame();
    // The dot follows the measured text, not the label's fixed 100-point frame. A title 48 points
    // wide at x 40 puts the dot at x 93.
    redPointImageView->setFrame({title.x() + width + 5, title.y(), 8, 8});
}

}  // namespace mulan
