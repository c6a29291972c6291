#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"
#include "controls/CustomActionSheetBase.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

// What a car's in-car device reported for one month ("data"."obdIndexInfo").
struct JXBotModel : mapping::Record<JXBotModel> {
    mapping::Text tripCostFee;
    mapping::Text tripMileage;
    mapping::Text tripOilWear;
    mapping::Text avgOilWear;
    MULAN_FIELDS(JXBotModel);
};

// The year-and-month sheet of the statistics: years from 2014 to now in the first column, the months given in the
// second.
class JXBotPickerViewActionSheet : public CustomActionSheetBase,
                                   public ui::PickerViewDataSource,
                                   public ui::PickerViewDelegate {
public:
    explicit JXBotPickerViewActionSheet(const ui::Rect& frame) : CustomActionSheetBase(frame) {}
    std::string className() const override { return "JXBotPickerViewActionSheet"; }

    std::vector<std::string> data;  // the months
    std::vector<int> yearArray;
    std::shared_ptr<ui::PickerView> pickerView;
    std::function<void(const std::string& month, int year)> finishPicker;
    std::function<void()> cancelPicker;
    int dataArrayStyle = 0;

    // customView:pickerTitle:defaultRow:defaultCompent: — the months, the title and the month row to preselect;
    // the current year is preselected too.
    void customView(std::vector<std::string> months, const std::string& pickerTitle, long defaultRow,
                    long defaultCompent);
    void done(ui::BarButtonItem* sender) override;
    void cancel(ui::BarButtonItem* sender) override;

    long numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
    long numberOfRowsInComponent(ui::PickerView&, long component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView&, long row, long component) override;
};

// The monthly statistics of a car's in-car device: total cost in the dial, distance, fuel and average
// consumption; the month is chosen from the title. The opener sets the car.
class JXBotViewController : public AbsViewController {
public:
    JXBotViewController() { setTitle("JXBot"); }
    std::string className() const override { return "JXBotViewController"; }

    mapping::Text carId;

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<JXBotPickerViewActionSheet> obdPickerActionSheet;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::ImageView> bgImageView;
    std::shared_ptr<ui::Label> totalCost;
    // The year and month now titled; only their answer is applied.
    int shownYear = 0;
    int shownMonth = 0;

    void viewDidLoad() override;
    void changeTime();
    void getOBDDataWithYear(int year, int Month);
    // Asks the month now titled again (a device was just bound).
    void refreshShownMonth() { getOBDDataWithYear(shownYear, shownMonth); }

private:
    void createNavigationTitle();
    void creatHeadView();
    void creatCarDataLabel();
    void show(const JXBotModel& figures);
    // The figures of a month whose answer failed: "--", never a month of zeros.
    void showFiguresNotKnown();
};

// A plain menu of the device's functions; nothing opens it and its rows open nothing.
class JXBotCarDetectionViewController : public AbsViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
public:
    JXBotCarDetectionViewController() { setTitle("JXBot设备"); }
    std::string className() const override { return "JXBotCarDetectionViewController"; }

    static const std::vector<std::string>& rowTitles();
    std::shared_ptr<ui::TableView> tableView;

    void viewDidLoad() override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
};

}  // namespace mulan
