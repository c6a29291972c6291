/*
 * Runs the monthly rent order: rows built from the car, a pick-up time from the calendar, a month
 * count from a picker, then a quote and a submission. A quote is requested only once both the
 * pick-up (orderModel.byCarTime) and the months (rentMonth) are set; a successful answer enables
 * the commit button and adds the return row. commitOrder checks the refusal rules and the
 * door-delivery address before commitService sends the order. Unset texts are read as empty
 * throughout.
 */
#include "booking/LongRentOrderCommitViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWAddOrder.h"
#include "Services/Singleton/GlobalModel.h"
#include "Utils/ZRCalendarLogic.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "controls/JXProgressHUD.h"
#include "platform/Services.h"
#include "platform/base/Defaults.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"

namespace mulan {

namespace {

namespace monthly = OrderCommitRules;

// Defaults key for the picker row last chosen, so the month picker reopens on it.
constexpr const char* kRentMonth = "RentMonth";

std::string monthlyText(const std::optional<std::string>& text) { return text.value_or(""); }

}  // namespace

OrderRows LongRentOrderCommitViewController::initialRowModel() {
    return monthly::monthlyRows(carDetailModel.value_or(CarDetailModel{}));
}

void LongRentOrderCommitViewController::applyOpeningTimes() {
    const std::string preset = monthlyText(preBackCarTime);
    if (preset.empty()) return;
    rowModel().setTexts(OrderRowId::PickUp, "取车时间", preset);
    orderModel.byCarTime = preset;  // no quote yet: the months are still missing
}

void LongRentOrderCommitViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                         const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    const OrderRowId id = row(path.section, path.row).id;
    const bool picked = !monthlyText(orderModel.byCarTime).empty();
    // The months row stays closed until a pick-up is set and shows why in the error row; this is
    // what lets monthChosen quote right away.
    if (id == OrderRowId::Months && !picked) return reloadErrorRowWithString("请先选择取车时间", false);
    if (id == OrderRowId::PickUp || id == OrderRowId::Months) {
        reloadErrorRowWithString("", true);
        return id == OrderRowId::PickUp ? openCalendar(id) : chooseMonth();
    }
    if (id == OrderRowId::Error || id == OrderRowId::Message) return openMessage();
    if (id == OrderRowId::FuelExplain) return openFuelExplain();
    if (isCarDoor && id == OrderRowId::DeliveryPlace) return setCarDoorAddress();
    if (id == OrderRowId::Deposit) {
        const bool priced = picked && !monthlyText(rentMonth).empty();
        // The reduction screen gets a re-quote callback only when a quote could be made, with both
        // pick-up and months set; otherwise it receives an empty function.
        openDepositReduction(priced ? bindWeak(*this, &LongRentOrderCommitViewController::getOrderInfoToReloadAllData)
                                    : std::function<void()>());
    }
}

void LongRentOrderCommitViewController::chooseDate(OrderRowId which, const std::string& dateTime) {
    reloadErrorRowWithString("", true);
    if (which != OrderRowId::PickUp) return;
    const auto date = ZRCalendarLogic::dateFromString(dateTime);
    // The text is read and written back in ZRCalendarLogic's form; an unreadable one leaves the
    // pick-up empty, which blocks the months row and the quote.
    orderModel.byCarTime = date ? ZRCalendarLogic::stringFromDate(*date) : std::string();
    reloadRow(OrderRowId::PickUp, "取车时间", dateTime);
    // Re-quotes only when months were already chosen, as when the pick-up changes after 3 months
    // were picked.
    if (!monthlyText(orderModel.byCarTime).empty() && !monthlyText(rentMonth).empty()) getOrderInfoToReloadAllData();
}

void LongRentOrderCommitViewController::chooseMonth() {
    std::vector<CommonPickerViewActionSheet::Item> items;
    for (const auto& month : monthly::monthChoices()) items.emplace_back(month);
    const ui::Rect bounds = view()->bounds();
    monthPicker = std::make_shared<CommonPickerViewActionSheet>(
        ui::Rect(0, bounds.height(), bounds.width(), CustomActionSheetBase::kSheetHeight));
    const long long stored = platform::Services::current().defaults().integer(kRentMonth);
    // A stored row outside 0..11 starts the picker on row 0.
    monthPicker->customView(items, monthly::kMonthsTitle, stored >= 0 && stored < 12 ? static_cast<long>(stored) : 0, 0);
    monthPicker->setBackgroundColor(ui::Color::whiteColor());
    monthPicker->finishPicker = bindWeak(*this, [](LongRentOrderCommitViewController& screen,
                                                   const CommonPickerViewActionSheet::Item& item, long row) {
        // Only string items are passed on to monthChosen.
        if (const auto* text = std::get_if<std::string>(&item)) screen.monthChosen(*text, row);
    });
    monthPicker->showInView(view());
}

