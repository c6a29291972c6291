#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Services/Models/CarModels.h"
#include "owner/RentPlanningViewController.h"
#include "platform/ui/TableView.h"

namespace mulan {

class CarManageDetailViewController;

// Car management's tab "出租设置": the car's rent settings, one row each with its value from the shared car record,
// opening the screen that edits it. The editors change the record and report back through completions bound to
// this view, which redraws; a rent plan opens only after the server allows one for the car.
class RentSettingView : public ui::View,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate,
                        public RentPlanningViewControllerDelegate {
public:
    static constexpr double kHeight = 510;
    static constexpr double kRowHeight = 55;

    // initWithFrame:withCarDetailModel:
    static std::shared_ptr<RentSettingView> initWithFrame(const ui::Rect& frame,
                                                          std::shared_ptr<CarDetailModel> withCarDetailModel);
    explicit RentSettingView(const ui::Rect& frame) : ui::View(frame) {}
    std::string className() const override { return "RentSettingView"; }

    std::shared_ptr<CarDetailModel> carDetailModel;
    std::weak_ptr<CarManageDetailViewController> parentVC;
    std::function<void(const nlohmann::json& data)> changeCarStateComplete;
    std::vector<std::string> tableArray;
    std::shared_ptr<ui::TableView> tableView;

    void setParentVC(const std::shared_ptr<CarManageDetailViewController>& parent) { parentVC = parent; }
    void rentPlanningVCChangeCarDetail(const nlohmann::json& data) override;
    // Opens the screen of a row.
    void openRow(const std::string& title);

    long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(tableArray.size()); }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 8; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void push(const std::shared_ptr<ui::ViewController>& screen);
    void redraw();
    void checkRentPlan();
};

}  // namespace mulan
