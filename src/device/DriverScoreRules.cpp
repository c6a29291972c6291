/*
 * Maps the driving score records and holds the screen's rules that need no view. These give the
 * word for a part score, whether a score is shown, who counts as renter-only, and the type and top
 * of the empty view. They also give where the list scrolls after an answer and the time badge of a
 * record row.
 */
#include "device/DriverScoreRules.h"

#include <cmath>
#include <cstdlib>

#include "Utils/Extensions.h"
#include "platform/base/Utf16.h"

namespace mulan {

// shareInfo is not listed, so the mapping leaves it empty; the screen fills it from its own key.
MULAN_RECORD(DriveScoreModel, MULAN_FIELD(rank), MULAN_FIELD(tripMileage), MULAN_FIELD(idleTimeScore),
             MULAN_FIELD(rapidCountScore), MULAN_FIELD(breaksCountScore), MULAN_FIELD(score),
             MULAN_FIELD(scoreExplain_url))

MULAN_RECORD(DriverDataModel, MULAN_FIELD(id), MULAN_FIELD(byCarTime), MULAN_FIELD(obdCode), MULAN_FIELD(orderId),
             MULAN_FIELD(carId), MULAN_FIELD(score), MULAN_FIELD(carName), MULAN_FIELD(tripMileage),
             MULAN_FIELD(tripTime), MULAN_FIELD(speedMax), MULAN_FIELD(speedAvg), MULAN_FIELD(rapidCountAvg),
             MULAN_FIELD(breaksCountAvg), MULAN_FIELD(idleTimePercent), MULAN_FIELD(palteNum))

namespace drivescore {

std::string scoreLevel(const std::optional<std::string>& partScore) {
    // Examples: a missing part or 0 gives 暂无, 15 gives 较差, and 30 or more gives 极好.
    const int n = partScore ? Extensions::intValue(*partScore) : 0;
    if (n == 0) return "暂无";
    if (n < 12) return "最差";
    if (n < 18) return "较差";
    if (n < 24) return "一般";
    if (n < 30) return "良好";
    return "极好";
}

bool hasScore(const std::optional<std::string>& score) {
    if (!score) return false;
    const double value = std::strtod(score->c_str(), nullptr);
    // Text strtod cannot read gives 0, and NaN or infinity fails the finite test, so neither
    // counts as a score.
    return std::isfinite(value) && value > 0;
}

bool isRenterOnly(const std::optional<std::string>& tenantType, const std::optional<std::string>& carownerType) {
    return tenantType == std::optional<std::string>("4") && carownerType != std::optional<std::string>("4");
}

int emptyViewType(int selectedTag, const std::optional<std::string>& tenantType) {
    const int tenant = tenantType ? Extensions::intValue(*tenantType) : 0;
    // A missing tenantType counts as 0, so it gives type 3 on the renter tab; otherwise tag 100
    // gives 1 and tag 200 gives 2.
    if (selectedTag == kRenterTag && tenant <= 3) return 3;
    return selectedTag / 100;
}

double emptyViewTop(double screenHeight, bool renterOnly) {
    // For a 667-point screen: renter-only (667-64-270-72)/2+270 = 400.5, else
    // (667-64-370-72-44-10)/2+370 = 423.5; both are truncated.
    const double y = renterOnly ? (screenHeight - 64 - 270 - 72) / 2 + 270
                                : (screenHeight - 64 - 370 - 72 - 44 - 10) / 2 + 370;
    return std::trunc(y);
}

std::optional<double> repositionedOffset(double offset, double contentHeight, double visibleHeight, bool hasRecords) {
    if (offset <= kTabRowOffset || !hasRecords) return std::nullopt;
    const double end = contentHeight - visibleHeight;
    // An offset within the last 55 points above the end keeps its distance into that band: content
    // 1000, visible 600 and offset 380 give 380-345+280 = 315. Any other offset past 280 goes back
    // to 280.
    if (end - 55 < offset && offset <= end) return offset - (end - 55) + kTabRowOffset;
    return kTabRowOffset;
}

Badge timeBadge(const std::optional<std::string>& byCarTime, bool mostRecent, bool ownerRecord) {
    if (mostRecent) return {"最近", ownerRecord ? "一周" : "一次"};
    const std::string text = byCarTime.value_or("");
    // Shorter than a date: shown as it is on one line.
    if (utf16::length(text) < 10) return {text, ""};
    const std::string date = utf16::prefix(text, 10);
    // Text such as YYYY-MM-DD hh:mm splits into YYYY and MM-DD; the 10-unit prefix drops anything
    // after the date.
    return {date.substr(0, 4), date.substr(5)};
}

}  // namespace drivescore
}  // namespace mulan