void LongRentOrderCommitViewController::monthChosen(const std::string& text, long row) {
    auto& defaults = platform::Services::current().defaults();
    defaults.setInteger(kRentMonth, row);
    defaults.synchronize();
    std::string digits = text;
    // Everything from "个月" on is cut, so "3个月" is sent as "3".
    if (const auto unit = digits.find("个月"); unit != std::string::npos) digits.erase(unit);
    rentMonth = digits;
    reloadRow(OrderRowId::Months, monthly::kMonthsTitle, text);
    getOrderInfoToReloadAllData();
}

// ---- Quote ----

void LongRentOrderCommitViewController::sendQuote(NWAddOrder& request) {
    // Without a car model no id is sent; the door flag goes as "1" or "0".
    request.getLongRentOrderInfo(carDetailModel ? carDetailModel->id : std::nullopt, orderModel.byCarTime, rentMonth,
                                 isCarDoor ? "1" : "0");
}

void LongRentOrderCommitViewController::getOrderInfoToReloadAllData() {
    if (!carDetailModel) return;
    auto request = std::make_shared<NWAddOrder>();
    request->setCompletion(bindWeak(*this, &LongRentOrderCommitViewController::applyMonthlyQuote));
    sendLatestQuote(request);
}

void LongRentOrderCommitViewController::applyMonthlyQuote(const ApiAnswer& answer) {
    // A failed quote shows its tip in the error row and keeps commit disabled until a later quote
    // succeeds.
    if (!answer.ok()) {
        reloadErrorRowWithString(answer.failureTip(), false);
        commitButton->setEnabled(false);
        return;
    }
    commitButton->setEnabled(true);
    // A success without a readable record leaves an empty quote, so the return row shows empty.
    infoModel = answer.record<OrderInfoModel>().value_or(OrderInfoModel{});
    // The quote fixes the return: its row appears above the rent length.
    auto& model = rowModel();
    const std::string giveBack = monthlyText(infoModel->backCarTime);
    model.insertBefore(OrderRowId::RentLength, monthly::valueRow(OrderRowId::GiveBack, "还车时间", giveBack));
    model.setTexts(OrderRowId::GiveBack, "还车时间", giveBack);
    // The day count is shown as whole days: "30" gives "30天0时0分".
    model.setTexts(OrderRowId::RentLength, "租车时间", monthlyText(infoModel->days) + "天0时0分");
    if (tableView) tableView->reloadData();
    applyQuotePrices(monthly::kMonthlyInsuranceTitle, "租车减免");
}

// ---- Submission ----

void LongRentOrderCommitViewController::commitOrder() {
    if (!carDetailModel) return;
    const auto begin = ZRCalendarLogic::dateFromString(monthlyText(orderModel.byCarTime));
    // Nothing happens without a readable pick-up and a month count; the return may be missing when
    // no quote arrived.
    if (!begin || monthlyText(rentMonth).empty()) return;
    const auto end = infoModel ? ZRCalendarLogic::dateFromString(monthlyText(infoModel->backCarTime)) : std::nullopt;
    const double now = platform::Services::current().clock().now();
    // The refusal rules get the pick-up, the quoted return and the current time; any message they
    // return is shown and stops the order.
    if (auto refusal = monthly::monthlyRefusal(*begin, end, now, *carDetailModel)) {
        return progressHUD->showMessageTip(*refusal, view());
    }
    auto& analytics = platform::AnalyticsService::shared();
    // Both events fire before the door-address check, so an order stopped there is still counted.
    analytics.event("SubmitOrder_Submit");
    analytics.event("SubmitOrder_Submit_" + monthlyText(globalModel->analyticsKey));
    // The address is needed only when the car offers door delivery and the renter turned it on.
    if (carDetailModel->isCarDoor.value_or("") == "1" && isCarDoor && monthlyText(carDoorAddress).empty()) {
        return progressHUD->showMessageTip("您开启了送车上门服务,请选择指定送车地点", view());
    }
    commitService();
}

void LongRentOrderCommitViewController::commitService() {
    // With no selected city, an empty city model supplies the id.
    const auto& city = globalModel->selectedCity.value_or(CityModel{});
    const auto [latitude, longitude] = orderPosition();
    auto request = std::make_shared<NWAddOrder>();
    request->setCompletion(bindWeak(*this, &LongRentOrderCommitViewController::didSubmit));
    request->addLongRentOrderRequestWithCarId(carDetailModel->id, city.id, orderModel.byCarTime, rentMonth,
                                              leaveMessage.value_or(""), latitude, longitude, isCarDoor ? "1" : "0",
                                              monthlyText(carDoorAddress), monthlyText(carDoorLatitude),
                                              monthlyText(carDoorLongitude));
}

}  // namespace mulan
