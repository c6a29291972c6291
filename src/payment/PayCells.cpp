/*
 * Three pay-screen table cells. Each makes its subviews once in its constructor and places them in
 * layoutSubviews from the content bounds, so frames follow any cell size. MoneyCell pairs title
 * and amount labels with an optional check box: resetFrame shows the box, hideCheckBox hides it,
 * and both mark the cell for layout so the amount label moves. payLabel and separatorLine are
 * shared helpers for the cells' labels and lines.
 */
#include "payment/PayCells.h"

#include "controls/Style.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

namespace {

constexpr double kCheckBoxSize = 22;

// The label has a zero frame until its cell's layoutSubviews places it.
std::shared_ptr<ui::Label> payLabel(double fontSize, const ui::Color& color) {
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

std::shared_ptr<ui::ImageView> separatorLine() {
    auto line = std::make_shared<ui::ImageView>();
    line->setImage(ui::imageNamed("order-seperater-line"));
    return line;
}

}  // namespace

MoneyCell::MoneyCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    titleLabel = payLabel(16, style::ink());
    contentView()->addSubview(titleLabel);
    moneyLabel = payLabel(16, style::ink());
    moneyLabel->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(moneyLabel);
    checkBox = std::make_shared<ui::Button>(ui::Rect{0, 0, kCheckBoxSize, kCheckBoxSize});
    checkBox->setImage(ui::imageNamed("checkbox_unselected"));
    checkBox->setImage(ui::imageNamed("checkbox_selected"), ui::ControlState::Selected);
    // The check box stays hidden, and takes no room, until resetFrame is called.
    checkBox->setHidden(true);
    contentView()->addSubview(checkBox);
}

void MoneyCell::resetFrame() {
    showsCheckBox_ = true;
    checkBox->setHidden(false);
    // showsCheckBox_ changes the amount label's frame, so the cell must lay out again.
    setNeedsLayout();
}

void MoneyCell::hideCheckBox() {
    showsCheckBox_ = false;
    checkBox->setHidden(true);
    setNeedsLayout();
}

void MoneyCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // Showing the box reserves 25 points on the right. At a width of 375 the amount label starts
    // at x 190 with the box and at x 215 without it.
    const double right = showsCheckBox_ ? 25 : 0;
    // Both labels start at labelsTop and reach the bottom of the cell.
    titleLabel->setFrame({10, labelsTop, 250, bounds.height() - labelsTop});
    moneyLabel->setFrame({bounds.width() - 10 - right - 150, labelsTop, 150, bounds.height() - labelsTop});
    // The box sits 5 points from the right edge and is centred vertically: in a 44-point cell its
    // y is 11.
    checkBox->setFrame({bounds.width() - 5 - kCheckBoxSize, (bounds.height() - kCheckBoxSize) / 2, kCheckBoxSize,
                        kCheckBoxSize});
}

PayCouponCell::PayCouponCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    chosenLabel = payLabel(16, style::ink());
    chosenLabel->setText("已选: ");
    contentView()->addSubview(chosenLabel);
    nameLabel = payLabel(16, style::payName());
    contentView()->addSubview(nameLabel);
    separator = separatorLine();
    contentView()->addSubview(separator);
}

void PayCouponCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // "已选: " takes 50 points from x 10, and the name starts right after it, ending 10 points short
    // of the right edge.
    chosenLabel->setFrame({10, 0, 50, bounds.height()});
    nameLabel->setFrame({60, 0, bounds.width() - 70, bounds.height()});
    // This cell's separator runs along its top, 0.5 points high.
    separator->setFrame({0, 0, bounds.width(), 0.5});
}

PayStyleCell::PayStyleCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    payIconImv = std::make_shared<ui::ImageView>();
    contentView()->addSubview(payIconImv);
    payTitleLabel = payLabel(16, style::ink());
    contentView()->addSubview(payTitleLabel);
    payDesLabel = payLabel(12, style::grey());
    contentView()->addSubview(payDesLabel);
    separator = separatorLine();
    contentView()->addSubview(separator);
    uppayQuickImageView = std::make_shared<ui::ImageView>();
    uppayQuickImageView->setImage(ui::imageNamed("pay_uppay_quickpass"));
    uppayQuickImageView->setHidden(true);
    contentView()->addSubview(uppayQuickImageView);
}

void PayStyleCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // The 40-point icon sits 15 points in and is centred vertically: in a 60-point cell its y is
    // 10.
    payIconImv->setFrame({15, (bounds.height() - 40) / 2, 40, 40});
    payTitleLabel->setFrame({70, 18, 120, 22});
    payDesLabel->setFrame({70, 42, bounds.width() - 80, 18});  // to 10 points short of the arrow
    // The quick-pass image has a fixed frame that does not depend on the cell width.
    uppayQuickImageView->setFrame({160, 19, 60, 20});
    // Unlike the coupon cell's, this separator runs along the bottom of the cell.
    separator->setFrame({0, bounds.height() - 0.5, bounds.width(), 0.5});
}

}  // namespace mulan
