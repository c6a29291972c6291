#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Services/Models/BookingModels.h"
#include "Services/Models/CarModels.h"
#include "Services/Models/OrderModels.h"
#include "Services/Network/RequestSlot.h"
#include "booking/OrderCommitRules.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class Button;
}  // namespace mulan::ui

namespace mulan {

class ApiAnswer;
class NWAddOrder;

// The daily-rent order submission. The opener sets the car, the entry type (0 a new order), the two lists of
// dates not for rent and the proposed pick-up time before pushing it; an extension of an order (entry type 1)
// gets the order, its car and its current return time instead.
//
// The renter picks both times on the rent-date calendar; each valid pair is priced by the server and only a
// successful quote enables "提交". Delivery to the door (cars that offer it) adds an address and a fee; a message
// goes to the owner. Submitting checks the span, sends the order and puts the renter's order list in this
// screen's place.
class OrderCommitViewController : public AbsViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    OrderCommitViewController() { setTitle("提交订单"); }
    std::string className() const override { return "OrderCommitViewController"; }

    std::optional<CarDetailModel> carDetailModel;
    int orderCommitEnterType = 0;
    std::vector<double> allDayNotRentDates;
    std::vector<double> partTimeNotRentDates;
    std::optional<std::string> preBackCarTime;  // "yyyy-MM-dd HH:mm": the new order's pick-up time
    mapping::Text txCarId;                      // an extension's car
    mapping::Text orderId;                      // the order an extension extends

    // State.
    OrderListModel orderModel;
    std::optional<double> beginDate, endDate;
    OrderCommitRules::RentTime lastRentTime;
    std::optional<std::string> leaveMessage;
    std::optional<OrderInfoModel> infoModel;
    bool isCarDoor = false;
    mapping::Text carDoorMoney;
    std::optional<OrderCarDoorLimitAreaModel> limitArea;
    mapping::Text carDoorAddress, carDoorLatitude, carDoorLongitude;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> commitButton;

    void viewDidLoad() override;
    // An extension: fetches the order's car, then fills the fixed pick-up (initOrderEnter).
    void getDetailInfo();
    void initOrderEnter();
    // The row model, built at first use from the car of that moment.
    OrderRows& rowModel();
    const std::vector<std::vector<OrderRow>>& cellDataArray() { return rowModel().sections(); }
    const OrderRow& row(long section, long item) { return rowModel().at({section, item}); }

    // A time chosen for the pick-up or the return row.
    virtual void chooseDate(OrderRowId which, const std::string& dateTime);
    void updateRentTimeWithTimeInterval(double seconds);
    // Sets the texts of the row, when the list has it, and redraws the list.
    void reloadRow(OrderRowId id, const std::string& title, const std::string& content);
    void reloadErrorRowWithString(const std::string& text, bool hidden);
    virtual void commitOrder();
    virtual void getOrderInfoToReloadAllData();
    virtual void reloadTotalMoneyAtCarDoorClick();
    void getCarDoorMoenyAndLimitArea();
    void setCarDoorAddress();
    void carDoorSwitched(bool on);

    long numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

protected:
    // What the monthly screen builds differently: its rows, and what it takes from the opener at load.
    virtual OrderRows initialRowModel();
    virtual void applyOpeningTimes();
    // Sends the quote of the screen's inputs with the delivery switch as it is now.
    virtual void sendQuote(NWAddOrder& request);
    // Sends a quote whose answer drops those of every quote and total asked for before it.
    void sendLatestQuote(const std::shared_ptr<NWAddOrder>& request);
    // Drops the answers of the quotes and totals under way.
    void dropQuotes();
    // The renter's position for an order: the last located one, else the selected city's (latitude, longitude).
    std::pair<std::string, std::string> orderPosition() const;
    int calendarDays = 60;  // how far ahead the calendar offers days
    void openCalendar(OrderRowId which);
    void openMessage();
    void openFuelExplain();
    void openDepositReduction(std::function<void()> requote);
    // The price rows of a successful quote, the same on both screens but for the insurance row's texts.
    void applyQuotePrices(const std::string& insuranceTitle, const std::string& activityInsurance);
    void applyQuote(const ApiAnswer& answer, double seconds);
    void applyTotal(const ApiAnswer& answer);
    void didSubmit(const ApiAnswer& answer);
    void applyStoredSearchTimes();
    // Reads beginDate and endDate again from the two time texts.
    void readSpan();
    std::shared_ptr<ui::TableViewCell> titleCell(ui::TableView& table, const OrderRow& row);
    std::shared_ptr<ui::TableViewCell> agreementCell(ui::TableView& table);
    std::shared_ptr<ui::TableViewCell> switchCell(ui::TableView& table, const OrderRow& row);
    std::shared_ptr<ui::TableViewCell> rowCell(ui::TableView& table, const OrderRow& row);

    std::optional<OrderRows> rows_;
    // A quote's or a total's answer is applied only when no later one of its kind (or, for a total, no later
    // quote) was sent.
    RequestSlot quotes_;
    RequestSlot totals_;
};

}  // namespace mulan
