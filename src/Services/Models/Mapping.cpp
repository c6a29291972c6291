/*
 * Helpers the records share for reading server JSON. Any scalar becomes text, and an object's key
 * is read as text. Numbers parse leniently from a text's start, giving 0 on failure. Whole
 * documents parse without throwing, and dropped fields are logged as warnings.
 */
#include "Services/Models/Mapping.h"

#include <charconv>
#include <cmath>

#include "platform/base/Log.h"

namespace mulan::mapping {

namespace {

// The text from its first non-blank character, with a leading "+" dropped (from_chars takes only "-").
std::string_view numberStart(std::string_view text) {
    auto start = text.find_first_not_of(" \t\n\r\f\v");
    if (start == std::string_view::npos) return {};
    text.remove_prefix(start);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return text;
}

}  // namespace

std::string numberText(double value) {
    char buffer[40];
    std::to_chars_result result{};
    // Whole finite values below 1e16 in magnitude print as integers, well inside long long's
    // range: 42.0 gives "42" and -0.0 gives "0". Everything else goes to the general format with
    // 16 significant digits, so 2.5 gives "2.5" and 1e20 gives "1e+20".
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e16) {
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    } else {
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 16);
    }
    return std::string(buffer, result.ptr);
}

std::optional<std::string> text(const json& value) {
    switch (value.type()) {
        case json::value_t::string:
            return value.get_ref<const std::string&>();
        case json::value_t::boolean:
            return std::string(value.get<bool>() ? "1" : "0");
        case json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case json::value_t::number_float:
            return numberText(value.get<double>());
        // Null, arrays and objects have no text form, so a field holding one reads as absent.
        default:
            return std::nullopt;
    }
}

std::optional<std::string> textAt(const json& object, std::string_view key) {
    if (!object.is_object()) return std::nullopt;
    auto found = object.find(key);
    return found == object.end() ? std::nullopt : text(*found);
}

double leadingNumber(std::string_view text) {
    auto digits = numberStart(text);
    double value = 0;
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars reads only the leading number and ignores the rest: "12.5km" gives 12.5, while
    // "abc" or an empty text gives 0. It also accepts "inf" and "nan", which the isfinite test
    // turns into 0.
    if (result.ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

long long leadingInteger(std::string_view text) {
    auto digits = numberStart(text);
    long long value = 0;
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Parsing stops at the first non-digit, so "12.9" gives 12; a value past long long's range
    // fails and gives 0.
    return result.ec == std::errc() ? value : 0;
}

std::optional<json> parse(std::string_view text) {
    // With exceptions off, malformed input comes back as a discarded value instead of throwing.
    json value = json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

void warnDropped(std::string_view record, std::string_view field, std::string_view reason) {
    std::string message = "record ";
    message.append(record);
    // Without a field the message is "record CarModel: reason"; with one it is "record
    // CarModel.id: reason".
    if (!field.empty()) message.append(".").append(field);
    message.append(": ").append(reason);
    platform::log::warn(message);
}

}  // namespace mulan::mapping
