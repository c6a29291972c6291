#include "controls/SearchButton.h"

#include "controls/Style.h"

namespace mulan {

SearchButton::SearchButton(const ui::Rect& frame) : ui::Button(frame) {
    setBackgroundImage(ui::imageNamed("transmission"));
    setBackgroundImage(ui::imageNamed("transmission_click"), ui::ControlState::Selected);
    setTitleColor(style::ink());
    setTitleColor(style::brand(), ui::ControlState::Selected);
    titleLabel()->setFont(style::bodyFont());
}

void SearchButton::stateChanged() {
    // A finger held on the button changes nothing: the highlighted state has no look of its own.
    if (isHighlighted()) return setHighlighted(false);
    if (selectedView) selectedView->setHidden(!isSelected());
    ui::Button::stateChanged();
}

CarTypeButton::CarTypeButton(const ui::Rect& frame) : ui::Button(frame) {
    setBackgroundImage(ui::imageNamed("vehicle_type"));
    setBackgroundImage(ui::imageNamed("vehicle_type_click"), ui::ControlState::Selected);
    setTitleColor(style::ink());
    setTitleColor(style::brand(), ui::ControlState::Selected);
    titleLabel()->setFont(style::bodyFont());

    customTitleLabel = std::make_shared<ui::Label>(ui::Rect{0, frame.height() - 20, frame.width(), 15});
    customTitleLabel->setTextAlignment(ui::TextAlignment::Center);
    customTitleLabel->setFont(style::tinyFont());
    customTitleLabel->setTextColor(style::ink());
    customTitleLabel->setUserInteractionEnabled(false);
    addSubview(customTitleLabel);

    selectedView = std::make_shared<ui::ImageView>(ui::Rect{frame.width() - 20, 0, 20, 20});
    selectedView->setImage(ui::imageNamed("transmission_click_02"));
    selectedView->setContentMode(ui::ContentMode::AspectFill);
    selectedView->setClipsToBounds(true);
    selectedView->setHidden(true);
    selectedView->setUserInteractionEnabled(false);
    addSubview(selectedView);
}

void CarTypeButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    // The caption keeps to the tile's foot, with or without a picture above it.
    customTitleLabel->setFrame({0, bounds().size.height - 20, bounds().size.width, 15});
}

void CarTypeButton::setTitle(const std::string& text) {
    title = text;
    customTitleLabel->setText(text);
}

void CarTypeButton::stateChanged() {
    if (isHighlighted()) return setHighlighted(false);
    if (selectedView) selectedView->setHidden(!isSelected());
    // The caption takes the title colour of the tile's state: grey and brand blue unless the user set others.
    if (customTitleLabel) {
        const unsigned shown = isSelected() ? ui::ControlState::Selected : ui::ControlState::Normal;
        customTitleLabel->setTextColor(titleColorForState(shown));
    }
    ui::Button::stateChanged();
}

}  // namespace mulan
