/*
 * Builds the three table cells used by the card-payment screens: a bank card row, a tip-and-field
 * row, and a title-and-value row of the signing form. Each constructor creates its subviews once,
 * with frames computed from the screen width at that moment. The subviews are exposed as public
 * members for the controller to fill. Every text field gets a keyboard bar whose 完成 button ends
 * that field's editing.
 */
#include "payment/BestPayCells.h"

#include <algorithm>

#include "controls/Style.h"
#include "payment/BestPayRules.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Toolbar.h"

namespace mulan {

namespace {

// The width is read on each call, but the cells use it only while building frames. Later size
// changes do not re-lay them out.
double bestPayScreenWidth() { return ui::Application::shared().screenBounds().width(); }

std::shared_ptr<ui::Label> cardLabel(const ui::Rect& frame, const ui::Font& font) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(font);
    label->setTextColor(ui::Color::whiteColor());
    return label;
}

// A keyboard bar of the given height with 完成 at the right, which ends the field's editing.
std::shared_ptr<ui::Toolbar> doneBar(const std::shared_ptr<ui::TextField>& field, double height) {
    auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 0, bestPayScreenWidth(), height));
    using Item = ui::BarButtonItem;
    toolbar->setItems({Item::flexibleSpace(),
                       Item::withTitle("完成", Item::Style::Done, platform::bindWeak(field, [](ui::TextField& f) {
                                           f.resignFirstResponder();
                                       }))});
    return toolbar;
}

}  // namespace

CommonBankCardCell::CommonBankCardCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    const double width = bestPayScreenWidth();
    setBackgroundColor(style::brand());
    contentView()->setBackgroundColor(style::brand());
    // The card picture is right-aligned with a 15-point margin. On a 375-point screen it spans x
    // 252 to 360 across the full 100-point card.
    bgImageView = std::make_shared<ui::ImageView>(ui::Rect{width - 15 - 108, 0, 108, 100});
    contentView()->addSubview(bgImageView);
    iconImageView = std::make_shared<ui::ImageView>(ui::Rect{16, 12, 36, 36});
    contentView()->addSubview(iconImageView);
    // The labels start at 70, past the icon at 16 to 52, and stop 20 points short of the right
    // edge.
    const double labelWidth = width - 90;
    bankName = cardLabel({70, 12, labelWidth, 20}, style::boldHeadingFont());
    contentView()->addSubview(bankName);
    cardType = cardLabel({70, 32, labelWidth, 20}, style::smallFont());
    contentView()->addSubview(cardType);
    cardNum = cardLabel({70, 62, labelWidth, 30}, style::figureFont());
    contentView()->addSubview(cardNum);
    // The check mark sits at width − 52, centred on the card's height. It starts hidden, and this
    // cell never shows it; whoever selects the card must unhide it.
    selectImageView = std::make_shared<ui::ImageView>(ui::Rect{width - 15 - 37, 32, 37, 37});
    selectImageView->setImage(ui::imageNamed("bank_click"));
    selectImageView->setHidden(true);
    contentView()->addSubview(selectImageView);
}

// Labels beyond the list's length keep whatever text they had before, including text from an
// earlier reuse of the cell.
void CommonBankCardCell::updateContentViewsWithStrArray(const std::vector<std::string>& texts) {
    if (texts.size() >= 1) bankName->setText(texts[0]);
    if (texts.size() >= 2) cardType->setText(texts[1]);
    // Only the masked form of the third text reaches the label.
    if (texts.size() >= 3) cardNum->setText(bestpay::maskedNumber(texts[2]));
}

CommonEditCell::CommonEditCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    const double width = bestPayScreenWidth();
    setBackgroundColor(ui::Color::whiteColor());
    tip = std::make_shared<ui::Label>(ui::Rect{12, 10, 50, 20});
    tip->setFont(style::titleFont());
    tip->setTextColor(style::rowTitle());
    tip->setTextAlignment(ui::TextAlignment::Left);
    contentView()->addSubview(tip);
    // The field starts at 72, which is the tip's x of 12 plus its 50-point width plus a 10-point
    // gap. It ends 42 points from the right edge, leaving room for the arrow at width − 35.
    detailText = std::make_shared<ui::TextField>(ui::Rect{72, 10, width - 72 - 42, 20});
    detailText->setFont(style::titleFont());
    detailText->setTextColor(ui::Color::black());
    detailText->setInputAccessoryView(doneBar(detailText, 44));
    contentView()->addSubview(detailText);
    arrowImg = std::make_shared<ui::ImageView>(ui::Rect{width - 35, 14, 10, 15});
    arrowImg->setImage(ui::imageNamed("arrow_right_gray"));
    contentView()->addSubview(arrowImg);
}

void CommonEditCell::updateContentViewsWithTipStr(const std::string& tipText, const std::string& placeHolder,
                                                  const std::string& textStr) {
    tip->setText(tipText);
    // The tip is never narrower than 50 points. For example, a tip measuring 80 puts the field at
    // x 102 with width screen − 134.
    const double tipWidth = std::max(50.0, ui::text::width(tipText, tip->font()));
    const auto frame = tip->frame();
    tip->setFrame({frame.x(), frame.y(), tipWidth, frame.height()});
    const double fieldX = frame.x() + tipWidth + 10;
    const auto fieldFrame = detailText->frame();
    detailText->setFrame({fieldX, fieldFrame.y(), bestPayScreenWidth() - (frame.x() + tipWidth) - 42, fieldFrame.height()});
    detailText->setPlaceholder(placeHolder);
    detailText->setText(textStr);
    // Rows given only a tip show no field at all; the arrow still shows.
    detailText->setHidden(placeHolder.empty() && textStr.empty());
}

DrawCashTableViewCell::DrawCashTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    const double width = bestPayScreenWidth();
    // The cell itself is clear while its content is white, so any table background shows only
    // around the content view.
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cashTitleLabel = std::make_shared<ui::Label>(ui::Rect{15, 12, 80, 20});
    cashTitleLabel->setFont(style::titleFont());
    cashTitleLabel->setTextColor(style::rowTitle());
    cashTitleLabel->setTextAlignment(ui::TextAlignment::Left);
    contentView()->addSubview(cashTitleLabel);
    // The value field runs from 90 to 15 points short of the right edge. It overlaps the 80-point
    // title, which ends at 95.
    cashValueField = std::make_shared<ui::TextField>(ui::Rect{90, 12, width - 105, 20});
    cashValueField->setFont(style::titleFont());
    cashValueField->setTextColor(ui::Color::black());
    cashValueField->setTextAlignment(ui::TextAlignment::Right);
    cashValueField->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    // This form's bar is 35 points high, against 44 for the edit cell.
    cashValueField->setInputAccessoryView(doneBar(cashValueField, 35));
    contentView()->addSubview(cashValueField);
}

}  // namespace mulan
