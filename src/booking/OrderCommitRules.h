#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Services/Models/BookingModels.h"
#include "Services/Models/CarModels.h"
#include "Utils/RowSections.h"

namespace mulan {

// What a row of the order screens' list is drawn as.
enum class OrderRowKind {
    Title,      // a grey title line between groups
    Value,      // a title with its value at the right
    Error,      // the line under the times: empty, or a refusal with a red dot
    Switch,     // the delivery switch
    Agreement,  // the order agreement's link
};

// Which row it is; the screens find their rows by it, wherever the car's options put them.
enum class OrderRowId {
    Car,
    TimesHeader,
    PickUp,
    GiveBack,
    Months,      // the monthly screen's number of months
    RentLength,
    Error,
    Message,
    PriceHeader,
    Rent,
    FuelExplain,
    InsuranceHeader,
    Insurer,
    Insurance,
    DeliveryHeader,
    Delivery,
    DeliveryPlace,
    DeliveryFee,
    FeesHeader,
    Total,
    Deposit,
    Agreement,
};

// One row of the order screens' list: what it is, its height and its texts.
struct OrderRow {
    OrderRowKind kind = OrderRowKind::Value;
    OrderRowId id = OrderRowId::Car;
    double height = 44;
    std::string title;
    std::string content;
    bool redDot = false;  // the error line only
    bool operator==(const OrderRow&) const = default;
};

// The rows of an order screen in their sections, looked up by id. Each text change does nothing when the list has
// no row with the id.
class OrderRows : public RowSections<OrderRow> {
public:
    using RowSections::RowSections;

    void setTexts(OrderRowId id, std::string title, std::string content);
    void setContent(OrderRowId id, std::string content);
    // The error line: the refusal with the red dot, or empty and low.
    void showError(std::string text);
    void hideError();
};

// The rules of the order submission screens, kept apart from the screens.
namespace OrderCommitRules {

inline constexpr const char* kRentTitle = "租金(不含保险费)";
inline constexpr const char* kInsuranceTitle = "保险费用";
inline constexpr const char* kTotalTitle = "总费用(不包括实际油费)";
inline constexpr const char* kCarDoorFeeTitle = "送车费用";
inline constexpr const char* kCarDoorPlaceTitle = "指定送车地点";
inline constexpr const char* kCarDoorPlacePrompt = "请选择送车地点";
inline constexpr const char* kMessageTitle = "给车主留言";
inline constexpr const char* kMessagePrompt = "写下租车原因可提高车主接单率！";
inline constexpr const char* kNotRentable = "您的租用时段内包含不可租时间，无法提交订单";
inline constexpr double kLongestRent = 1'728'000;  // 20 days

// A rent length in days, hours and minutes.
struct RentTime {
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
};
RentTime lastRentTimeWithTimeInterval(double seconds);
// "%d天%d时%d分" of a positive number of seconds, else "0天0时0分".
std::string rentTimeText(double seconds);

// The first of the submission checks that the chosen span fails, in their order: pick-up before now, return not
// after pick-up, over 20 days, then the car's unavailable days and spans (below). Nothing when all pass.
std::optional<std::string> submissionRefusal(double begin, double end, double now, const CarDetailModel& car,
                                             bool fromOwnReturn = false);
// A whole-day unavailable day of the car between the pick-up and return days (Beijing time), or a span of the
// car's unavailable spans met (ends included, to the minute). An extension (`fromOwnReturn`) starts on the minute
// its own order ends, which the car's spans still hold, so the spans count from the minute after it.
std::optional<std::string> unavailableRefusal(double begin, double end, const CarDetailModel& car, bool fromOwnReturn);
// A monthly order: a pick-up before now; then, once the quote fixed a return, the car's days and spans up to it.
std::optional<std::string> monthlyRefusal(double begin, std::optional<double> end, double now,
                                          const CarDetailModel& car);

// "%.2f元" of a yuan text, exact to the fen; a missing or unreadable amount is "--".
std::string yuan(const mapping::Text& amount);
// The deposit row's title: the reduction granted, else what the user's reduction way says.
std::string depositTitle(const OrderInfoModel& quote, const mapping::Text& depositReducedWay);
// The deposit title before any quote.
inline constexpr const char* kDepositUnquoted = "租车押金       (可减免押金>>)";
// The amount texts count as above 0.
bool isPositive(const mapping::Text& amount);

// The car line: name and masked plate.
std::string carLine(const CarDetailModel& car);

// A grey title line, and a row of a title and its value.
OrderRow titleRow(OrderRowId id, std::string title);
OrderRow valueRow(OrderRowId id, std::string title, std::string content);

// The rows of a new daily order for a car, before anything is chosen: the times, the error line and the message,
// the rent, the insurance, the delivery when the car offers it, then the fees with the deposit.
OrderRows initialRows(const CarDetailModel& car);
// The rows of an extension before its car is known: no delivery, no message row.
OrderRows extensionRows();

inline constexpr const char* kMonthsTitle = "租用月数";
inline constexpr const char* kMonthlyInsuranceTitle = "保险费用(享受月享保优惠)";
inline constexpr long kMonthlyInsuranceBracketAt = 4;  // "(享受月享保优惠)" begins there, in UTF-16 units
// The rows of a monthly order: pick-up, months and the rent length in the first section, the monthly insurance.
OrderRows monthlyRows(const CarDetailModel& car);
// The delivery place and fee rows, shown while delivery is asked for.
OrderRow deliveryPlaceRow(const mapping::Text& heldAddress);
OrderRow deliveryFeeRow(const mapping::Text& fee);
// "1个月" … "12个月".
std::vector<std::string> monthChoices();

}  // namespace OrderCommitRules

}  // namespace mulan
