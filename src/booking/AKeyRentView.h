#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "Services/Models/SearchModels.h"
#include "platform/ui/View.h"

namespace mulan {

class DatePickerViewActionSheet;
class SearchButton;
namespace platform {
struct SearchPlace;
}  // namespace platform
namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

// What the one-key rent form hands to its screen.
class AKeyRentDelegate {
public:
    virtual ~AKeyRentDelegate() = default;
    // "一键租车" passed the form's own check.
    virtual void aKeyRentAction(const CustomSearchModel& searchModel) = 0;
    // The place row was touched.
    virtual void byCarAddressAction(const CustomSearchModel& searchModel) = 0;
};

// The one-key rent form: pick-up and return times on quarter-hour wheels, the pick-up place, gearbox and seats,
// and "一键租车" fixed at its foot. It fills one condition record.
class AKeyRentView : public ui::View {
public:
    explicit AKeyRentView(const ui::Rect& frame);
    std::string className() const override { return "AKeyRentView"; }

    void timeBtnClick(bool pickUp);
    void changeTimeViewWithCanTouch(bool canTouch);
    void onByCarAddressClick();
    void onGearboxButtonClick(std::size_t index);
    void onCatPeopleClick(std::size_t index);
    void aKeyRentButtonAction();
    // The place the map picker returned.
    void placePicked(const platform::SearchPlace& place, const std::string& longitude, const std::string& latitude);

    CustomSearchModel searchModel;
    std::optional<double> byCarDate, backCarDate;
    std::weak_ptr<AKeyRentDelegate> rentDelegate;

    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Button> byTimeButton, backTimeButton;
    std::shared_ptr<ui::Label> byTimePlaceholder, backTimePlaceholder, byTimeLabel, backTimeLabel;
    std::shared_ptr<ui::ImageView> locaImageView;
    std::shared_ptr<ui::Label> placeLabel;
    std::shared_ptr<ui::Button> placeButton;
    std::array<std::shared_ptr<SearchButton>, 3> gearboxButtons, peopleButtons;
    std::shared_ptr<SearchButton> gearboxBtnSelected, peopleBtnSelected;
    std::shared_ptr<ui::Button> aKeyRentButton;
    std::weak_ptr<DatePickerViewActionSheet> timeSheet;  // the sheet open now

private:
    double addTimeBlock();
    double addPlaceRow(double top);
    double addChoiceRow(double top, const char* title, bool gearbox);
    void pickedUp(double date);
    void givenBack(double date);
};

}  // namespace mulan
