#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"

namespace mulan {

// The last check an in-car device reported ("data"."carDetection").
struct JXBotCarDetectionModel : mapping::Record<JXBotCarDetectionModel> {
    mapping::Text voltage;
    mapping::Text engineLoad;
    mapping::Text temperature;
    mapping::Text faultCount;  // empty or missing reads "0" (see carcheck::normalised)
    mapping::Text detectGenTime;
    mapping::Text faultGenTime;
    MULAN_FIELDS(JXBotCarDetectionModel);
};

// One row of the car check, filled by the screen.
struct CarCheckModel {
    std::string sysName;
    std::string icon;
    std::string iconDes;
    std::string condionImageView;
    std::string lower, upper;  // the range's bounds as shown ("11v", "15v"); empty in the fault-code row
    std::string directiveBG;
};

namespace carcheck {

inline constexpr int kFaultRow = 3;

// The four rows: battery, engine, cooling, fault codes.
const std::vector<CarCheckModel>& rows();
// The value text a row shows.
std::string rowValue(int row, const JXBotCarDetectionModel& check);
// The record with an empty or missing fault count set to "0".
JXBotCarDetectionModel normalised(JXBotCarDetectionModel check);

// Where a measured value lies against the row's range (bounds inclusive), all read by their leading integer.
enum class Reading { Low, Normal, High };
Reading reading(const std::optional<std::string>& value, const std::string& lower, const std::string& upper);
// "结果：偏低", "结果：正常", "结果：偏高"; and the pointer's centre as a fraction of the bar (1/8, 1/2, 7/8).
std::string readingText(Reading reading);
double pointerFraction(Reading reading);

// The verdict: 0 good (no abnormal item), 1 fair (one or two), 2 poor (three or four); its text.
int verdict(const JXBotCarDetectionModel& check);
std::string verdictText(int code);

// The tip of a measured row (0 to 2): its title and text.
struct Tip {
    std::string title, content;
};
const std::vector<Tip>& tips();

}  // namespace carcheck
}  // namespace mulan
