#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace mulan {

// An option button of the fuel-grade choice: a separator line at its right edge and a check mark in its top right
// corner that shows exactly while the button is selected. It has no highlighted look.
class FuelButton : public ui::Button {
public:
    explicit FuelButton(const ui::Rect& frame);
    std::string className() const override { return "FuelButton"; }

    std::shared_ptr<ui::ImageView> selectedView;
    std::shared_ptr<ui::ImageView> lineView;

protected:
    void stateChanged() override;
};

}  // namespace mulan
