#pragma once

// The rules of an owner's car screens, kept apart from the views: the car list's badges, buttons, overlays,
// routing and paging; the add-car wizard's step choice; the base-information form's tables and checks.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mulan {

struct CarDetailModel;
struct CarManageModel;

namespace ownercars {

// ---- The owner's car list ----

// The badge image of a car by its state code; "" for none (listed cars, negative codes).
std::string badgeImage(const std::optional<std::string>& carState);

struct RowButton {
    std::string title;
    std::string selector;
};
// The two buttons of a row: for a listed car ("3") rent periods and the device, otherwise base information and the
// device; the device button reads "JXBot数据" while the device is active (obdState "2").
std::array<RowButton, 2> rowButtons(const CarManageModel& car);
// The text over the photo of a car taken off line or paused by its owner, or nothing.
std::optional<std::string> overlayText(const CarManageModel& car);
bool hasInsurance(const CarManageModel& car);

// Where a tap on a row leads: the wizard for cars not listed yet, car management for every other state.
enum class RowTarget { AddCarWizard, CarManagement };
RowTarget rowTarget(const std::optional<std::string>& carState);
// The device button opens the car check for an active device, the device application otherwise.
bool deviceIsActive(const CarManageModel& car);

// The page of the insurance policy, with the token the page reads (the host is https, from the configuration).
std::string insurancePageUrl(std::string_view mobileWebHost, std::string_view insuranceOrderId,
                             std::string_view token);

// The list's paging: pages of 10; the list pages on only while the last non-empty page was full.
class CarListPaging {
public:
    static constexpr int kPageSize = 10;

    int currentPage = 1;
    int total = 0;

    // A pull-down (and "RefreshCarInfo"): the page to load.
    int restart() { return currentPage = 1; }
    // The page to load next, or nothing at the last page (the screen tips "已经是最后一页了").
    std::optional<int> loadMore();
    // An answer of `rows` rows arrived for currentPage.
    void answered(std::size_t rows) { total = static_cast<int>(rows / kPageSize); }
    // The load of a later page failed: the next load-more asks for the same page again.
    void failed();
};

// ---- The add-car wizard ----

enum class AddCarStep { None, BaseInfo, MoreInfo, ReviewInProgress, ReviewNotPassed };
// The step a loaded car calls for.
AddCarStep stepFor(const CarDetailModel& car);
// The indicator's step of a wizard step (0 for none).
int indicatorStep(AddCarStep step);
// The analytics event of the help button by the car's state, or nothing.
std::optional<std::string> helpEvent(const std::optional<std::string>& carState);

// ---- The base-information form ----

inline constexpr std::string_view kUnsetText = "请设置";
inline constexpr std::string_view kDefaultPlatePrefix = "粤A";

// Names of the code tables; nothing for a code outside them.
std::optional<std::string> gearboxName(const std::optional<std::string>& code);
std::optional<std::string> emissionsName(const std::optional<std::string>& code);
std::optional<std::string> seatName(const std::optional<std::string>& code);

// The picker rows: the years from `currentYear` down to 2006; the gearboxes; the displacements.
std::vector<std::string> registrationYears(int currentYear);
// The year list's row to start on from what the defaults remember: a year (four digits) names its row, or
// the first row when the list does not hold it; a small number is a row remembered by an earlier version, read
// as a row (within the list) until the next choice stores the year.
long registrationYearRow(const std::vector<std::string>& years, long remembered);
const std::vector<std::string>& gearboxRows();
const std::vector<std::string>& emissionsRows();
// The code a picked row stands for.
std::string gearboxCode(std::size_t row);
std::string emissionsCode(std::size_t row);

// The 31 province characters and 26 letters of the plate prefix sheet.
const std::vector<std::string>& plateProvinces();
const std::vector<std::string>& plateLetters();

// A stored plate split for the prefix button and the field, without the separator "·"; a plate under two
// characters stays whole in the field beside the default prefix.
struct PlateParts {
    std::string prefix;
    std::string characters;
    bool storedPrefix = false;  // the prefix came from the plate (it counts as picked)
};
PlateParts splitPlate(const std::optional<std::string>& plateNum);
// Whether typed text may go into the plate field: letters and digits only (deleting is always accepted).
bool acceptsPlateText(std::string_view replacement);
// The upper-cased text of the field.
std::string upperPlate(std::string_view text);

// The first check a save fails: its tip and the row it marks (none for the plate length).
struct SaveProblem {
    std::string tip;
    std::optional<int> row;
    bool operator==(const SaveProblem&) const = default;
};
std::optional<SaveProblem> checkBeforeSave(const CarDetailModel& car, std::string_view typedPlate);

// Fields locked while the car is in review or listed.
bool fieldsLocked(const std::optional<std::string>& carState);

}  // namespace ownercars
}  // namespace mulan
