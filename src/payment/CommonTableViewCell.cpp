/*
 * Builds a generic white list row with an icon, a left title, a right detail and an arrow. The
 * labels start with default texts until the controller replaces them. setImageValue is the only
 * later layout change: it fills the icon and shifts the title.
 */
#include "payment/CommonTableViewCell.h"

#include "controls/Style.h"
#include "platform/ui/Application.h"

namespace mulan {

namespace {

constexpr double kCommonRowHeight = 50;

std::shared_ptr<ui::Label> commonRowLabel(const ui::Rect& frame, const std::string& text, ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(style::bodyFont());
    label->setTextColor(style::ink());
    label->setTextAlignment(alignment);
    label->setText(text);
    return label;
}

}  // namespace

CommonTableViewCell::CommonTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    const double width = ui::Application::shared().screenBounds().width();
    setBackgroundColor(ui::Color::whiteColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    iconView = std::make_shared<ui::ImageView>(ui::Rect{10, 15, 20, 20});
    contentView()->addSubview(iconView);
    // The title starts at x 10, on top of the 20-point icon slot, until setImageValue moves it.
    titleLabel = commonRowLabel({10, 0, width / 2, kCommonRowHeight}, "全天不可租", ui::TextAlignment::Left);
    contentView()->addSubview(titleLabel);
    // The detail spans width/2 − 50 to width − 25. On a 375-point screen that is 137.5 to 350,
    // overlapping the title's right 50 points and stopping just before the arrow at 355.
    detailLabel = commonRowLabel({width / 2 - 50, 0, width / 2 + 50 - 25, kCommonRowHeight}, "部分时间可租",
                                 ui::TextAlignment::Right);
    contentView()->addSubview(detailLabel);
    auto arrow = std::make_shared<ui::ImageView>(ui::Rect{width - 20, 18, 8, 15});
    arrow->setImage(ui::imageNamed("cardetail_right"));
    contentView()->addSubview(arrow);
}

// Only the title's x changes, to 35, just past the icon's right edge at 30. Repeated calls keep it
// there, and nothing moves it back.
void CommonTableViewCell::setImageValue(const std::string& imageName) {
    iconView->setImage(ui::imageNamed(imageName));
    auto frame = titleLabel->frame();
    titleLabel->setFrame({35, frame.y(), frame.width(), frame.height()});
}

}  // namespace mulan
