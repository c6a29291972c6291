/*
 * Lays out two table rows of the personal centre. The head-picture row pins a 75-point picture
 * with a thin rule-coloured border to the right edge and clips it to a circle. The nickname row
 * adds a right-aligned text field whose length cap is attached once, at construction. Both rows
 * set the caption's frame and look again on every layout pass, after the base class has laid out.
 */
#include "account/PersonHeadImageCell.h"

#include "account/PersonCenterRules.h"
#include "controls/LimitLength.h"
#include "controls/Style.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace mulan {

namespace {

// Shared by both rows and called after the base layout, so the caption keeps this font and colour
// each time the row is laid out.
void placeCaption(ui::Label& caption) {
    caption.setFont(style::bodyFont());
    caption.setTextColor(style::ink());
}

}  // namespace

void PersonHeadImageCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = bounds().width();
    auto& picture = *imageView();
    // A 10-point margin at the right and top. For a 320-point row the picture sits at x 235.
    picture.setFrame({width - 10 - 75, 10, 75, 75});
    // A radius of 37 on a 75-point square, clipped, draws the picture as a circle.
    picture.setCornerRadius(37);
    picture.setClipsToBounds(true);
    picture.setBorderWidth(1);
    picture.setBorderColor(style::rule());
    picture.setContentMode(ui::ContentMode::AspectFill);
    textLabel()->setFrame({10, 0, 95, bounds().height()});
    placeCaption(*textLabel());
}

PersonNickNameCell::PersonNickNameCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    nickTextFiled = std::make_shared<ui::TextField>();
    nickTextFiled->setTextAlignment(ui::TextAlignment::Right);
    nickTextFiled->setFont(style::bodyFont());
    nickTextFiled->setTextColor(style::ink());
    nickTextFiled->setReturnKeyType(ui::ReturnKeyType::Done);
    // The nickname limit is set as the field's tag before the length action is attached to the
    // field.
    nickTextFiled->setTag(static_cast<int>(personcenter::kNicknameLimit));
    LimitLength::addLimitLengthAction(*nickTextFiled);
    contentView()->addSubview(nickTextFiled);
}

void PersonNickNameCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    textLabel()->setFrame({10, 0, 95, bounds().height()});
    placeCaption(*textLabel());
    // The field starts 15 points past the caption's end at 105 and stops 10 points short of the
    // right edge. A 320-point row gives it a width of 190.
    nickTextFiled->setFrame({120, 0, bounds().width() - 130, bounds().height()});
}

}  // namespace mulan
