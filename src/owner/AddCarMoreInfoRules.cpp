/*
 * Turns a car record into what each of the second step's seven rows shows, and into the first
 * check the car fails before submission. The row list and the name lists are built once as
 * function-local statics, and the picker's fuel choices are the fuel names without code 0. Codes
 * are read through codeIndex, so an unreadable or out-of-range code falls back to the row's tip
 * instead of indexing past a list. firstFailure walks the rows in order 0 to 6 and stops at the
 * first miss, and its row numbers match rowDetail's, so the view marks the right row.
 */
#include "owner/AddCarMoreInfoRules.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "Services/Requests/RequestCatalog.h"
#include "Utils/Extensions.h"

namespace mulan::morecarinfo {

namespace {

bool absentOrEmpty(const mapping::Text& text) { return !text || text->empty(); }

// A code that names an entry of `names`: a whole number from 0 to the last index; none for anything else.
std::optional<std::size_t> codeIndex(const mapping::Text& code, const std::vector<std::string>& names) {
    // The whole text must parse as an unsigned number: with the seven fuel names, "3" gives 3,
    // while "7", "3x" and "-1" give none.
    if (absentOrEmpty(code)) return std::nullopt;
    unsigned value = 0;
    auto [end, error] = std::from_chars(code->data(), code->data() + code->size(), value);
    if (error != std::errc() || end != code->data() + code->size() || value >= names.size()) return std::nullopt;
    return value;
}

// The decimal value of a text as a number reads it: its leading number, 0 without one.
double decimalValue(const mapping::Text& text) {
    if (!text) return 0;
    // strtod takes the leading number, so "12.5元" reads 12.5 and "abc" reads 0; an infinite or NaN
    // result such as "inf" also becomes 0.
    const double value = std::strtod(text->c_str(), nullptr);
    return std::isfinite(value) ? value : 0;
}

}  // namespace

const std::vector<RowDescription>& rows() {
    static const std::vector<RowDescription> all{
        {"车辆所有人", "请设置"}, {"燃油标号", "请设置"}, {"出租价格", "请设置"},      {"交车地点", "请设置"},
        {"证件资料", "请上传"},   {"车辆图片", "请上传"}, {"激活JXBot", "填写收件信息"}};
    return all;
}

const std::vector<std::string>& ownerNames() {
    static const std::vector<std::string> names{"不限", "本人", "非本人"};
    return names;
}

const std::vector<std::string>& ownerChoices() {
    static const std::vector<std::string> choices{"本人", "非本人"};
    return choices;
}

const std::vector<std::string>& fuelNames() {
    static const std::vector<std::string> names{"不限", "90号汽油", "92-93号汽油", "95-97号汽油", "98号汽油", "柴油", "插电"};
    return names;
}

const std::vector<std::string>& fuelChoices() {
    static const std::vector<std::string> choices(fuelNames().begin() + 1, fuelNames().end());
    return choices;
}

RowDetail rowDetail(int row, const CarDetailModel& car) {
    // at() throws for a row outside 0 to 6 before the switch is reached.
    const std::string& tip = rows().at(static_cast<std::size_t>(row)).tip;
    auto stateWithRemark = [&](const mapping::Text& state, const mapping::Text& remark) -> RowDetail {
        // A state that is absent or "0" shows the tip; any other state shows the review remark
        // when there is one (flagged for the accent colour), otherwise "已上传".
        if (!state || *state == "0") return {tip};
        if (!absentOrEmpty(remark)) return {*remark, true};
        return {"已上传"};
    };
    switch (row) {
        case 0: {
            // A description from the record wins over the code and is shown as a remark.
            if (!absentOrEmpty(car.carOwnerDesc)) return {*car.carOwnerDesc, true};
            const auto index = codeIndex(car.carOwner, ownerNames());
            // Not set ("0" or nothing), or a code outside the list: the tip.
            return {index && *index > 0 ? ownerNames()[*index] : tip};
        }
        case 1: {
            // Unlike the owner row, code "0" is accepted here and shows "不限" instead of the tip.
            const auto index = codeIndex(car.gasolineNum, fuelNames());
            return {index ? fuelNames()[*index] : tip};
        }
        case 2:
            // A price of "300" shows "300元/天"; an absent, empty or "0" price shows the tip.
            return {!absentOrEmpty(car.money) && *car.money != "0" ? *car.money + "元/天" : tip};
        case 3: return {!absentOrEmpty(car.address) ? *car.address : tip};
        case 4: return stateWithRemark(car.carCertificatePicState, car.carCertificateDesc);
        case 5: return stateWithRemark(car.carHeadPicState, car.carHeadPicDesc);
        case 6: return {absentOrEmpty(car.jxbotLocation) ? tip : "已填写"};
        default: return {};
    }
}

std::optional<Failure> firstFailure(const CarDetailModel& car) {
    if (absentOrEmpty(car.carOwner) || Extensions::intValue(*car.carOwner) < 1) return Failure{"请设置车辆所有人", 0};
    if (absentOrEmpty(car.gasolineNum) || Extensions::intValue(*car.gasolineNum) < 1) {
        return Failure{"请设置燃油编号", 1};
    }
    // The price must read as a positive number, so "0.0" or "abc" fails even though the text is
    // not empty.
    if (absentOrEmpty(car.money) || decimalValue(car.money) <= 0) return Failure{"请设置出租价格", 2};
    if (absentOrEmpty(car.address)) return Failure{"请设置交车地点", 3};
    const auto& documents = car.carCertificatePicState;
    // The documents pass only in state "1" or "9"; any other state, or none, fails.
    if (!documents || (*documents != "1" && *documents != "9")) return Failure{"请上传证件资料", 4};
    const auto& photos = car.carHeadPicState;
    // The photos fail when absent or in state "0" or "2"; every other state passes.
    if (!photos || *photos == "0" || *photos == "2") return Failure{"请上传车辆图片", 5};
    if (absentOrEmpty(car.jxbotLocation)) return Failure{"请填写JXBot收货地址", 6};
    return std::nullopt;
}

std::string declarationAddress(const std::string& webSite, const std::optional<std::string>& plateNum) {
    return webSite + "/agreement/new/" + "carOnlineState.html?plateNum=" +
           request::encodeQueryValue(plateNum.value_or(""));
}

}  // namespace mulan::morecarinfo
