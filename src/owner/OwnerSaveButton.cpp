#include "owner/OwnerSaveButton.h"

namespace mulan {

std::shared_ptr<ui::Button> addOwnerSaveButton(ui::View& view, const std::string& title) {
    const ui::Rect bounds = view.bounds();
    auto button = std::make_shared<ui::Button>(ui::Rect(0, bounds.height() - 44, bounds.width(), 44));
    button->setBackgroundImage(ui::imageNamed("home_bottom_bg"));
    button->setTitle(title);
    button->setTitleColor(ui::Color::whiteColor());
    view.addSubview(button);
    return button;
}

}  // namespace mulan
