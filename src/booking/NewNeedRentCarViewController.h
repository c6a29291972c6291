#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Services/Models/BookingModels.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "screen/AbsViewController.h"
#include "search/CarBrandViewController.h"

namespace mulan {

class AbsNavigationController;
class ApiAnswer;
class PlaceholderTextView;
class SearchButton;
namespace ui {
class Button;
class Label;
class View;
}  // namespace ui

// "发布需求": the renter's car-need form — pick-up and return times (Beijing time, from 00:00 of the day after
// tomorrow to 186 days ahead, flexible by ±2 hours or not), the pick-up area on the map, gearbox, seats, up to three
// preferred models and the purpose. A successful publication hands the answer's data to saveSuccessBlock and closes,
// or puts the renter's need list (pushed on `navigation`) in the form's place.
class NewNeedRentCarViewController : public AbsViewController,
                                     public CarBrandViewControllerDelegate,
                                     public ui::TextViewDelegate,
                                     public ui::ScrollViewDelegate {
public:
    NewNeedRentCarViewController() { setTitle("发布需求"); }
    std::string className() const override { return "NewNeedRentCarViewController"; }

    // Set by the opener.
    std::function<void(const nlohmann::json& data)> saveSuccessBlock;
    std::shared_ptr<AbsNavigationController> navigation;

    // The form.
    NeedRentCarModel needRentCarModel;
    std::optional<double> byCarDate, backCarDate;
    std::string byCarAddress;
    std::string curentCityName;
    std::vector<std::string> selectedBrandArr, selectedBrandID, selectedBrandParentID;
    bool isShowKB = false;

    // Views.
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Label> tipLabel;
    std::shared_ptr<ui::View> timeBox;
    std::shared_ptr<ui::Label> byCarPlaceholder, backCarPlaceholder, byCarTimeLabel, backCarTimeLabel;
    std::shared_ptr<ui::Button> byCarTimeButton, backCarTimeButton;
    std::shared_ptr<ui::Button> cutOrAddTwoHourBtn;
    std::shared_ptr<ui::Button> addressButton;
    std::shared_ptr<ui::Label> addressLabel;
    std::vector<std::shared_ptr<SearchButton>> gearboxButtons, seatButtons;
    std::shared_ptr<ui::View> brandRow;
    std::shared_ptr<ui::Label> brandTitle;
    std::vector<std::shared_ptr<ui::Button>> brandButtons;
    std::shared_ptr<ui::Label> contentTitle;
    std::shared_ptr<PlaceholderTextView> contentTextView;
    std::shared_ptr<ui::Label> countLabel;
    std::shared_ptr<ui::Button> saveButton;

    void viewDidLoad() override;
    // The form follows the keyboard while it is on screen.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void keyboardWillShow(double height, double duration);
    void keyboardWillHide(double duration);
    // A drag while the keyboard is up ends editing.
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

    // Tag 100 the pick-up picker, 101 the return picker.
    void timeBtnClick(int tag);
    void cutOrAddTwoHourBtnClicked();
    void onByCarAddressClick();
    void onGearboxButtonClick(int tag);
    void onCatPeopleClick(int tag);
    void onBrandCarTypeClick();
    void selectedCarBrandDone(const std::vector<std::string>& names, const std::vector<std::string>& ids,
                              const std::vector<std::string>& parentIds) override;
    void nolimitSelected() override;
    void loadSelectBrand();
    void saveNeedRentCarAction();

    bool textView(ui::TextView& view, ui::Range range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& view) override;

private:
    void buildTimeBox(double y);
    std::shared_ptr<ui::View> optionRow(double y, const std::string& title, const std::vector<std::string>& options,
                                        int firstTag, std::vector<std::shared_ptr<SearchButton>>& buttons,
                                        void (NewNeedRentCarViewController::*action)(int));
    void setTimeButtonsEnabled(bool enabled);
    void timePicked(int tag, const std::string& text, double date, double minimum);
    void placePicked(const std::string& name, const std::string& longitude, const std::string& latitude);
    void reverseGeocode();
    void layoutBelowBrands();
    void didPublish(const ApiAnswer& answer);
    void afterPublish(const nlohmann::json& data);
};

}  // namespace mulan
