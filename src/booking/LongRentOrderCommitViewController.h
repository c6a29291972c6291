#pragma once

#include <memory>
#include <optional>
#include <string>

#include "booking/OrderCommitViewController.h"

namespace mulan {

class CommonPickerViewActionSheet;

// The monthly-rent order submission. The opener sets the car, the two lists of dates not for rent (kept, not read)
// and the proposed pick-up time before pushing it.
//
// It is the daily screen's list, cells, price rows, delivery and message with its own first section: the renter
// picks the pick-up on the calendar (182 days) and one to twelve months; the server's quote fixes the return (a row
// "还车时间" appears) and the number of days, and only a successful quote enables "提交".
class LongRentOrderCommitViewController : public OrderCommitViewController {
public:
    LongRentOrderCommitViewController() { calendarDays = 182; }
    std::string className() const override { return "LongRentOrderCommitViewController"; }

    std::optional<std::string> rentMonth;  // digits, 1 to 12; nothing until chosen
    std::shared_ptr<CommonPickerViewActionSheet> monthPicker;

    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void chooseDate(OrderRowId which, const std::string& dateTime) override;
    // The month sheet, preselecting the row stored last ("RentMonth").
    void chooseMonth();
    void monthChosen(const std::string& text, long row);
    // getOrderInfoService: the quote of the pick-up and the months.
    void getOrderInfoToReloadAllData() override;
    void commitOrder() override;
    void commitService();

protected:
    OrderRows initialRowModel() override;
    void applyOpeningTimes() override;
    void sendQuote(NWAddOrder& request) override;

private:
    void applyMonthlyQuote(const ApiAnswer& answer);
};

}  // namespace mulan
