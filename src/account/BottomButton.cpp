/*
 * Builds the two shared button styles of the account screens. One is added along a view's bottom
 * edge with background pictures; the other is returned unattached for the caller to place.
 */
#include "account/BottomButton.h"

#include "controls/Style.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

std::shared_ptr<ui::Button> addBottomButton(ui::View& view, const std::string& title, const std::string& background,
                                            const std::string& pressedBackground, unsigned pressedState) {
    const ui::Rect bounds = view.bounds();
    // For a view 375 wide and 600 high, the frame is x 10, y 546, width 355, height 44.
    auto button = std::make_shared<ui::Button>(ui::Rect{10, bounds.height() - 54, bounds.width() - 20, 44});
    button->setTitle(title);
    button->setTitleColor(style::white());
    button->titleLabel()->setFont(style::titleFont());
    button->setBackgroundImage(ui::imageNamed(background));
    // Only the state given in pressedState gets the second picture.
    button->setBackgroundImage(ui::imageNamed(pressedBackground), pressedState);
    view.addSubview(button);
    return button;
}

std::shared_ptr<ui::Button> makeFormButton(const ui::Rect& frame, const std::string& title) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->titleLabel()->setFont(style::standardFont());
    button->setTitleColor(style::white());
    button->setBackgroundColor(style::brand());
    button->setCornerRadius(5);
    return button;
}

}  // namespace mulan
