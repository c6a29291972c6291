/*
 * Lays out and fills one row of the rent plan timeline. The constructor places the badge, the two
 * connector lines, the texts and the separators at positions worked out from the badge constants
 * and the screen width. loadData takes its texts from the rentplan helpers. It also chooses which
 * lines to show from the row index and the row count, so the table must pass the real row and the
 * real count.
 */
#include "owner/MyRentPlanningTableViewCell.h"

#include "controls/Style.h"
#include "owner/RentPlanRules.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

namespace {

constexpr double kBadgeLeft = 15, kBadgeTop = 11, kBadgeSize = 50;

std::shared_ptr<ui::Label> planRowLabel(const ui::Rect& frame, double size, const ui::Color& color) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(size));
    label->setTextColor(color);
    return label;
}

std::shared_ptr<ui::View> planRowLine(const ui::Rect& frame, const ui::Color& color) {
    auto line = std::make_shared<ui::View>(frame);
    line->setBackgroundColor(color);
    return line;
}

}  // namespace

MyRentPlanningTableViewCell::MyRentPlanningTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::whiteColor());
    const double w = ui::Application::shared().screenBounds().width();
    // centre is 15 + 25 = 40, so the 1-wide timeline runs from x 39.5 to 40.5, through the middle
    // of the badge.
    const double centre = kBadgeLeft + kBadgeSize / 2;
    lineAbove = planRowLine({centre - 0.5, 0, 1, kBadgeTop}, style::timeline());
    // The lower connector runs from y 61 to the row's bottom at 72, which makes it 72 − 11 − 50 =
    // 11 high.
    lineBelow = planRowLine({centre - 0.5, kBadgeTop + kBadgeSize, 1, kHeight - kBadgeTop - kBadgeSize}, style::timeline());
    contentView()->addSubview(lineAbove);
    contentView()->addSubview(lineBelow);

    dateBadge = std::make_shared<ui::ImageView>(ui::Rect{kBadgeLeft, kBadgeTop, kBadgeSize, kBadgeSize});
    dateBadge->setImage(ui::imageNamed("RentPlanningDateBG"));
    contentView()->addSubview(dateBadge);
    // The publish label fills the 50×50 badge, so its centred text sits on the badge image.
    publishLabel = planRowLabel({0, 0, kBadgeSize, kBadgeSize}, 15, ui::Color::whiteColor());
    publishLabel->setTextAlignment(ui::TextAlignment::Center);
    dateBadge->addSubview(publishLabel);

    // textLeft is 15 + 50 + 10 = 75, and both text lines run to 15 short of the right edge.
    const double textLeft = kBadgeLeft + kBadgeSize + 10;
    spanLabel = planRowLabel({textLeft, 15, w - textLeft - 15, 18}, 14, style::noteText());
    contentView()->addSubview(spanLabel);
    idleLabel = planRowLabel({textLeft, 43, w - textLeft - 15, 18}, 14, style::noteText());
    contentView()->addSubview(idleLabel);
    // The viewers count is right-aligned in a 120-wide box that ends 15 from the edge, at y 56 to
    // 68, overlapping the idle line's lower part.
    viewersLabel = planRowLabel({w - 15 - 120, 43 + 18 - 5, 120, 12}, 10, style::accent());
    viewersLabel->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(viewersLabel);

    topSeparator = planRowLine({0, 0, w, 0.5}, style::hairline());
    bottomSeparator = planRowLine({textLeft + 10, kHeight - 0.5, w - textLeft - 10, 0.5}, style::hairline());
    contentView()->addSubview(topSeparator);
    contentView()->addSubview(bottomSeparator);
}

void MyRentPlanningTableViewCell::loadData(const RentPlanningModel& plan, long withAtRow, long andDataCount) {
    // On a one-row list both flags are true: both connectors are hidden, the top line shows, and
    // the bottom line spans the full width.
    const bool first = withAtRow == 0, last = withAtRow == andDataCount - 1;
    publishLabel->setText(plan.publishTime.value_or(""));
    spanLabel->setText(rentplan::spanLine(plan));
    idleLabel->setText(rentplan::idleLine(plan));
    const std::string viewers = rentplan::viewersLine(plan);
    viewersLabel->setText(viewers);
    // An empty viewers text hides the label.
    viewersLabel->setHidden(viewers.empty());
    lineAbove->setHidden(first);
    lineBelow->setHidden(last);
    topSeparator->setHidden(!first);
    const double w = ui::Application::shared().screenBounds().width();
    // The last row's bottom line starts at 0 and spans the whole width. Other rows start at 85 (15
    // + 50 + 20), the same as the constructor's textLeft + 10. The frame is set on every load
    // because cells are reused for other rows.
    const double left = last ? 0 : kBadgeLeft + kBadgeSize + 20;
    bottomSeparator->setFrame({left, kHeight - 0.5, w - left, 0.5});
}

}  // namespace mulan
