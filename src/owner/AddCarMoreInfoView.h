#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "owner/AddCarMoreInfoRules.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace mulan {

class AbsViewController;
class AddCarTableViewCell;
class BlockButton;

class AddCarMoreInfoDelegate {
public:
    virtual ~AddCarMoreInfoDelegate() = default;
    // The car was submitted for review: show the review step.
    virtual void commitReviewAction() = 0;
};

// The wizard's second step: seven rows (owner relation, fuel grade, price, hand-over place, documents, photos and
// the in-car device's delivery address), each showing what the car record holds and opening its editor, the
// agreement band and "提交审核", which checks the seven in order and submits the car for review.
class AddCarMoreInfoView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 55;
    static constexpr double kHeaderHeight = 8;
    static constexpr double kButtonHeight = 44;

    // initWithFrame: — the rows, the table, the agreement band and the bottom button.
    static std::shared_ptr<AddCarMoreInfoView> initWithFrame(const ui::Rect& frame);
    explicit AddCarMoreInfoView(const ui::Rect& frame) : ui::View(frame) {}
    std::string className() const override { return "AddCarMoreInfoView"; }

    CarDetailModel* carDetailModel = nullptr;  // the wizard's record, which the rows read and the editors write
    std::weak_ptr<AddCarMoreInfoDelegate> delegate;
    std::weak_ptr<AbsViewController> parentVC;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> commitButton;
    std::shared_ptr<ui::View> agreementBand;

    void setCarDetailModel(CarDetailModel& model) { carDetailModel = &model; }
    void setDelegate(const std::shared_ptr<AddCarMoreInfoDelegate>& wizard) { delegate = wizard; }
    void setParentVC(const std::shared_ptr<AbsViewController>& parent) { parentVC = parent; }

    // The row operations, in row order.
    void theCarOwner();
    void theFuelOil();
    void theRentPrice();
    void thePlaceOfTrading();
    void theCarAuthImages();
    void theCarImages();
    void theActiveJXBot();
    // Sends the owner relation of the picked row (0 本人, 1 非本人).
    void replaceCarOwnerCell(long row, const std::string& result);
    void commitAction();
    // Marks a row that failed a check: its tip in red, until the table is drawn again.
    void reviewCell(int row);
    // The detail label of a row's cell, when the row is shown.
    std::shared_ptr<ui::Label> detailLabelOfRow(int row) const;

    long numberOfSectionsInTableView(ui::TableView&) override { return morecarinfo::kRowCount; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return kHeaderHeight; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    void build();
    void addAgreementBand();
    void push(const std::shared_ptr<ui::ViewController>& screen);
    void showPicker(const std::string& title, const std::vector<std::string>& rows, const char* defaultsKey,
                    std::function<void(long row, const std::string& text)> finished, bool withOwnerNote);
    std::shared_ptr<ui::View> parentView() const;
};

}  // namespace mulan
