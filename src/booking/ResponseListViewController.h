#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Services/Models/BookingModels.h"
#include "Services/Models/SearchModels.h"
#include "booking/AkeyRentTimeView.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
namespace ui {
class Button;
class Label;
}  // namespace ui

// The renter's screen of one open one-key rent. Opened by the form with the conditions (waiting mode) it searches
// for three minutes, asking the server about once a minute for cars whose owners answered; opened by the home
// screen with the answers of an earlier request (list mode) it only lists them. Each answer is a card with the time
// left to rent it; "立即租用" turns it into an order. Leaving the screen (back, edge swipe, "重新找车", a failed
// search) ends every timer and search round it runs.
class ResponseListViewController : public AbsViewController,
                                   public AkeyRentTimeDelegate,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    static constexpr double kFirstPollDelay = 3;
    static constexpr double kPollInterval = 60;

    ResponseListViewController() { setTitle("一键租车"); }
    ~ResponseListViewController() override;
    std::string className() const override { return "ResponseListViewController"; }

    void setSearchModel(const CustomSearchModel& conditions) { searchModel = conditions; }
    void setCarArray(const AKeyRentSearchCarListModel& answers) { carArray = answers; }

    void viewDidLoad() override;
    // Back and the edge swipe: to the root screen, without telling the server.
    void onLeftButtonPress() override;
    // "取消": asks, then ends the request on the server.
    void onRightButtonPress() override { rightAction(); }
    void rightAction();
    void againButtonAction() override;

    void delayMethod();
    void tableStartTimer();
    void nowRentAction(long index);

    long numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 15; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    std::optional<CustomSearchModel> searchModel;
    AKeyRentSearchCarListModel carArray;
    std::shared_ptr<AkeyRentTimeView> timeView;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::View> bottomView;
    std::shared_ptr<ui::Label> bottomLabel;
    platform::Timer pollTimer;
    platform::Timer tableTimer;
    bool hasLeft = false;  // the screen was left: nothing it started may act any more
    bool hasRented = false;  // an answer became an order: the request is over and no round follows

private:
    std::size_t carCount() const { return carArray.listCar ? carArray.listCar->size() : 0; }
    void showList();
    void didPoll(const ApiAnswer& answer);
    void didRent(const std::optional<std::string>& transitId, const ApiAnswer& answer);
    void tickCards();
    // Ends the search rounds, the countdown and the ticker, then leaves by `go`.
    void leave(bool toRoot);
};

}  // namespace mulan
