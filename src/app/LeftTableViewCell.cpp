#include "app/LeftTableViewCell.h"

#include "platform/ui/TextMetrics.h"
#include "app/QvBlurSidebar.h"

namespace mulan {

LeftTableViewCell::LeftTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    const auto& content = contentView();

    iconImage = std::make_shared<ui::ImageView>(ui::Rect{15, 15, 15, 15});
    content->addSubview(iconImage);

    label = std::make_shared<ui::Label>(ui::Rect{40, 15, 100, 15});
    label->setTextColor(ui::Color::white(0.2));
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::system(14));
    content->addSubview(label);

    tipLabel = std::make_shared<ui::Label>(ui::Rect{0, 15, QvBlurSidebar::panelWidth() - 15, 15});
    tipLabel->setTextColor(ui::Color::white(0.6));
    tipLabel->setBackgroundColor(ui::Color::clear());
    tipLabel->setTextAlignment(ui::TextAlignment::Right);
    tipLabel->setFont(ui::Font::system(14));
    content->addSubview(tipLabel);

    redPointImageView = std::make_shared<ui::ImageView>();
    redPointImageView->setImage(ui::imageNamed("point"));
    redPointImageView->setHidden(true);
    content->addSubview(redPointImageView);
}

void LeftTableViewCell::showPointFrame() {
    // The title's width on one line of the 16-point system font. (The toolbox's calculateTextWidth with the height
    // of 13 points keeps no line at all in the toolkit's metrics, where a 16-point line is 19.2 high.)
    const double width = ui::text::width(label->text(), ui::Font::system(16));
    const ui::Rect title = label->frame();
    redPointImageView->setFrame({title.x() + width + 5, title.y(), 8, 8});
}

}  // namespace mulan
