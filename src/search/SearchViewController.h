#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "Services/Models/CarModels.h"
#include "Services/Models/SearchModels.h"
#include "screen/AbsViewController.h"
#include "search/CustomSlider.h"
#include "search/SearchFormRules.h"

namespace mulan {

class CarTypeButton;
class RentTimePair;
class SearchButton;
namespace platform {
struct SearchPlace;
}  // namespace platform
using platform::SearchPlace;
namespace ui {
class Button;
class Label;
class ScrollView;
}  // namespace ui

// The precise search form: pick-up and return times, pick-up place, price range, gearbox, seats, brand and model,
// and behind "更多选择" car types and equipment. It fills one condition record and hands that same record to the
// result list. The screen takes no input and sends no request of its own.
class SearchViewController : public AbsViewController, public CustomSliderDelegate {
public:
    SearchViewController();
    std::string className() const override { return "SearchViewController"; }

    void viewDidLoad() override;
    // "重置选项": every condition and control back to its first state, without the pick-up sheet.
    void onRightButtonPress() override;

    void onSearchButtonClick();
    void onByCarAddressClick();
    void onGearboxButtonClick(std::size_t index);
    void onCatPeopleClick(std::size_t index);
    void onBrandCarTypeClick();
    void clickMoreChoiceButton();
    void moreChoiceHiddenWithIsHidden(bool hidden);
    void onCarTypeButtonClick(std::size_t index);
    void clickConfigureButton(std::size_t index);

    void selectMinValue(const std::string& title) override;
    void selectMaxValue(const std::string& title) override;

    // The scroll height collapsed and expanded.
    double collapsedHeight() const;
    double expandedHeight() const;

    std::shared_ptr<CustomSearchModel> searchModel;
    std::string byCarAddress;
    bool isResetChoose = false;

    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Button> searchButton;
    std::shared_ptr<RentTimePair> timePair;
    std::shared_ptr<ui::Label> placeLabel;
    std::shared_ptr<ui::Button> placeButton;
    std::shared_ptr<CustomSlider> slider;
    std::array<std::shared_ptr<SearchButton>, 3> gearboxButtons, peopleButtons;
    std::shared_ptr<SearchButton> gearboxBtnSelected, peopleBtnSelected, brandButton;
    std::shared_ptr<ui::Button> moreChoiceButton;
    std::shared_ptr<ui::View> moreChoiceArrow;
    std::array<std::shared_ptr<CarTypeButton>, SearchFormRules::kCarTypes.size()> carTypeTiles;
    std::array<std::shared_ptr<CarTypeButton>, SearchFormRules::kEquipment.size()> configureTiles;

private:
    void initView();
    void addScrollView();
    void addSearchButton();
    void addTakeCarAndBackCarTimeView();
    void addLocationView();
    void addRentCarMoney();
    void getGearboxView();
    void addPeopleNumberView();
    void addBrandAndCarTypeView();
    void addMoreChoiceView();
    void addCarTypeView();
    void addConfigureView();

    void placePicked(const SearchPlace& place, const std::string& longitude, const std::string& latitude);
    void brandChosen(const std::optional<CarBrandModel>& brand);
    void modelChosen(const std::optional<CarTypeModel>& model);
    void fitBrandButton();

    double toggleBottom_ = 0;
    double configureBottom_ = 0;
};

}  // namespace mulan
