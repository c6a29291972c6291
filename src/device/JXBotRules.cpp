/*
 * Decides from plain answer texts what the device screens show: which bind screen, button and step
 * count follow from the delivery address and device state, which address field fails first, and
 * how the statistics titles, years, figures and dial font are written. Each function works only
 * from its arguments and keeps no state, so they can be called in any order.
 */
#include "device/JXBotRules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Utils/Extensions.h"
#include "Utils/TextRules.h"

namespace mulan::jxbot {

int obdStateValue(const std::optional<std::string>& obdState) {
    return obdState ? Extensions::intValue(*obdState) : 0;
}

BindScreenState bindScreenState(const std::optional<std::string>& jxbotLocation,
                                const std::optional<std::string>& obdState) {
    // The address is checked first: with none, absent or empty, the device state is never read, so
    // a state of "1" without an address still gives the form.
    if (!jxbotLocation || jxbotLocation->empty()) return BindScreenState::AddressForm;
    switch (obdStateValue(obdState)) {
        case ObdStateInReview: return BindScreenState::Waiting;
        case ObdStateShipped: return BindScreenState::Activate;
        case ObdStateNotInstalled: return BindScreenState::NotInstalled;
        default: return BindScreenState::Other;
    }
}

std::optional<BindButton> bindButton(BindScreenState state) {
    switch (state) {
        case BindScreenState::AddressForm: return BindButton{"确定", 0};
        case BindScreenState::Waiting: return BindButton{"确定", 2};
        case BindScreenState::Activate: return BindButton{"扫描JXBot二维码", 1};
        case BindScreenState::NotInstalled: return BindButton{"在线客服", 3};
        case BindScreenState::Other: break;
    }
    return std::nullopt;
}

int reachedSteps(const std::optional<std::string>& jxbotLocation, const std::optional<std::string>& obdState) {
    if (!jxbotLocation || jxbotLocation->empty()) return 1;
    // With an address, a state that reads 1 gives 3; every other state, including an absent one,
    // gives 2.
    return obdStateValue(obdState) == ObdStateShipped ? 3 : 2;
}

std::optional<AddressProblem> checkAddress(const AddressForm& form) {
    if (Extensions::isEmpty(form.name)) return AddressProblem{"请输入收货人姓名", AddressField::Name};
    if (Extensions::isEmpty(form.phone) || !textRules::validateMobile(form.phone)) {
        return AddressProblem{"请输入11位正确的手机号", AddressField::Phone};
    }
    if (Extensions::isEmpty(form.area)) return AddressProblem{"请选择所在地区", AddressField::None};
    if (Extensions::isEmpty(form.detail)) return AddressProblem{"请输入详细地址", AddressField::Detail};
    // The emoji checks come after every emptiness check, so an empty detail is reported before an
    // emoji in the name.
    if (Extensions::stringContainsEmoji(form.detail)) return AddressProblem{"详细地址中含有特殊字符", AddressField::Detail};
    if (Extensions::stringContainsEmoji(form.name)) return AddressProblem{"收货人姓名中含有特殊字符", AddressField::Name};
    return std::nullopt;
}

std::string joinedAddress(const AddressForm& form) { return form.area + form.detail; }

std::string openingMonthTitle(const std::string& today) {
    // Reads fixed positions of "yyyyMMdd": "20260305" gives "2026年03月"; a text shorter than four
    // characters makes the second substr throw std::out_of_range.
    return today.substr(0, 4) + "年" + today.substr(4, 2) + "月";
}

std::string pickedMonthTitle(int year, const std::string& month) { return std::to_string(year) + "年" + month + "月"; }

std::vector<int> statisticsYears(int currentYear) {
    constexpr int kFirstYear = 2014;
    std::vector<int> years;
    for (int year = kFirstYear; year <= currentYear; ++year) years.push_back(year);
    // With a clock before 2014 the loop adds nothing, and the current year alone keeps the year
    // column from being empty.
    if (years.empty()) years.push_back(currentYear);
    return years;
}

std::string figureText(const std::optional<std::string>& figure) {
    float value = 0;
    if (figure) {
        // As a platform number reads a text: the leading number, 0 when there is none.
        value = std::strtof(figure->c_str(), nullptr);
        // strtof returns ±HUGE_VAL on overflow, and texts such as "inf" or "nan" also parse, so
        // any non-finite result is shown as 0.00.
        if (!std::isfinite(value)) value = 0;
    }
    char text[64];
    // 64 bytes hold any finite float at two decimals: the largest float is about 3.4e38, which is
    // 39 digits plus ".00".
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

double totalCostFontSize(double screenWidth) { return screenWidth <= 320 ? 40 : 60; }

}  // namespace mulan::jxbot
