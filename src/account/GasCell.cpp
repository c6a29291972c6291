/*
 * Builds one car's row of the fuel-grade list: a strip with the car's name and plate over six
 * FuelButtons in two rows of three. Each button's tag carries its grade (tag − 99), which both
 * showChoice and the owner's block rely on. A tap keeps at most one grade marked in the row, then
 * hands the button to btnClick_.
 */
#include "account/GasCell.h"

#include "Services/Models/Mapping.h"
#include "controls/Style.h"
#include "platform/ui/Application.h"

namespace mulan {

const std::array<const char*, 6>& GasCell::gradeTitles() {
    static const std::array<const char*, 6> titles{"90号汽油", "92-93号汽油", "95-97号汽油", "98号汽油", "柴油", "插电"};
    return titles;
}

GasCell::GasCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    const double width = ui::Application::shared().screenBounds().width() - 30;
    stripView = std::make_shared<ui::View>(ui::Rect(0, 0, width, 30));
    stripView->setBackgroundColor(style::frameLine());
    contentView()->addSubview(stripView);

    carNameLabel = std::make_shared<ui::Label>(ui::Rect(10, 0, width / 2 - 10, 30));
    carNameLabel->setFont(style::headingFont());
    carNameLabel->setTextColor(style::ink());
    stripView->addSubview(carNameLabel);

    plateLabel = std::make_shared<ui::Label>(ui::Rect(width / 2, 0, width / 2 - 10, 30));
    plateLabel->setFont(style::bodyFont());
    plateLabel->setTextColor(style::grey());
    plateLabel->setTextAlignment(ui::TextAlignment::Right);
    stripView->addSubview(plateLabel);

    // With a 375-wide screen the row is 345 wide and each button 115 wide. The first row starts at
    // y 34, 4 below the strip, and the second at 79, 1 below the first.
    const double buttonWidth = width / 3;
    for (int i = 0; i < 6; ++i) {
        const double y = i < 3 ? 34 : 34 + 45;
        auto button = std::make_shared<FuelButton>(ui::Rect((i % 3) * buttonWidth, y, buttonWidth, 44));
        button->setBackgroundColor(ui::Color::whiteColor());
        button->setTitle(gradeTitles()[static_cast<std::size_t>(i)]);
        button->titleLabel()->setFont(style::captionFont());
        button->setTitleColor(style::grey());
        button->setTag(kFirstTag + i);
        // No separator after the third column (i = 2 and 5).
        button->lineView->setHidden(i % 3 == 2);
        FuelButton* raw = button.get();
        button->addTarget(this, "btnClick:", ui::ControlEvent::TouchUpInside,
                          [this, raw](ui::Control&) { gradeTapped(*raw); });
        contentView()->addSubview(button);
        gradeButtons[static_cast<std::size_t>(i)] = button;
    }
}

// A non-object car, a missing key or a value mapping::text cannot read all show empty text.
void GasCell::configueContentWith(const nlohmann::json& car) {
    auto text = [&](const char* key) {
        return car.is_object() && car.contains(key) ? mapping::text(car.at(key)).value_or("") : std::string();
    };
    carNameLabel->setText(text("carName"));
    plateLabel->setText(text("plateNum"));
}

// Code 2 marks tag 101, "92-93号汽油"; no code clears every mark, which a reused cell needs.
void GasCell::showChoice(std::optional<int> code) {
    for (const auto& button : gradeButtons) button->setSelected(code && button->tag() - (kFirstTag - 1) == *code);
}

void GasCell::gradeTapped(FuelButton& button) {
    // The old state is read before all marks are cleared, so tapping the marked grade leaves none
    // marked, as GasView::chooseGrade removes the choice.
    const bool select = !button.isSelected();
    for (const auto& other : gradeButtons) other->setSelected(false);
    button.setSelected(select);
    if (btnClick_) btnClick_(button);
}

}  // namespace mulan
