#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace mulan::platform {

// One small logger for the whole client. Every message passes through redact() before it reaches a sink, so a
// token, password, sign or card number that slips into a message comes out masked; its control characters come
// out escaped ("\n", "\x1b"), so one message is always one line.
namespace log {

enum class Level { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

using Sink = std::function<void(Level, std::string_view message)>;

void setLevel(Level level);
Level level();
// Replaces the sink (stderr by default); returns the previous one so a test can restore it.
Sink setSink(Sink sink);

void write(Level level, std::string_view message);
inline void debug(std::string_view m) { write(Level::Debug, m); }
inline void info(std::string_view m) { write(Level::Info, m); }
inline void warn(std::string_view m) { write(Level::Warn, m); }
inline void error(std::string_view m) { write(Level::Error, m); }

// Masks the value of every secret-looking key in "key=value", "key: value" and JSON "key":"value" forms.
std::string redact(std::string_view message);

}  // namespace log
}  // namespace mulan::platform
