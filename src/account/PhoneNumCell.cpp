/*
 * Builds one row of the saved-account list: a head picture, the phone number, a delete button and
 * a half-point bottom line. layoutSubviews stretches all of them to the cell's current width.
 * setAccountModel keeps its own copy of the account and chooses where the picture comes from. The
 * delete button hands that stored copy to phoneDeleteBlock.
 */
#include "account/PhoneNumCell.h"

#include "controls/Style.h"
#include "screen/AbsViewControllerToolbox.h"

namespace mulan {

namespace {
// The button is a 40-point square, the same as the row height, so it fills the right end of the
// row.
constexpr double kDeleteSize = 40;
}  // namespace

PhoneNumCell::PhoneNumCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());

    // An 18-point square with a radius of 9 makes a circle. Its 11-point top offset centres it in
    // the 40-point row (11 + 18 + 11).
    headView = std::make_shared<ui::ImageView>(ui::Rect(13, 11, 18, 18));
    headView->setCornerRadius(9);
    headView->setBackgroundColor(ui::Color::whiteColor());
    headView->setContentMode(ui::ContentMode::AspectFill);
    headView->setClipsToBounds(true);
    headView->setImage(ui::imageNamed(kHeadPlaceholder));
    contentView()->addSubview(headView);

    // The label starts with zero width; layoutSubviews gives it its real width.
    phoneNum = std::make_shared<ui::Label>(ui::Rect(44, 0, 0, kRowHeight));
    phoneNum->setFont(style::bodyFont());
    phoneNum->setTextAlignment(ui::TextAlignment::Left);
    contentView()->addSubview(phoneNum);

    deleteBtn = std::make_shared<ui::Button>(ui::Rect(0, 0, kDeleteSize, kDeleteSize));
    deleteBtn->setImage(ui::imageNamed("img_cancel"));
    deleteBtn->addTarget(this, "phonedeleteClick", ui::ControlEvent::TouchUpInside,
                         [this](ui::Control&) { phonedeleteClick(); });
    contentView()->addSubview(deleteBtn);

    line_ = std::make_shared<ui::View>();
    line_->setBackgroundColor(style::light());
    contentView()->addSubview(line_);
}

void PhoneNumCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = bounds().width();
    // The label runs from 44 to the start of the delete button. A 300-point row gives a 216-point
    // label.
    phoneNum->setFrame({44, 0, width - 44 - kDeleteSize, kRowHeight});
    deleteBtn->setFrame({width - kDeleteSize, 0, kDeleteSize, kDeleteSize});
    // The line takes the row's last half point, at y 39.5.
    line_->setFrame({0, kRowHeight - 0.5, width, 0.5});
}

void PhoneNumCell::setAccountModel(const AccountModel& model) {
    accountModel = model;
    phoneNum->setText(model.phone.value_or(""));
    const std::string headPic = model.headPic.value_or("");
    // A missing head picture becomes an empty string, which does not match this prefix.
    if (headPic.starts_with("default_head")) {
        headView->setImage(ui::imageNamed(headPic));
    } else if (auto url = AbsViewControllerToolbox::imageURLWithPath(model.headPic)) {
        headView->setImageWithURL(*url, ui::imageNamed(kHeadPlaceholder));
    } else {
        headView->setImage(ui::imageNamed(kHeadPlaceholder));
    }
}

void PhoneNumCell::phonedeleteClick() {
    // The row passes along the account it last showed. Without a block, a tap does nothing.
    if (phoneDeleteBlock) phoneDeleteBlock(accountModel);
}

}  // namespace mulan
