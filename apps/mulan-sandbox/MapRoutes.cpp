/*
 * Registers the handler by which an owner saves the hand-over place of one of his cars. It
 * compares the phone in the caller's account record with the car's ownerPhone. It then checks that
 * latitude lies within ±90 and longitude within ±180, each as a whole decimal text, and that an
 * address is given, and stores the three texts as sent through the entry's movePlace.
 */
#include "mulan-sandbox/MapRoutes.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/CarCatalogue.h"

namespace mulan::sandbox {

namespace {

// A whole decimal text within [-limit, limit]; nothing for anything else.
std::optional<double> savedDegreesWithin(const std::string& text, double limit) {
    double value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading whitespace or '+', and it stops early on "12.5x", which is then
    // refused because stop is not at the end. "91" parses but fails the latitude limit.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) || std::abs(value) > limit) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void registerMapRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue) {
    api.handle(clientPath("NWSearch", "saveCarAddresstRequestWithCarId:"),
               [&accounts, &catalogue](const ApiCall& call) {
        const auto* car = catalogue.find(call.param("id"));
        const auto user = accounts.userRecord(*call.userId);
        const auto phoneField = user.is_object() ? user.find("phone") : user.end();
        const std::string phone = phoneField != user.end() && phoneField->is_string() ? phoneField->get<std::string>() : "";
        // A car that does not exist and a car owned by someone else get the same refusal.
        if (!car || car->ownerPhone != phone) return envelope::failure(envelope::kBadParameter, "无权修改该车辆");
        const std::string latitude = call.param("latitude");
        const std::string longitude = call.param("longitude");
        const std::string address = call.param("address");
        // The texts are stored as sent, so "45.0" stays "45.0" rather than being rewritten as a
        // number.
        if (!savedDegreesWithin(latitude, 90) || !savedDegreesWithin(longitude, 180) || address.empty()) {
            return envelope::failure(envelope::kBadParameter, "参数错误");
        }
        car->movePlace(latitude, longitude, address);
        return envelope::success();
    });
}

}  // namespace mulan::sandbox
