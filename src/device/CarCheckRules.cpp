/*
 * Holds the car-check screen's rules, with no view code. `rows()` and `tips()` are function-local
 * statics built on their first call. A row index 0–3 selects both a row model and a field of the
 * device record. Measured rows are classed Low, Normal or High by comparing leading integers with
 * the row's bounds. The verdict counts abnormal measured rows plus a nonzero fault count.
 */
#include "device/CarCheckRules.h"

#include "Utils/Extensions.h"

namespace mulan {

MULAN_RECORD(JXBotCarDetectionModel, MULAN_FIELD(voltage), MULAN_FIELD(engineLoad), MULAN_FIELD(temperature),
             MULAN_FIELD(faultCount), MULAN_FIELD(detectGenTime), MULAN_FIELD(faultGenTime))

namespace carcheck {

namespace {

// A missing value reads as 0, so a missing measurement counts as below any positive lower bound.
int leadingInteger(const std::optional<std::string>& text) { return text ? Extensions::intValue(*text) : 0; }

}  // namespace

const std::vector<CarCheckModel>& rows() {
    static const std::vector<CarCheckModel> all{
        {"电瓶", "manager_battery_voltage", "电瓶电压", "manager_battery_voltage_02", "11v", "15v",
         "manager_directive_bg0"},
        // The engine load is a share of the engine's power (the row's tip says so), so its scale is in per cent.
        {"发动机", "manager_engine_02", "发动机负荷", "manager_engine", "20%", "70%", "manager_directive_bg1"},
        {"冷却系统", "water_temperature", "水温", "water_temperature_02", "80℃", "105℃", "manager_directive_bg2"},
        {"故障码系统", "manager_malfunction", "故障码", "manager_button", "", "", "manager_directive_bg3"},
    };
    return all;
}

std::string rowValue(int row, const JXBotCarDetectionModel& check) {
    // The order matches `rows()`: battery, engine, cooling, fault codes.
    const mapping::Text* values[] = {&check.voltage, &check.engineLoad, &check.temperature, &check.faultCount};
    // A row outside 0..kFaultRow yields the empty text.
    if (row < 0 || row > kFaultRow) return {};
    return values[row]->value_or("");
}

JXBotCarDetectionModel normalised(JXBotCarDetectionModel check) {
    if (!check.faultCount || check.faultCount->empty()) check.faultCount = "0";
    return check;
}

// Example: "12.6v" against "11v" and "15v" reads 12, which is Normal; 15 is still Normal, while 16
// is High and 10 is Low.
Reading reading(const std::optional<std::string>& value, const std::string& lower, const std::string& upper) {
    const int v = leadingInteger(value);
    if (v < Extensions::intValue(lower)) return Reading::Low;
    if (v > Extensions::intValue(upper)) return Reading::High;
    return Reading::Normal;
}

std::string readingText(Reading value) {
    switch (value) {
        case Reading::Low: return "结果：偏低";
        case Reading::High: return "结果：偏高";
        case Reading::Normal: break;
    }
    return "结果：正常";
}

double pointerFraction(Reading value) {
    switch (value) {
        case Reading::Low: return 1.0 / 8;
        case Reading::High: return 7.0 / 8;
        case Reading::Normal: break;
    }
    return 0.5;
}

int verdict(const JXBotCarDetectionModel& check) {
    int abnormal = 0;
    // Only the three measured rows are compared with their bounds; the fault row counts through
    // its count below.
    for (int row = 0; row < kFaultRow; ++row) {
        const auto& model = rows()[static_cast<std::size_t>(row)];
        if (reading(rowValue(row, check), model.lower, model.upper) != Reading::Normal) ++abnormal;
    }
    if (leadingInteger(check.faultCount) > 0) ++abnormal;
    // Example: a low battery and a fault count of "2" give two abnormal items, so the verdict is
    // 1; three or four give 2.
    return abnormal == 0 ? 0 : abnormal <= 2 ? 1 : 2;
}

std::string verdictText(int code) {
    static const char* texts[] = {"车况良好", "车况一般", "车况较差"};
    // Codes outside 0–2 give the empty text.
    return code >= 0 && code <= 2 ? texts[code] : "";
}

const std::vector<Tip>& tips() {
    // Tips exist only for rows 0–2; the fault-code row has none.
    static const std::vector<Tip> all{
        {"电瓶", "电瓶电压空载时是13伏左右，负载电压不低于11伏算正常。启动后电压应该在13.5-14.5之间。汽车长时间使用会使电瓶亏电，导致点火困难。"},
        {"发动机", "发动机负荷是车辆运行所需的动力与发动机所能提供的最大动力之比（%）。当行车里程太短或经常低速行驶，负荷就会偏低。发动机积碳过多、火花塞老化等情况会使负荷偏高"},
        {"冷却系统", "车辆正常行驶时，水温一般处于80℃~105℃,发动机会处于最佳状态。过高或过低的水温都会导致油耗增加。"},
    };
    return all;
}

}  // namespace carcheck
}  // namespace mulan
