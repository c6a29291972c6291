#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Services/Models/CarModels.h"
#include "Services/Models/SearchModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
namespace ui {
class Button;
class Label;
class ScrollView;
class View;
}  // namespace ui

// How the rent-plan editor reports a published plan to its opener.
class RentPlanningViewControllerDelegate {
public:
    virtual ~RentPlanningViewControllerDelegate() = default;
    // The answer's "data" after a publish the owner confirmed, in the car's settings.
    virtual void rentPlanningVCChangeCarDetail(const nlohmann::json& data) = 0;
    // After a publish from the plans list (or the page command), just before the editor closes.
    virtual void saveRentPlanningSuccess() {}
};

// "计划出租": the owner picks the first and the last idle day of a car (Beijing days) and publishes them as a rent
// plan. formType 1 comes from the plans list (with `carId`, `selectedCar` and itself as delegate) or from a web
// page's command (no car: the car row lets the owner choose one of his cars); formType 2 from the car's settings
// (with `carDetailModel` and a delegate, or from the rent settings menu without a car, which publishes nothing). A
// warning of the server is published again once the owner confirms it.
class RentPlanningViewController : public AbsViewController {
public:
    static constexpr int kPickUpTag = 100, kReturnTag = 101;

    RentPlanningViewController() { setTitle("计划出租"); }
    std::string className() const override { return "RentPlanningViewController"; }

    // Set by the opener.
    int formType = 0;
    std::string carId;
    std::string selectedCar;
    std::shared_ptr<CarDetailModel> carDetailModel;
    std::weak_ptr<RentPlanningViewControllerDelegate> delegate;
    std::weak_ptr<AbsViewController> rentSettingVC;

    // The chosen days ("yyyy-MM-dd" in its startTime and endTime) and the sheets' values, to the minute.
    RentPlanningModel rentPlanningModel;
    std::optional<double> byCarDate, backCarDate;

    // Views.
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Button> carButton;
    std::shared_ptr<ui::Label> carLabel;
    std::shared_ptr<ui::Label> byCarPlaceholder, backCarPlaceholder, byCarTimeLabel, backCarTimeLabel;
    std::shared_ptr<ui::Button> byCarTimeButton, backCarTimeButton;
    std::shared_ptr<ui::Button> saveButton;

    void viewDidLoad() override;
    void onRightButtonPress() override { myRentPlanningAction(); }

    void timeBtnClick(int tag);
    void saveRentPlanningAction();
    void myRentPlanningAction();
    // Form 1 without a car: the owner's cars, one taken at once, several in the car picker.
    void chooseCarAction();

private:
    bool opensWithoutCar_ = false;
    std::string planCarId() const;
    void setTimeButtonsEnabled(bool enabled);
    void dayPicked(int tag, const std::string& text, double date, double minimum);
    void send(const std::string& actionType);
    void published(const std::string& actionType, const ApiAnswer& answer);
    void carsLoaded(const ApiAnswer& answer);
    void takeCar(const CarModel& car);
    void closingStep();
};

}  // namespace mulan
