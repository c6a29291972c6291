/*
 * Turns an order reminder into what its card shows. returnTimeText and remainingSeconds work out
 * the return time from the order's seconds, and remindContent picks the titles, the icon row, the
 * wide-button row and the notes from the role (loginType) and the order state. Absent fields count
 * as empty text.
 */
#include "home/HomeOrderRemindContent.h"

#include <cmath>

#include "Utils/DatePattern.h"
#include "Utils/JXTimeInterval.h"
#include "home/HomeRules.h"

namespace mulan::home {

namespace {

constexpr const char* kHandOverNotes =
    "1. 请准备车况单、车钥匙；\n2. 交车前请检查租客的驾驶证、身份证文件为本人，且证件在有效期；\n"
    "3. 务必确保车辆油箱的油量不低于4分之一。";

}  // namespace

std::string returnTimeText(const RemindOrderModel& order) {
    // An absent or non-numeric backCarTime reads as 0 through integerValue, and a failed format
    // gives empty text.
    return dates::format(integerValue(order.backCarTime), dates::kMinutePattern, dates::Zone::Beijing).value_or("");
}

std::int64_t remainingSeconds(const RemindOrderModel& order, double now) {
    // Parsing the minute text back drops the seconds, so 1000000030 becomes 1000000020 before now
    // is taken off. Text that doesn't parse gives 0, which makes the result negative.
    const auto cut = dates::parse(returnTimeText(order), dates::kMinutePattern, dates::Zone::Beijing).value_or(0);
    // trunc cuts toward zero: 19.5 seconds left gives 19, and -0.5 gives 0, which does not count
    // as overdue.
    return static_cast<std::int64_t>(std::trunc(static_cast<double>(cut) - now));
}

RemindContent remindContent(const HomeOrderRemindModel& remind, double now) {
    const RemindOrderModel order = remind.order.value_or(RemindOrderModel{});
    const RemindCarModel car = order.car.value_or(RemindCarModel{});
    const std::string role = remind.loginType.value_or(""), state = order.orderState.value_or("");
    // An order has an in-car device when obdCode is non-empty. Only the owner's in-use and
    // returned cards then add the map and check icons.
    const bool device = !car.obdCode.value_or("").empty();
    const std::string carName = car.carName.value_or(""), plate = car.plateNum.value_or("");
    using B = RemindButton;
    if (role == "0" && state == "3") {
        return {{"待取车", carName, plate}, {B::ByBackNotice, B::ByCarAddress, B::ContactOwner}, {B::ConfirmToTakeCar},
                std::nullopt};
    }
    if (role == "0" && state == "4") {
        const auto remaining = remainingSeconds(order, now);
        const std::vector<B> icons{B::ContactOwner, B::ContactCompany};
        if (remaining < 0) return {{"还车已超时", "原定还车时间", returnTimeText(order)}, icons, {B::ConfirmToBackCar}, {}};
        const std::string left = JXTimeInterval::convertTimeIntervalToNSString(remaining);
        // With more than an hour left the card offers renewing. At exactly 3600 seconds or less it
        // offers the return confirmation.
        return {{"还车倒计时", left}, icons, {remaining > 3600 ? B::ReletCar : B::ConfirmToBackCar}, std::nullopt};
    }
    if (role == "1" && state == "3") return {{"等待租客取车"}, {}, {}, kHandOverNotes};
    if (role == "1" && state == "4") {
        return {{"租客用车中"},
                device ? std::vector<B>{B::CarJXbotMap, B::CarCheck, B::ContactRent} : std::vector<B>{B::ContactRent},
                {},
                std::nullopt};
    }
    if (role == "1" && state == "5") {
        return {{"租客已还车", carName, plate},
                device ? std::vector<B>{B::CarJXbotMap, B::CarCheck, B::ContactRent} : std::vector<B>{B::ContactRent},
                {B::ConfirmBackCar},
                std::nullopt};
    }
    return {};
}

}  // namespace mulan::home
