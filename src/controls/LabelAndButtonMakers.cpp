/*
 * Three small factories that each build a configured control and hand it back. RentMoney measures
 * its texts beforehand so that it can hang a prefix label outside the amount label's left edge and
 * style the amount and suffix separately. CustomButton and JXCustom simply set up a button or a
 * label from their arguments.
 */
#include "controls/LabelAndButtonMakers.h"

#include "controls/JXSize.h"
#include "platform/ui/ImageView.h"

namespace mulan {

std::shared_ptr<ui::Label> RentMoney::initWithPreString(
    const std::optional<std::string>& preString, const ui::Font& preFont, const ui::Color& PreColor,
    const std::optional<std::string>& money, const ui::Font& moneyFont, const ui::Color& moneyColoe,
    const std::optional<std::string>& sufString, const ui::Font& sufFont, const ui::Color& sufColor) {
    // The assumed height of the line, used to place the prefix vertically before the caller sets
    // the label's frame.
    constexpr double kLineHeight = 44;
    auto label = std::make_shared<ui::Label>();
    // The amount's height on one unbounded line, measured as "" when there is no amount.
    const double moneyHeight =
        JXSize::sizeForFont(money.value_or(""), moneyFont, {JXSize::kUnbounded, JXSize::kUnbounded}).height;

    if (preString && !preString->empty()) {
        const ui::Size preSize = JXSize::sizeForFont(*preString, preFont, {JXSize::kUnbounded, JXSize::kUnbounded});
        auto prefix = std::make_shared<ui::Label>(
            ui::Rect{-preSize.width, (kLineHeight - moneyHeight) / 2, preSize.width, preSize.height});
        prefix->setText(*preString);
        prefix->setFont(preFont);
        prefix->setTextColor(PreColor);
        prefix->setTextAlignment(ui::TextAlignment::Left);
        label->addSubview(prefix);
    }

    // Without a suffix the amount is plain text, with "" for a missing amount. With a suffix it is
    // two styled runs, and a missing amount shows as "0".
    if (!sufString || sufString->empty()) {
        label->setText(money.value_or(""));
        label->setFont(moneyFont);
        label->setTextColor(moneyColoe);
    } else {
        label->setAttributedText({{money.value_or("0"), moneyFont, moneyColoe}, {*sufString, sufFont, sufColor}});
    }
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

std::shared_ptr<ui::Button> CustomButton::customButton(const ui::Rect& frame, const std::optional<std::string>& title,
                                                       const std::optional<std::string>& backgroundImage,
                                                       const void* target, ui::Control::Action selector) {
    auto button = std::make_shared<ui::Button>(frame, ui::ButtonType::Custom);
    // No background picture is set when none is named; the title is set either way.
    if (backgroundImage) button->setBackgroundImage(ui::imageNamed(*backgroundImage));
    button->setTitle(title);
    // The tap action is added only when selector holds something.
    if (selector) button->addTarget(target, {}, ui::ControlEvent::TouchUpInside, std::move(selector));
    return button;
}

std::shared_ptr<ui::Label> JXCustom::labelWithTitle(const std::string& title, const ui::Rect& rect, double fontSize,
                                                    const ui::Color& fontColor, ui::TextAlignment textAlignment) {
    auto label = std::make_shared<ui::Label>(rect);
    label->setText(title);
    // Uses the system font at the given size, not a style font.
    label->setFont(ui::Font::system(fontSize));
    label->setTextAlignment(textAlignment);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(fontColor);
    return label;
}

}  // namespace mulan
