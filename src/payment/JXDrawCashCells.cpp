/*
 * Builds the table cells used by the withdrawal screens: an account cell with the bank icon, name
 * and masked number, a row with an icon and title for adding an account, and a single-title row.
 * Each constructor lays out its subviews once from the screen width at construction time, and the
 * config methods only fill in data, so a reused cell keeps its layout. All labels come from one
 * local helper that sets font and colour.
 */
#include "payment/JXDrawCashCells.h"

#include "Utils/RemoteImage.h"
#include "controls/Style.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

namespace {

// Builds an unattached label with a system font of the given size and colour; callers add it to
// the content view.
std::shared_ptr<ui::Label> drawCashLabel(const ui::Rect& frame, double fontSize, const ui::Color& colour) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(colour);
    return label;
}

}  // namespace

JXDrawCashCardCell::JXDrawCashCardCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    // Label widths are the screen width minus 78 from x 63, leaving a 15-point right margin: on a
    // 375-wide screen the labels run 297 points, ending at 360.
    const double width = ui::Application::shared().screenBounds().width();
    iconImageView = std::make_shared<ui::ImageView>(ui::Rect{15, 12, 36, 36});
    contentView()->addSubview(iconImageView);
    bankNameLabel = drawCashLabel({63, 10, width - 78, 20}, 16, style::ink());
    contentView()->addSubview(bankNameLabel);
    bankNumLabel = drawCashLabel({63, 32, width - 78, 18}, 13, style::grey());
    contentView()->addSubview(bankNumLabel);
}

void JXDrawCashCardCell::configWithModel(const PresentHistoryAccountModel& account) {
    // "bank_default" is the placeholder image name shown while the icon loads or when there is
    // none.
    remoteImage::setImageWithURL(account.iconPath, *iconImageView, "bank_default");
    // A missing bank name sets empty text, so a reused cell never keeps the previous account's
    // name.
    bankNameLabel->setText(account.bankName.value_or(""));
    bankNumLabel->setText(withdrawrules::accountNumberText(account));
}

JXDrawCashCell::JXDrawCashCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    const double width = ui::Application::shared().screenBounds().width();
    // The cell is fixed at 44 high; the 1-point line at y 43 sits on its bottom edge, inset 15
    // from the left.
    setFrame({0, 0, width, 44});
    cardIconImageView = std::make_shared<ui::ImageView>(ui::Rect{15, 11, 22, 22});
    contentView()->addSubview(cardIconImageView);
    titleLabel = drawCashLabel({47, 0, width - 62, 44}, 15, style::ink());
    contentView()->addSubview(titleLabel);
    auto line = std::make_shared<ui::View>(ui::Rect{15, 43, width - 15, 1});
    line->setBackgroundColor(style::sheetLine());
    contentView()->addSubview(line);
}

void JXDrawCashCell::configWithRow(const withdrawrules::AddRow& row) {
    cardIconImageView->setImage(ui::imageNamed(row.cardIcon));
    titleLabel->setText(row.title);
}

DrawHeadTableViewCell::DrawHeadTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    const double width = ui::Application::shared().screenBounds().width();
    titleLabel = drawCashLabel({15, 0, width - 30, 44}, 15, style::ink());
    contentView()->addSubview(titleLabel);
}

}  // namespace mulan
