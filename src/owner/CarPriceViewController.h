#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "owner/ZVScrollSlider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "screen/AbsViewController.h"

namespace mulan {

class CarTypeButton;

// A car's day and holiday prices: the day price on the price ruler within the range the server allows for the
// car's model (its suggestion marked), the holiday price typed or filled by a multiplier, and the monthly income
// the day price promises. Saving sends both; the opener sets the shared car record and a completion.
class CarPriceViewController : public AbsViewController,
                               public ZVScrollSliderDelegate,
                               public ui::TextFieldDelegate {
public:
    CarPriceViewController() { setTitle("出租价格"); }
    std::string className() const override { return "CarPriceViewController"; }

    std::shared_ptr<CarDetailModel> carDetailModel = std::make_shared<CarDetailModel>();
    std::function<void()> finishCompletion;

    std::string rentPriceString;
    std::string holidayPriceString;
    int suggestedPrice = 0;
    int realMinRent = 0, realMaxRent = 0;

    std::shared_ptr<ui::Label> estimateLabel;
    std::shared_ptr<ZVScrollSlider> slider;
    std::shared_ptr<ui::View> holidayBox;
    std::shared_ptr<ui::Label> errorLabel;
    std::shared_ptr<ui::TextField> holidayField;
    std::array<std::shared_ptr<CarTypeButton>, 3> multipleButtons;
    std::shared_ptr<ui::Button> saveButton;

    void viewDidLoad() override;
    void getPrices();
    void changeMonthMoney(int value) override;
    void multipleButtonAction(int index);
    void saveButtonAction();
    void textFieldDone();
    // The holiday check: the error text and the matching multiplier.
    void setTipAndSelectButton(int holiday);

    bool textField(ui::TextField& field, ui::Range range, const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    int dailyOnScreen() const;
    int holidayOnScreen() const;

private:
    void build();
    void buildHolidayBox(double top);
    void setRentPriceString(std::string text);
    void setHolidayPriceString(std::string text);
    void updateSaveButton();
};

}  // namespace mulan
