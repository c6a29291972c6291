/*
 * Keeps the defaults as one JSON object in memory, backed by a file, with registered values as a
 * fallback. The constructor loads the file, or sets it aside, or marks it refused. Every typed
 * reader goes through find and converts what it finds. set and remove rewrite the whole file at
 * once through synchronize. When the file is refused, writes are skipped and changes live only in
 * memory.
 */
#include "platform/base/Defaults.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "platform/Services.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"

namespace mulan::platform {

Defaults::Defaults(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    // A missing file means an empty store with no notice; the first change creates it.
    if (!std::filesystem::exists(file_, ec)) return;
    // The permission probe comes before reading, so an unreadable file is never taken for a
    // damaged one and renamed.
    if (files::isRefused(file_)) {
        refused_ = refusalUntold_ = true;
        log::warn("the defaults file cannot be read or written for its permissions; it is left as it is and the "
                  "settings are kept in memory only");
        return;
    }
    const auto size = std::filesystem::file_size(file_, ec);
    // When file_size fails, ec is set, tooLarge stays false and the read is still attempted.
    const bool tooLarge = !ec && size > kMaxFileBytes;
    auto text = tooLarge ? std::nullopt : files::read(file_);
    // Text that cannot be read yields a discarded value, so it takes the set-aside path below.
    auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
    if (!json.is_discarded() && json.is_object()) {
        values_ = std::move(json);
        return;
    }
    auto aside = file_;
    aside += ".damaged";
    // lost_ is set whether or not the rename succeeds.
    std::filesystem::rename(file_, aside, ec);
    lost_ = true;
    log::warn(tooLarge ? "the defaults file was too large and was set aside; starting with empty defaults"
                       : "the defaults file was damaged and was set aside; starting with empty defaults");
}

Defaults& Defaults::standard() { return Services::current().defaults(); }

// A stored value shadows a registered one with the same key.
const nlohmann::json* Defaults::find(const std::string& key) const {
    if (auto it = values_.find(key); it != values_.end()) return &*it;
    if (auto it = registered_.find(key); it != registered_.end()) return &*it;
    return nullptr;
}

bool Defaults::contains(const std::string& key) const { return find(key) != nullptr; }

nlohmann::json Defaults::object(const std::string& key) const {
    const auto* value = find(key);
    return value ? *value : nlohmann::json();
}

std::optional<std::string> Defaults::string(const std::string& key) const {
    const auto* value = find(key);
    if (!value || value->is_null()) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    // Booleans read as "1" or "0".
    if (value->is_boolean()) return value->get<bool>() ? "1" : "0";
    if (value->is_number()) return value->dump();
    return std::nullopt;
}

double Defaults::number(const std::string& key) const {
    const auto* value = find(key);
    if (!value) return 0;
    if (value->is_number()) return value->get<double>();
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    // strtod takes the leading number: "12abc" → 12, "abc" → 0.
    if (value->is_string()) return std::strtod(value->get_ref<const std::string&>().c_str(), nullptr);
    return 0;
}

long long Defaults::integer(const std::string& key) const {
    constexpr long long kLargest = std::numeric_limits<long long>::max();
    const auto* value = find(key);
    // Unsigned values above the signed range clamp, e.g. 2^64 - 1 → kLargest.
    if (value && value->is_number_unsigned()) return std::min<std::uint64_t>(value->get<std::uint64_t>(), kLargest);
    if (value && value->is_number_integer()) return value->get<long long>();
    // A value beyond the range gives its nearest end, as the phone reads a long number; not a number gives 0.
    const double read = number(key);
    if (std::isnan(read)) return 0;
    // 0x1p63 is 2^63, the first double past the range: 1e19 → kLargest, while -5.7 truncates to
    // -5.
    if (read >= 0x1p63) return kLargest;
    if (read < -0x1p63) return std::numeric_limits<long long>::min();
    return static_cast<long long>(read);
}

bool Defaults::boolean(const std::string& key) const {
    const auto* value = find(key);
    if (!value) return false;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        // Any other string falls through to number(): "2" is true, and "no" reads as 0, so it is
        // false.
        if (text == "YES" || text == "yes" || text == "true" || text == "Y" || text == "y") return true;
    }
    return number(key) != 0;
}

std::optional<std::vector<std::string>> Defaults::stringList(const std::string& key) const {
    const auto* value = find(key);
    if (!value || !value->is_array()) return std::nullopt;
    std::vector<std::string> list;
    for (const auto& item : *value) {
        // Other scalars become their JSON text, while nulls and nested values are dropped:
        // ["a",1,null,[2]] → ["a","1"].
        if (item.is_string()) list.push_back(item.get<std::string>());
        else if (!item.is_structured() && !item.is_null()) list.push_back(item.dump());
    }
    return list;
}

void Defaults::set(const std::string& key, nlohmann::json value) {
    // Setting null is the same as removing the key.
    if (value.is_null()) {
        remove(key);
        return;
    }
    values_[key] = std::move(value);
    changed();
}

void Defaults::remove(const std::string& key) {
    // Removing an absent key writes nothing.
    if (values_.erase(key) > 0) changed();
}

void Defaults::registerDefaults(const nlohmann::json& values) {
    if (!values.is_object()) return;
    // Registered values answer only through find and are never written to the file.
    for (const auto& [key, value] : values.items()) registered_[key] = value;
}

void Defaults::changed() {
    // Written through at once: the client may be stopped at any moment, like a phone app.
    synchronize();
}

bool Defaults::synchronize() {
    if (refused_) return false;
    // Writes the whole stored object, indented two spaces, with writeAtomically's default
    // owner-only mode.
    if (files::writeAtomically(file_, values_.dump(2))) return true;
    log::error("cannot write the defaults file " + file_.string());
    return false;
}

}  // namespace mulan::platform
