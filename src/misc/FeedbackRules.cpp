/*
 * Text rules for the feedback chat. They cover lookup of words from a bundled JSON table cached
 * per bundle location, trimming of white space and line breaks, and a send-length check in UTF-16
 * units. They also cover relative time texts, voice-length text, flag reading and row heights for
 * message records. localized feeds humanableInfo, and the trimming feeds isSendableText.
 */
#include "misc/FeedbackRules.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "Services/Models/Mapping.h"
#include "Utils/DateTexts.h"
#include "Utils/Extensions.h"
#include "Utils/TextLayout.h"
#include "Utils/Utf16.h"
#include "platform/Services.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"

namespace mulan::feedbackRules {

namespace {

constexpr const char* kStringsTable = "QFFeedbackLocalizable.json";

// The table of the installed bundle, read once per bundle folder.
const nlohmann::json& stringsTable() {
    // Keyed by the resource's path string, or by an empty key when no resource is found. Entries
    // are never removed, and map references stay valid across insertions, so returned references
    // last.
    static std::map<std::string, nlohmann::json> tables;
    const auto resource = platform::Services::current().home().resource(kStringsTable);
    const std::string where = resource ? resource->string() : std::string();
    auto found = tables.find(where);
    if (found != tables.end()) return found->second;
    // An unreadable or non-object file still caches an empty object, so every lookup falls back to
    // its key and the file is not read again.
    nlohmann::json table = nlohmann::json::object();
    if (resource) {
        const auto text = platform::files::read(*resource);
        // With exceptions off, bad text parses to a discarded value, which fails is_object.
        auto parsed = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (parsed.is_object()) {
            table = std::move(parsed);
        } else {
            platform::log::warn("the feedback strings table could not be read");
        }
    }
    return tables.emplace(where, std::move(table)).first->second;
}

// Line breaks as the platform counts them: LF, VT, FF, CR, NEL, LINE and PARAGRAPH SEPARATOR.
std::size_t lineBreakBytesAt(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    // One byte covers LF, VT, FF and CR, which are 0x0A to 0x0D.
    if (c >= 0x0A && c <= 0x0D) return 1;
    if (text.substr(at, 2) == "\xC2\x85") return 2;
    if (text.substr(at, 3) == "\xE2\x80\xA8" || text.substr(at, 3) == "\xE2\x80\xA9") return 3;
    return 0;
}

// Tests the last 1, 2 and 3 bytes for a break of exactly that length. A multi-byte break at the
// end is therefore found only when its whole sequence is there.
std::size_t lineBreakBytesBefore(std::string_view text) {
    for (std::size_t bytes = 1; bytes <= 3 && bytes <= text.size(); ++bytes) {
        if (lineBreakBytesAt(text, text.size() - bytes) == bytes) return bytes;
    }
    return 0;
}

}  // namespace

std::string localized(const std::string& key) {
    const auto& table = stringsTable();
    auto found = table.find(key);
    return found != table.end() && found->is_string() ? found->get<std::string>() : key;
}

std::string localized(const std::string& key, long number) {
    std::string text = localized(key);
    if (auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
}

std::string trimmingWhiteSpaceAndNewlines(std::string_view text) {
    // Alternates white-space trimming and line-break removal until a whole pass removes nothing.
    // Each can uncover the other, as in space, newline, space.
    for (;;) {
        const std::string_view before = text;
        text = Extensions::trimmingWhiteSpace(text);
        while (!text.empty()) {
            if (const auto bytes = lineBreakBytesAt(text, 0)) {
                text.remove_prefix(bytes);
            } else if (const auto tail = lineBreakBytesBefore(text)) {
                text.remove_suffix(tail);
            } else {
                break;
            }
        }
        // Only ends are ever removed, so an unchanged size means the pass did nothing.
        if (text.size() == before.size()) return std::string(text);
    }
}

bool isSendableText(std::string_view text) {
    // Counts after trimming, so a text of only spaces and newlines has 0 units and can't be sent.
    // 2000 characters of 2 units each give 4000 units and are too long.
    const std::size_t units = utf16::length(trimmingWhiteSpaceAndNewlines(text));
    return units >= 1 && units <= kLongestText;
}

std::string humanableInfo(double date, double now) {
    // The difference is negative for a past date, so anything later than 60 seconds ago, the
    // future included, is "Just now".
    const double seconds = date - now;
    if (seconds > -60) return localized("Just now");
    const double minutes = -seconds / 60;
    // Truncated: 150 seconds ago gives 2 minutes.
    if (minutes < 60) return localized("%d minutes ago", static_cast<long>(minutes));
    const double hours = minutes / 60;
    if (hours < 24) return localized("%d hours ago", static_cast<long>(hours));
    // Days are elapsed 24-hour spans, not calendar days. 30 hours gives 1, "Yesterday"; 72 hours
    // gives 3 and falls through to the date.
    const auto days = static_cast<long>(hours / 24);
    if (days == 2) return localized("The day before yesterday");
    if (days == 1) return localized("Yesterday");
    return dateTexts::confromOnlyMD(date);
}

std::string durationText(double seconds) {
    // Truncates toward zero: 4.7 gives 4, and -0.5 gives 0.
    return std::to_string(static_cast<long>(std::trunc(seconds))) + "\"";
}

bool flagOf(const nlohmann::json& record, const char* key) {
    if (!record.is_object()) return false;
    auto found = record.find(key);
    if (found == record.end()) return false;
    if (found->is_boolean()) return found->get<bool>();
    // A number counts as true when nonzero; strings and every other kind count as false.
    if (found->is_number()) return found->get<double>() != 0;
    return false;
}

double rowHeight(const nlohmann::json& record, double tableWidth) {
    const std::string content = mapping::textAt(record, "content").value_or("");
    if (!content.empty()) {
        // A record with text is sized by that text even when it also has a pic_id.
        return textLayout::calculateTextHeight(content, tableWidth - kTextInset, kTextFontSize) + kTextRowExtra;
    }
    return mapping::textAt(record, "pic_id").value_or("").empty() ? kVoiceRowHeight : kPhotoRowHeight;
}

}  // namespace mulan::feedbackRules
