#pragma once

#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "owner/RentPauseControl.h"
#include "platform/ui/TableView.h"

namespace mulan {

class AbsViewController;

// Car management's tab "租期设置": the pause switch and, while the car is rentable, its not-rentable days and its
// pick-up and return hours. The management screen gives it itself as `parentVC`, then the shared car record, which
// builds the table; the screens of the rows are pushed on the parent's stack.
class RentDateView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 55;

    static std::shared_ptr<RentDateView> initWithFrame(const ui::Rect& frame) {
        return std::make_shared<RentDateView>(frame);
    }
    explicit RentDateView(const ui::Rect& frame) : ui::View(frame) {}
    std::string className() const override { return "RentDateView"; }

    std::weak_ptr<AbsViewController> parentVC;
    std::shared_ptr<CarDetailModel> carDetailModel;
    std::shared_ptr<RentPauseControl> pauseControl;
    std::shared_ptr<ui::TableView> tableView;

    // Takes the record and builds the table.
    void setCarDetailModel(std::shared_ptr<CarDetailModel> model);
    bool isRentOn() const { return pauseControl && pauseControl->isRentOn(); }

    long numberOfSectionsInTableView(ui::TableView&) override { return pauseControl ? pauseControl->sectionCount() : 0; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long section) override { return section == 0 ? 8 : 10; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long) override;
    double tableViewHeightForFooterInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
};

}  // namespace mulan
