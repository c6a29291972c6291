#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mulan {

// The holiday-price explanation: a dimmed full-screen cover with a white box (title "节日价格", a line on what
// counts as a holiday and the list given by setAlertString) and, below the box, a round close button that removes
// the popup.
class CustomAlertView : public ui::View {
public:
    static std::shared_ptr<CustomAlertView> create();
    std::string className() const override { return "CustomAlertView"; }

    std::shared_ptr<ui::View> boxView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> introLabel;
    std::shared_ptr<ui::Label> listLabel;
    std::shared_ptr<ui::Button> closeButton;

    void setAlertString(const std::string& text);

private:
    CustomAlertView();
    void layoutBox();
};

}  // namespace mulan
