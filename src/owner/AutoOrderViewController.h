#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Services/Models/CarModels.h"
#include "controls/JXRangeSlider.h"
#include "owner/CarManageRules.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class CarManageNoRentCell;
class CommonPickerViewActionSheet;

// Automatic acceptance of a car's orders: the switch and the conditions an order must meet (the days it may fall
// on, the shortest and longest rent, the gap after the last order), loaded from the server, saved in one request;
// leaving with unsaved changes asks first. The opener sets the shared car record and a block told "1" or "0".
class AutoOrderViewController : public AbsViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::AlertViewDelegate,
                                public JXRangeSliderDelegate {
public:
    static constexpr int kTableTag = 201;
    AutoOrderViewController() { setTitle("自动响应接单"); }
    std::string className() const override { return "AutoOrderViewController"; }

    std::shared_ptr<CarDetailModel> carDetailModel = std::make_shared<CarDetailModel>();
    std::function<void(const std::string& isAutoReceived)> autoOrderblock;

    // isAutoOrder, currentOrderLimitTime, currentShortestRentalTime, currentLongestRentalTime,
    // currentOrderIntervalTime.
    autoaccept::Settings settings;
    std::array<std::string, 4> detailArray;
    std::optional<CarDetailModel> loadedSettings;

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<CarManageNoRentCell> switchCell;
    std::shared_ptr<JXRangeSlider> rangeSliderView;
    std::shared_ptr<CommonPickerViewActionSheet> pickerSheet;
    std::shared_ptr<ui::Button> saveButton;

    void viewDidLoad() override;
    void getAutoConnectConfigData();
    void onFinishAction();
    void onLeftButtonPress() override;
    void changeAutoOrderSwitch(bool on);
    bool isInfoHadChange() const;

    void rangeSlider(JXRangeSlider& slider, float didChangeSelectedMinimumValue, float andMaximumValue) override;
    void alertView(ui::AlertView& alert, long buttonIndex) override;

    long numberOfSectionsInTableView(ui::TableView&) override { return settings.on ? 4 : 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long section) override { return section == 0 ? 20 : 10; }
    double tableViewHeightForFooterInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void setDefaults();
    void renewRangeText();
    void configureSlider();
    void showPicker(bool days);
    void pop();
};

}  // namespace mulan
