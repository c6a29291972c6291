/*
 * Declares the car-parts table view, which serves as its own data source and delegate: one section
 * per tableArray entry, one row per section, 55-point rows and 8-point headers.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "platform/ui/TableView.h"

namespace mulan {

class AbsViewController;

// Car management's tab "基本信息": five rows, each opening the screen that edits one part of the car.
class CarBaseInfoView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "emptycell1";
    static constexpr double kRowHeight = 55;

    static std::shared_ptr<CarBaseInfoView> initWithFrame(const ui::Rect& frame);
    explicit CarBaseInfoView(const ui::Rect& frame) : ui::View(frame) {}
    std::string className() const override { return "CarBaseInfoView"; }

    // Set it through setCarDetailModel so the table reloads; assigning the field directly leaves
    // the shown rows stale.
    std::shared_ptr<CarDetailModel> carDetailModel;  // car management's record, shared
    // Weak, so the view does not keep its controller alive; taps do nothing before it is set or
    // after it is gone.
    std::weak_ptr<AbsViewController> parentVC;
    // The order must match the section numbers that tableViewDidSelectRowAtIndexPath switches on;
    // index 1 is the documents row, the only one with a detail text.
    std::vector<std::string> tableArray{"车辆信息", "证件资料", "车辆图片", "车辆配置", "车辆描述"};
    std::shared_ptr<ui::TableView> tableView;

    void setParentVC(const std::shared_ptr<AbsViewController>& parent) { parentVC = parent; }
    void setCarDetailModel(std::shared_ptr<CarDetailModel> model);

    long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(tableArray.size()); }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 8; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
};

}  // namespace mulan
