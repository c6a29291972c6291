/*
 * Maps absent values, JSON null and the text "(null)" to the empty text; other values pass through
 * unchanged.
 */
#include "Utils/DealString.h"

namespace mulan::text {

std::string dealString(const std::optional<std::string>& value) {
    if (!value || *value == "(null)") return std::string();
    return *value;
}

nlohmann::json dealString(const nlohmann::json& value) {
    if (value.is_null()) return "";
    if (value.is_string()) return dealString(std::optional<std::string>(value.get<std::string>()));
    return value;
}

}  // namespace mulan::text
