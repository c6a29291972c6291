#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/BookingModels.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class AKeyProgressView;
class ApiAnswer;
class JXRefreshHeader;
namespace ui {
class ImageView;
class Label;
class RefreshFooter;
}  // namespace ui

// A row of the owner's list: the car, the requested times and length, the renter and the request's state.
class OwnerResponseListCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "CellIdentifier";

    OwnerResponseListCell();
    std::string className() const override { return "OwnerResponseListCell"; }

    void setCarListModel(const AKeyRentSearchCarModel& request);
    // The state picture of a request state; another state shows none.
    void getStateMethod(const std::optional<std::string>& state);

    std::shared_ptr<ui::ImageView> cardView;
    std::shared_ptr<ui::Label> carNameLabel, plateNumLabel, byCarTimeLabel, backCarTimeLabel, useLongTimeLabel,
        renterNameLabel, renterDescLabel;
    std::shared_ptr<ui::ImageView> stateImageView;
};

// The owner's list of renters' one-key rent requests, ten a page, each with its state; a row opens the request.
// Without any request the order-taking explanation takes the list's place. Opened with nothing set; it reloads
// from the first page on "RefreshAkeyOwnerList".
class OwnerResponseListViewController : public AbsViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
public:
    OwnerResponseListViewController() { setTitle(""); }
    std::string className() const override { return "OwnerResponseListViewController"; }

    void viewDidLoad() override;
    // The bar's "akey_mark" button: the order-taking explanation.
    void onRightButtonPress() override;

    void loadPage();
    void headerRereshing();
    void footerRereshing();

    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(dataArray.size()); }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 219; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    std::vector<AKeyRentSearchCarModel> dataArray;
    unsigned currentPage = 1;
    bool haveMoreData = false;
    std::shared_ptr<AKeyProgressView> progressView;
    std::shared_ptr<ui::TableView> aKeyTableView;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
    std::shared_ptr<ui::RefreshFooter> refreshFooter;

private:
    void didLoadPage(unsigned page, const ApiAnswer& answer);
};

}  // namespace mulan
