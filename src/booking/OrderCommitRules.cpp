/*
 * Keeps the order screens' rules apart from the screens: edits of the row list by id, the
 * submission checks, the rent-length and amount texts, and the row lists each kind of order starts
 * from. initialRows builds the daily list. extensionRows and monthlyRows start from it and remove,
 * insert or retitle rows by id, so the screens find rows by OrderRowId rather than by position.
 * The checks return the first refusal text in a fixed order, and unavailableRefusal is shared by
 * the daily and monthly paths.
 */
#include "booking/OrderCommitRules.h"

#include <cmath>
#include <cstdio>

#include "Utils/Extensions.h"
#include "Utils/Money.h"
#include "Utils/ZRCalendarLogic.h"

namespace mulan {

void OrderRows::setTexts(OrderRowId id, std::string title, std::string content) {
    // row gives null for an id the list lacks, and then nothing changes.
    if (auto* found = row(id)) {
        found->title = std::move(title);
        found->content = std::move(content);
    }
}

void OrderRows::setContent(OrderRowId id, std::string content) {
    if (auto* found = row(id)) found->content = std::move(content);
}

// Replaces the whole row: 44 high, an empty title, the text as content and the red dot on.
void OrderRows::showError(std::string text) {
    if (auto* error = row(OrderRowId::Error)) {
        *error = {OrderRowKind::Error, OrderRowId::Error, 44, "", std::move(text), true};
    }
}

void OrderRows::hideError() {
    // Back to the row initialRows starts with: 30 high, no texts, no dot.
    if (auto* error = row(OrderRowId::Error)) *error = {OrderRowKind::Error, OrderRowId::Error, 30};
}

}  // namespace mulan

