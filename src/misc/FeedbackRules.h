#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace mulan::feedbackRules {

// The longest message text, in UTF-16 units.
inline constexpr std::size_t kLongestText = 2000;
// Row heights of the thread: under a text, for a photo, for a voice message.
inline constexpr double kTextRowExtra = 28;
inline constexpr double kPhotoRowHeight = 77;
inline constexpr double kVoiceRowHeight = 60;
inline constexpr double kTextFontSize = 14;
// A text is measured this much narrower than the table.
inline constexpr double kTextInset = 40;

// The feedback chat's own words, looked up by their English key in the strings table "QFFeedbackLocalizable"; a
// key without an entry is shown as it stands. "%d" in an entry is filled with `number`.
std::string localized(const std::string& key);
std::string localized(const std::string& key, long number);

// The text without white space and line breaks at either end.
std::string trimmingWhiteSpaceAndNewlines(std::string_view text);
// A text may be sent when, so trimmed, it holds 1 to kLongestText UTF-16 units.
bool isSendableText(std::string_view text);

// How long ago `date` was, seen at `now` (both seconds since 1970): "Just now" under a minute (or in the future),
// then whole minutes, whole hours, "Yesterday" and "The day before yesterday" by elapsed days, else "MM-dd" in the
// phone's zone.
std::string humanableInfo(double date, double now);
// The length of a voice message: whole seconds and a double quote (4.7 gives 4").
std::string durationText(double seconds);

// The row height of a message record in a table of that width: its text's height + kTextRowExtra, else
// kPhotoRowHeight for a photo, else kVoiceRowHeight.
double rowHeight(const nlohmann::json& record, double tableWidth);
// A record's truth entry ("is_failed"), false when absent.
bool flagOf(const nlohmann::json& record, const char* key);

}  // namespace mulan::feedbackRules
