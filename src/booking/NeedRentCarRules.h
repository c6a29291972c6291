#pragma once

// The rules of car needs without a screen: the texts and heights of a need's row, the recommend controls, paging,
// the publish form's moments and checks, the profile prompt's items and the car picker's answer to a car's state.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Services/Models/BookingModels.h"
#include "Services/Models/CarModels.h"
#include "Services/Models/UserModels.h"

namespace mulan::needs {

inline constexpr int kPageSize = 10;
inline constexpr const char* kLastPageTip = "已经是最后一页了";

// ---- A need's row ----

// Whether a flag text is a non-zero integer ("1"); absent, "", "0" and non-numbers are not.
bool isSet(const std::optional<std::string>& flag);
// "车辆要求：变速箱不限，" / "车辆要求：自动档，" / "车辆要求：手动档，" for "1" to "3"; "" for any other code.
std::string gearboxText(const std::optional<std::string>& transmission);
// "座位数不限" / "5座或以下" / "6座或以上" for "1" to "3"; "" for any other code.
std::string seatText(const std::optional<std::string>& number);
// The demand line: the gearbox text followed directly by the seat text.
std::string demandLine(const NeedRentCarModel& need);
// "(取还车时间在±2小时内)    共" or "共", followed by the days as sent.
std::string daysLine(const NeedRentCarModel& need);
// "用车时间：<start>至<end>".
std::string timeLine(const NeedRentCarModel& need);
// The preferred models: their names joined by "," and " 或同类型车辆优先"; "" when there are none.
std::string modelsLine(const NeedRentCarModel& need);
// The records of the need's lists.
std::vector<CarBrandModel> categoriesOf(const NeedRentCarModel& need);
std::vector<CarModel> recommendCarsOf(const NeedRentCarModel& need);
// The need as a list page brings it, made ready to show: the times (milliseconds) replaced by their display texts,
// pick-up and return "MM月dd日 HH:mm", publishing "yyyy-MM-dd HH:mm", in Beijing time.
NeedRentCarModel shownNeed(NeedRentCarModel need);
// "创建于" and the publishing time already made a display text.
std::string createdLine(const NeedRentCarModel& need);
// The head picture of a renter or owner: a name of the client's own pictures ("default_head…"), else a path on the
// web host.
bool isBundledHead(const std::optional<std::string>& headpic);

// ---- Paging ----

// After a page of `rows` needs: 1 when another page may follow (a full page), else 0.
int pageTotal(std::size_t rows);

// ---- The owners' view ----

struct RecommendControls {
    std::string badge;        // the badge image, "" when hidden
    bool buttonShown = true;
    std::string buttonTitle = "推荐";
};
// The badge and the recommend button of a need for the signed-in user `userId`, applied in order: recommended
// (again), expired, matching, the user's own need.
RecommendControls recommendControls(const NeedRentCarModel& need, const std::string& userId);
// "%@人推荐" with the count, "" when the count is 0.
std::string countText(const NeedRentCarModel& need);
// The row height on a screen `width` wide.
double allNeedsRowHeight(const NeedRentCarModel& need, const std::string& userId, double width);
// The need after the owner recommended `chosenCarId` from the cars `offered` for it: one more recommendation,
// recommended by this owner, and "isRecommendAgain" "1" while another offered car may still be recommended.
void applyRecommendation(NeedRentCarModel& need, const std::vector<CarModel>& offered, const std::string& chosenCarId);
// Whether a refused car list says the caller is no owner ("data"."codeState" 201): an alert, not a tip.
bool isNotAnOwner(const nlohmann::json& data);
// The renter's page and the job-certification page of a user, the id percent-encoded.
std::string renterPage(const std::string& webHost, const std::string& userId);
std::string jobPage(const std::string& webHost, const std::string& userId);
// The car's state towards the need's span, read as an integer.
int carStateOf(const CarModel& car);

// ---- The car picker ----

enum class PickerAnswer { HandBack, Inert, Refuse, Confirm };
struct PickerVerdict {
    PickerAnswer answer = PickerAnswer::HandBack;
    std::string message;  // the alert's message for Refuse and Confirm
};
// What "完成" does with a car of this state, warnings on.
PickerVerdict pickerVerdict(int state);
inline constexpr const char* kRepeatWarning = "同一辆车不可以重复推荐";

// ---- My needs ----

// The row height of the renter's own need on a screen `width` wide.
double myNeedRowHeight(const NeedRentCarModel& need, double width);
// The top of the recommended cars' blocks within the row (the centre block's bottom).
double myNeedCentreBottom(const NeedRentCarModel& need, double width);
// Sets the car's "isRed" to "0" in the need's list.
void markCarSeen(NeedRentCarModel& need, std::size_t carIndex);

// ---- The publish form ----

inline constexpr double kEarliestAhead = 172'800;  // two days
inline constexpr double kLatestAhead = 16'070'400;  // 186 days

// Moments of the pickers, in Beijing time; `now` is when the picker opens.
double earliestMoment(double now);  // 00:00 of the day after tomorrow (the seconds of the current minute remain)
double latestMoment(double now);
struct PickerMoments {
    double minimum = 0, maximum = 0, initial = 0;
};
PickerMoments pickUpMoments(double now, std::optional<double> pickUp);
PickerMoments returnMoments(double now, std::optional<double> pickUp, std::optional<double> backCar);
// The moment a picker's text stands for, raised to the picker's minimum when it lies before it.
double pickedMoment(double parsed, double minimum);

struct PublishForm {
    std::optional<double> byCarDate, backCarDate;
    std::string startTime, endTime;  // "yyyy-MM-dd HH:mm"
    std::string content;
    std::string address;
};
struct Refusal {
    bool alert = false;  // an alert titled "提示" instead of a tip
    std::string message;
};
// The first check the form fails, in the order the form checks.
std::optional<Refusal> checkPublish(const PublishForm& form);
// Where the form scrolls when the keyboard of `keyboardHeight` comes up while the purpose box ends at `boxBottom` in
// the scroll content shown from `offset`: nowhere when the box stays above the keyboard.
std::optional<double> keyboardOffset(double boxBottom, double offset, double keyboardHeight, double screenHeight);
// The city of a reverse-geocoded place: its city, else its province, cut before the first "市".
std::string cityOfPlace(const std::string& city, const std::string& province);
// The category ids joined by commas.
std::string joinIds(const std::vector<std::string>& ids);
// A flag of the publish answer's data read as a boolean: true, a non-zero number, or a text "true", "yes" or a
// non-zero number.
bool flagOf(const nlohmann::json& data, const char* key);

// ---- The profile prompt ----

struct PromptItem {
    std::string title, logo;
};
inline constexpr const char* kHeadItem = "上传个人真实头像";
inline constexpr const char* kCreditItem = "完成芝麻信用授权";
inline constexpr const char* kJobItem = "完成在职认证";
// One item for each missing part, in the fixed order head picture, credit score, job.
std::vector<PromptItem> promptItems(bool isHaveHeadPic, bool isZmxyUser, bool isOccupationUser);
double promptBoxHeight(std::size_t items);

}  // namespace mulan::needs