namespace mulan::OrderCommitRules {

namespace {

// The minute of a span's end: its first sixteen characters ("yyyy-MM-dd HH:mm", seconds ignored).
std::optional<double> spanMinute(const mapping::Text& text) {
    // A text shorter than 16 characters, such as a bare date, gives nothing, and the caller skips
    // that span.
    if (!text || text->size() < 16) return std::nullopt;
    return ZRCalendarLogic::dateFromString(std::string_view(*text).substr(0, 16));
}

// Drops the seconds: 125 s becomes 120.
double minuteOf(double date) { return std::floor(date / 60) * 60; }

}  // namespace

RentTime lastRentTimeWithTimeInterval(double seconds) {
    // Truncates to whole seconds, and days are not capped. 90061 s is 1 day with 3661 s left, so 1
    // hour and 1 minute.
    const auto s = static_cast<std::int64_t>(seconds);
    RentTime time;
    time.day = static_cast<std::int32_t>(s / 86400);
    time.hour = static_cast<std::int32_t>(s % 86400 / 3600);
    time.minute = static_cast<std::int32_t>(s % 86400 / 60 % 60);
    return time;
}

std::string rentTimeText(double seconds) {
    // The negated test also sends zero, negative and NaN spans to the zero text.
    if (!(seconds > 0)) return "0天0时0分";
    const RentTime time = lastRentTimeWithTimeInterval(seconds);
    return std::to_string(time.day) + "天" + std::to_string(time.hour) + "时" + std::to_string(time.minute) + "分";
}

std::optional<std::string> submissionRefusal(double begin, double end, double now, const CarDetailModel& car,
                                             bool fromOwnReturn) {
    // A pick-up equal to now passes; a span of exactly 20 days passes too, and one second more is
    // refused.
    if (begin < now) return "取车时间必须晚于当前时间";
    if (end <= begin) return "还车时间必须大于取车时间";
    if (end - begin > kLongestRent) return "用车时间不能超过20天";
    return unavailableRefusal(begin, end, car, fromOwnReturn);
}

std::optional<std::string> monthlyRefusal(double begin, std::optional<double> end, double now,
                                          const CarDetailModel& car) {
    if (begin < now) return "取车时间必须晚于当前时间";
    // Until the quote fixes a return after the pick-up, only the pick-up is checked.
    if (!end || *end <= begin) return std::nullopt;
    return unavailableRefusal(begin, *end, car, false);
}

std::optional<std::string> unavailableRefusal(double begin, double end, const CarDetailModel& car,
                                              bool fromOwnReturn) {
    // Days compare as dates, so that "2016-5-3" is 3 May as "2016-05-03" is.
    const auto firstDay = ZRCalendarLogic::stringToNsDateWithString(ZRCalendarLogic::dateToStringWithDate(begin));
    const auto lastDay = ZRCalendarLogic::stringToNsDateWithString(ZRCalendarLogic::dateToStringWithDate(end));
    for (const auto& entry : car.notRentDate.value_or(mapping::List{})) {
        // Entries that are not strings are skipped. If the span's own first or last day does not
        // read, every entry is skipped, so no day refuses.
        if (!entry.is_string() || !firstDay || !lastDay) continue;
        const auto day = ZRCalendarLogic::stringToNsDateWithString(entry.get<std::string>());
        if (!day) continue;  // a day that does not read is skipped
        // Both ends count: an unavailable day equal to the pick-up or return day refuses.
        if (*firstDay <= *day && *day <= *lastDay) return kNotRentable;
    }
    // An extension starts on the minute its own order still holds: from the next one on, the car must be free.
    const double from = minuteOf(begin) + (fromOwnReturn ? 60 : 0), to = minuteOf(end);
    for (const auto& entry : car.notRentTimeMapping.value_or(mapping::List{})) {
        const auto span = OnRentTimeModel::fromJson(entry);
        if (!span) continue;
        const auto b = spanMinute(span->byCarTime), e = spanMinute(span->backCarTime);
        if (!b || !e) continue;
        // Three ways to meet: the start inside the span, the end inside it, or the span wholly
        // inside the chosen range. Touching minutes count.
        if ((from >= *b && from <= *e) || (to >= *b && to <= *e) || (from <= *b && to >= *e)) return kNotRentable;
    }
    return std::nullopt;
}

std::string yuan(const mapping::Text& amount) { return money::amountText(money::amount(amount), "元"); }

bool isPositive(const mapping::Text& amount) { return money::fen(amount.value_or("")) > 0; }

std::string depositTitle(const OrderInfoModel& quote, const mapping::Text& depositReducedWay) {
    if (isPositive(quote.discountDeposit)) {
        // 租车押金 and seven spaces make 11 UTF-16 units. The screen colours the title from unit 11
        // on, so the bracket gets the accent.
        return "租车押金       (成功减免" + money::wholeYuanText(money::fen(*quote.discountDeposit)) + "元)";
    }
    const std::string way = depositReducedWay.value_or("");
    // Way 1 or 2 without a positive reduction shows 0 reduced; any other way keeps the prompt to
    // reduce.
    if (way == "1" || way == "2") return "租车押金       (已减免0元)";
    return kDepositUnquoted;
}

std::string carLine(const CarDetailModel& car) {
    return car.carName.value_or("") + " " + Extensions::platenumStringWithHideCenter(car.plateNum.value_or(""));
}

// Title lines are 30 high and value rows 44.
OrderRow titleRow(OrderRowId id, std::string title) {
    return {OrderRowKind::Title, id, 30, std::move(title), "", false};
}

OrderRow valueRow(OrderRowId id, std::string title, std::string content) {
    return {OrderRowKind::Value, id, 44, std::move(title), std::move(content), false};
}

OrderRows initialRows(const CarDetailModel& car) {
    using enum OrderRowId;
    // The error row starts 30 high with no texts, the same as hideError leaves it.
    std::vector<std::vector<OrderRow>> sections{
        {titleRow(Car, carLine(car)),
         titleRow(TimesHeader, "设置取车和还车时间"),
         valueRow(PickUp, "取车时间", "请选择取车时间"),
         valueRow(GiveBack, "还车时间", "请选择还车时间"),
         valueRow(RentLength, "租车时间", "0天0时0分")},
        {{OrderRowKind::Error, Error, 30}, valueRow(Message, kMessageTitle, kMessagePrompt)},
        {titleRow(PriceHeader, ""), valueRow(Rent, kRentTitle, "0元"), valueRow(FuelExplain, "油费说明", "")},
        {titleRow(InsuranceHeader, "关于保险"), valueRow(Insurer, "保险公司", "中国人保"),
         valueRow(Insurance, kInsuranceTitle, "0元")},
    };
    // The delivery section joins only for a car whose isCarDoor is exactly "1".
    if (car.isCarDoor.value_or("") == "1") {
        sections.push_back({titleRow(DeliveryHeader, "送车服务"),
                            {OrderRowKind::Switch, Delivery, 44, "需要送车上门", ""}});
    }
    sections.push_back({titleRow(FeesHeader, "费用"), valueRow(Total, kTotalTitle, ""),
                        valueRow(Deposit, kDepositUnquoted, "0元"),
                        {OrderRowKind::Agreement, Agreement, 44, "同意", "《沐岚租车订单协议》"}});
    return OrderRows(std::move(sections));
}

OrderRows extensionRows() {
    // An empty car has no isCarDoor, so the list gets no delivery section, and its car line stays
    // blank until the screen sets it.
    auto rows = initialRows(CarDetailModel{});
    rows.remove(OrderRowId::Message);  // a renewal carries no message
    // Without the message row the error line, blank until it has something to say, already parts the times from
    // the prices: the blank spacer under it would double the band.
    rows.remove(OrderRowId::PriceHeader);
    return rows;
}

OrderRows monthlyRows(const CarDetailModel& car) {
    using enum OrderRowId;
    auto rows = initialRows(car);
    rows.setTexts(TimesHeader, "租车时间", "");
    rows.remove(GiveBack);  // the quote fixes the return
    // Months goes straight after PickUp, so the first section reads car, header, pick-up, months,
    // rent length.
    rows.insertAfter(PickUp, valueRow(Months, kMonthsTitle, "请选择月数"));
    rows.setTexts(Insurance, kMonthlyInsuranceTitle, "0元");
    return rows;
}

OrderRow deliveryPlaceRow(const mapping::Text& heldAddress) {
    const std::string held = heldAddress.value_or("");
    // A missing or empty address shows the prompt instead.
    return valueRow(OrderRowId::DeliveryPlace, kCarDoorPlaceTitle, held.empty() ? kCarDoorPlacePrompt : held);
}

OrderRow deliveryFeeRow(const mapping::Text& fee) {
    return valueRow(OrderRowId::DeliveryFee, kCarDoorFeeTitle, fee ? yuan(fee) : std::string());
}

std::vector<std::string> monthChoices() {
    std::vector<std::string> months;
    for (int month = 1; month <= 12; ++month) months.push_back(std::to_string(month) + "个月");
    return months;
}

}  // namespace mulan::OrderCommitRules
