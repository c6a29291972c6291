#include "account/FuelButton.h"

namespace mulan {

namespace {

std::shared_ptr<ui::ImageView> fittedImage(const char* name, const ui::Rect& frame) {
    auto view = std::make_shared<ui::ImageView>(frame);
    view->setImage(ui::imageNamed(name));
    view->setContentMode(ui::ContentMode::AspectFill);
    view->setClipsToBounds(true);
    return view;
}

}  // namespace

FuelButton::FuelButton(const ui::Rect& frame) : ui::Button(frame) {
    const double width = frame.width();
    lineView = fittedImage("line_02", {width - 1, 0, 1, frame.height()});
    addSubview(lineView);
    selectedView = fittedImage("click", {width - 20, 0, 20, 20});
    selectedView->setHidden(true);
    addSubview(selectedView);
}

void FuelButton::stateChanged() {
    ui::Button::stateChanged();
    // Only selection changes the look; the highlighted state shows the normal one (no own values are set for it).
    selectedView->setHidden(!isSelected());
}

}  // namespace mulan
