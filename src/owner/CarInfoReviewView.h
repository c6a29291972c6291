#pragma once

#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

class AbsViewController;

// The wizard's review step: the car in review (with the in-car device row and its note) or returned by the review
// with the reviewer's reason; in both the customer-service hotline, which calls after a confirmation.
class CarInfoReviewView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kHeaderHeight = 180;
    static constexpr double kRowHeight = 55;

    static std::shared_ptr<CarInfoReviewView> initWithFrame(const ui::Rect& frame, bool isFormerTrial);
    CarInfoReviewView(const ui::Rect& frame, bool isFormerTrial);
    std::string className() const override { return "CarInfoReviewView"; }

    bool isFormerTrial = false;
    CarDetailModel* carDetailModel = nullptr;  // the wizard's record, which outlives this view
    std::weak_ptr<AbsViewController> parentVC;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Label> headerLabel;
    std::shared_ptr<ui::Label> hotlineLabel;

    void setCarDetailModel(CarDetailModel& model);
    void theActivateJXBot();
    void phoneTouchUpInside();

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    void build();
};

}  // namespace mulan
