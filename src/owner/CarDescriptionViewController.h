#pragma once

#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "platform/ui/TextView.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class Button;
class Label;
}  // namespace mulan::ui

namespace mulan {

// The description renters read of a car ("车辆描述"): at most 150 units with a counter. "完成" and the return key
// save it; the screen closes once the server accepted it and stays with its text otherwise. The opener hands over
// the shared car record, which takes the text after a success ("RefreshCarInfo" is posted then).
class CarDescriptionViewController : public AbsViewController, public ui::TextViewDelegate {
public:
    CarDescriptionViewController() { setTitle("车辆描述"); }
    std::string className() const override { return "CarDescriptionViewController"; }
    void viewDidLoad() override;
    // A touch outside the editor puts the keyboard away.
    void touchesBegan(const ui::Touch& touch) override;
    void viewDidAppear(bool animated) override;

    std::shared_ptr<CarDetailModel> carDetailModel = std::make_shared<CarDetailModel>();
    // The text view ("textView"; the name is taken by the delegate operation).
    std::shared_ptr<ui::TextView> descTextView;
    std::shared_ptr<ui::Label> textCountLabel;
    std::shared_ptr<ui::Button> finishButton;

    void createTipsLabel();
    void createTextView();
    void createFinishButton();
    void finishChangeDesc();

    void textViewDidChange(ui::TextView& view) override;
    void changeText();
    bool textView(ui::TextView& view, ui::Range range, const std::string& replacement) override;
};

}  // namespace mulan
