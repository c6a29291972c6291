/*
 * Turns a car's service flags into the tags of the two car row layouts and gives the gearbox
 * label. Each row walks its own fixed table of member pointers in display order, so reordering a
 * table reorders that row.
 */
#include "rules/CarTagRules.h"

namespace mulan::CarTagRules {

namespace {

// Reads the flag through a member pointer, so one table can name any flag.
bool offered(const mapping::Text CarModel::*flag, const CarModel& car) { return car.*flag == "1"; }

struct Tag {
    mapping::Text CarModel::*flag;
    const char* code;
    const char* word;
};

}  // namespace

std::vector<std::string> largeRowCodes(const CarModel& car) {
    // Only the codes are used here; the word column is empty.
    static const Tag kOrder[] = {{&CarModel::isAutoReceived, "1", ""}, {&CarModel::isCarDoor, "2", ""},
                                 {&CarModel::isConvenient, "3", ""},   {&CarModel::isResponse, "4", ""},
                                 {&CarModel::isDeductible, "6", ""},   {&CarModel::isZeroBrokerage, "5", ""},
                                 {&CarModel::isCarPromotion, "7", ""}};
    std::vector<std::string> codes;
    for (const auto& tag : kOrder) {
        if (offered(tag.flag, car)) codes.emplace_back(tag.code);
    }
    return codes;
}

std::vector<std::string> compactRowWords(const CarModel& car) {
    static const Tag kOrder[] = {{&CarModel::isCarDoor, "", "送车上门"},     {&CarModel::isAutoReceived, "", "自动接单"},
                                 {&CarModel::isResponse, "", "100%响应"},    {&CarModel::isConvenient, "", "便捷取车"},
                                 {&CarModel::isDeductible, "", "不计免赔"},  {&CarModel::isZeroBrokerage, "", "0手续费"},
                                 {&CarModel::isCarPromotion, "", "满车日打折"}};
    std::vector<std::string> words;
    for (const auto& tag : kOrder) {
        if (!offered(tag.flag, car)) continue;
        const bool limited = tag.flag == &CarModel::isDeductible || tag.flag == &CarModel::isZeroBrokerage;
        // With all seven flags set, four words come before 不计免赔, so both limited tags are skipped
        // and 满车日打折 comes fifth.
        if (limited && words.size() >= 4) continue;
        words.emplace_back(tag.word);
    }
    return words;
}

Gearbox gearbox(const std::optional<std::string>& transmission) {
    // An empty optional matches neither text and gives "不限".
    if (transmission == "2") return {"自动", "nearBy_detail_at"};
    if (transmission == "3") return {"手动", "nearBy_detail_mt"};
    return {"不限", ""};
}

}  // namespace mulan::CarTagRules
