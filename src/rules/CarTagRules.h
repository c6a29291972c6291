#pragma once

#include <string>
#include <vector>

#include "Services/Models/CarModels.h"

// The service tags of a listed car, as the car rows show them: the large row shows a picture per tag code, the
// compact row a framed word per tag. A flag counts only when it is exactly "1".
namespace mulan::CarTagRules {

// Tag codes in the large row's order: 自动接单 "1", 送车上门 "2", 便捷取车 "3", 100%响应 "4", 不计免赔 "6",
// 0手续费 "5", 满车日打折 "7".
std::vector<std::string> largeRowCodes(const CarModel& car);

// Words in the compact row's order, at most five: 不计免赔 and 0手续费 only while fewer than four words are taken.
std::vector<std::string> compactRowWords(const CarModel& car);

// The gearbox as the compact row shows it: "自动" with its icon for "2", "手动" for "3", else "不限" and no icon.
struct Gearbox {
    std::string title;
    std::string icon;
};
Gearbox gearbox(const std::optional<std::string>& transmission);

}  // namespace mulan::CarTagRules
