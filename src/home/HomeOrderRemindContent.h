#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "home/HomeOrderRemindModel.h"

namespace mulan::home {

// The reminder card's buttons.
enum class RemindButton {
    ByBackNotice,      // 取还车须知
    ByCarAddress,      // 取车地点
    CarJXbotMap,       // 交车地点
    ContactOwner,      // 联系车主
    ContactCompany,    // 联系客服
    ConfirmToTakeCar,  // 确认取车
    ReletCar,          // 续租
    ConfirmToBackCar,  // 确认还车 (the renter's)
    CarCheck,          // 实时检测
    ContactRent,       // 联系租客
    ConfirmBackCar,    // 确认还车 (the owner's)
};

// What the card shows for a reminder: the title lines, the icon row, the wide-button row and the hand-over notes.
struct RemindContent {
    std::vector<std::string> titles;
    std::vector<RemindButton> icons;
    std::vector<RemindButton> wide;
    std::optional<std::string> notes;
};

// The agreed return as the card writes it: the order's seconds in Beijing time, "yyyy-MM-dd HH:mm".
std::string returnTimeText(const RemindOrderModel& order);
// The remaining time: the return cut to its minute minus now, in whole seconds, whatever the phone's zone.
std::int64_t remainingSeconds(const RemindOrderModel& order, double now);
// The card's content by role and order state; a combination outside the card's table shows nothing.
RemindContent remindContent(const HomeOrderRemindModel& remind, double now);

}  // namespace mulan::home
