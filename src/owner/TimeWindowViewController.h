#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "controls/Style.h"
#include "owner/TimeWindowRules.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class CarManageNoRentCell;
class NWCarManage;
class TimePickerViewActionSheet;

// The editor of a car's daily time window: a switch in section 0 and, while it is on, the start and end rows in
// section 1, each opening a time sheet. The choice is written and sent when the screen disappears; the shared car
// record takes it only when the server accepted it, and a refusal or no answer shows a tip over the opener. The
// voice reminder of new orders and the pick-up and return hours are this editor with their own `Kind`.
class TimeWindowViewController : public AbsViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    using Send = std::function<void(NWCarManage& request, const std::string& carId, const timewindow::Save& save)>;
    struct Kind {
        std::string title;
        double tableTop = style::kBarHeight;
        // The switch row: a title-and-switch row toggled by its switch and by a tap on the row, or (no switch) a
        // plain row with a 20-point mark that a tap on section 0 toggles.
        bool switchRow = false;
        std::string switchTitle;
        std::array<std::string, 2> marks;  // the mark on, off
        std::string sectionHeader;         // over section 1
        std::string note;                  // under section 0
        double headerHeight = 0, footerHeight = 0;
        std::array<std::string, 2> rowTitles;
        // The request layer already tells every failure as a tip (the editor adds none).
        bool layerTipsRefusals = false;
        mapping::Text CarDetailModel::*flag = nullptr;
        mapping::Text CarDetailModel::*start = nullptr;
        mapping::Text CarDetailModel::*end = nullptr;
        Send send;
    };

    explicit TimeWindowViewController(Kind kind);
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The shared car record of the opener.
    std::shared_ptr<CarDetailModel> carDetailModel = std::make_shared<CarDetailModel>();
    timewindow::Window window;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<CarManageNoRentCell> switchCell;
    std::shared_ptr<TimePickerViewActionSheet> pickerSheet;

    const Kind& kind() const { return kind_; }
    // Toggles the switch state and shows or hides the time rows.
    void toggle();
    // timeCellClick: the time sheet for the start (row 0) or the end (row 1).
    void timeCellClick(long row);

    long numberOfSectionsInTableView(ui::TableView&) override { return window.on ? 2 : 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override { return section == 0 ? 1 : 2; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, long section) override;
    double tableViewHeightForFooterInSection(ui::TableView&, long) override { return kind_.footerHeight; }
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

protected:
    // Told the saved flag ("1" or "0") after the server accepted a save.
    virtual std::function<void(const std::string& flag)> savedBlock() const { return {}; }

private:
    void save();

    Kind kind_;
    std::weak_ptr<ui::ViewController> opener_;
};

}  // namespace mulan
