#pragma once

// The rules of rent plans without a screen: the editor's date sheets and checks, the answer of a publish and the plans
// list's paging and rows. Days and clock times are Beijing time.

#include <cstddef>
#include <optional>
#include <string>

#include "Services/Models/SearchModels.h"
#include "Utils/RentTimeRule.h"

namespace mulan::rentplan {

inline constexpr int kPageSize = 10;
inline constexpr const char* kLastPageTip = "已经是最后一页了";
inline constexpr const char* kEmptyText = "您还没发布过出租计划哦!";
inline constexpr const char* kChooseCar = "请选择出租车辆";
inline constexpr const char* kNoCars = "您暂无可出租车辆，请设置后发布";
inline constexpr const char* kPublished = "发布成功";
inline constexpr const char* kFailed = "操作失败";

// ---- The editor ----

// The sheets take 00:00 of the chosen days. The pick-up sheet is the search's pick-up wheel (RentTimeRule::pickUp
// with the first day). The return sheet is the search's return wheel (RentTimeRule::giveBack with the first and the
// last day), except that with a first day it begins a whole day after it.
RentTimeRule::Wheel returnSheet(double now, std::optional<double> firstDay, std::optional<double> lastDay);

// 00:00 of a "yyyy-MM-dd" day; nothing for another text.
std::optional<double> dayStart(const std::string& day);

struct PlanForm {
    bool hasCar = false;
    bool pageCommand = true;  // form 1 (the list or the page command) rather than the car's settings
    std::optional<double> byCarDate, backCarDate;
    std::string startTime, endTime;  // "yyyy-MM-dd"
};
struct Refusal {
    enum class Kind { Alert, TitledAlert, Tip } kind = Kind::Tip;
    std::string message;
};
// The first check "发布" fails, in order: the car, the order of the days, both days there.
std::optional<Refusal> checkPublish(const PlanForm& form);
// A day as the server takes it: "yyyy-MM-dd 00:00:00".
std::string requestDay(const std::string& day);

// What a refused publish shows, by the answer's "data"."type": 1 and 2 ask to confirm, 3 an alert, else a tip.
enum class RefusalShown { Confirm, Alert, Tip };
RefusalShown refusalShown(long type);

// ---- The plans list ----

// After a page of `plans`: 1 when another page may follow (exactly a full page), else 0.
int pageFlag(std::size_t plans);
// The plan as a page brings it, made ready to show: the times (milliseconds) become "yyyy-MM-dd" and, for
// publishing, "MM-dd". A time that does not read is left as it came.
void showPlan(RentPlanningModel& plan);
std::string spanLine(const RentPlanningModel& plan);  // "出租时间：<start>至<end>"
std::string idleLine(const RentPlanningModel& plan);  // "闲置时长：<days>天"
// "<count>人浏览过车辆" when the count read as an integer is above 0, else "".
std::string viewersLine(const RentPlanningModel& plan);

}  // namespace mulan::rentplan
