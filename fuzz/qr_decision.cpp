// A scanned, photographed or typed QR text through the scanner's decision, from each of its three openers and
// with or without a known car: only a service page opens at once, a device code is the text's first eleven
// characters and never splits one, and a coupon code is the whole text.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "controls/JSObjectUtil.h"
#include "platform/base/Config.h"
#include "platform/base/Utf16.h"
#include "rules/QrCodeRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mulan;
    using qrcode::QrAction;
    static const platform::Config config(nlohmann::json{{"webHost", "m.mulanzuche.example:443"},
                                                        {"serviceHosts", {"www.mulanzuche.example"}}});
    const std::string text(fuzz::text(data, size));
    const bool servicePage = JSObjectUtil::isServicePage(text, config);
    if (servicePage) {
        std::string scheme = text.substr(0, 8);
        for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        fuzz::require(scheme == "https://", "a page that is not https counts as the service's");
    }

    const std::optional<std::string> cars[] = {std::nullopt, std::string(), std::string("20001")};
    for (int enterType : {QrCodeEnterTypeHome, QrCodeEnterTypeCoupon, QrCodeEnterTypeJXBot}) {
        for (const auto& car : cars) {
            const auto decision = qrcode::decide(text, enterType, car, car, servicePage);
            switch (decision.action) {
            case QrAction::OpenLink:
                fuzz::require(servicePage && decision.code == text, "a link opens without being a service page");
                break;
            case QrAction::AskLink:
                fuzz::require(qrcode::isLink(text) && decision.code == text, "a text that is no link asks to open");
                break;
            case QrAction::BindDevice:
            case QrAction::AskBindDevice:
                // The device screen always names its car; from home, a device is bound only to a known car.
                fuzz::require(decision.carId == car.value_or(""), "a device is bound to another car");
                if (enterType != QrCodeEnterTypeJXBot) {
                    fuzz::require(!decision.carId.empty(), "a device is bound from home to no car");
                }
                fuzz::require(text.starts_with(decision.code), "a device code is not the start of the text");
                fuzz::require(utf16::length(decision.code) <= qrcode::kDeviceCodeLength &&
                                  utf16::length(decision.code) + 1 >= qrcode::kDeviceCodeLength,
                              "a device code has another length than eleven");
                break;
            case QrAction::ShortCode:
                fuzz::require(utf16::length(text) < qrcode::kDeviceCodeLength, "a long code counts as short");
                break;
            case QrAction::NoCar:
                fuzz::require(enterType != QrCodeEnterTypeJXBot, "the device screen's own car went missing");
                break;
            case QrAction::ActivateCoupon:
                fuzz::require(decision.code == text, "a coupon code is not the whole text");
                break;
            }
        }
    }
    return 0;
}
