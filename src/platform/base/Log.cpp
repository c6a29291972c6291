/*
 * Routes log messages to a sink. write drops messages below the current level, which starts from
 * $MULAN_LOG and defaults to warn. It then masks secret-looking values, escapes control characters
 * and passes the result to the sink under a mutex. The default sink prints to stderr with the
 * level's name, and setSink swaps it, returning the old one. The level is atomic, so it is checked
 * without the lock.
 */
#include "platform/base/Log.h"

#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace mulan::platform::log {

namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Sink& currentSink() {
    static Sink sink = [](Level level, std::string_view message) {
        // Indexed by level; Off never reaches the sink because write returns before it.
        static constexpr std::array<const char*, 4> names{"debug", "info", "warn", "error"};
        std::fprintf(stderr, "[mulan %s] %.*s\n", names[static_cast<int>(level)], static_cast<int>(message.size()),
                     message.data());
    };
    return sink;
}

Level initialLevel() {
    const char* env = std::getenv("MULAN_LOG");
    // An unknown value falls back to warn, like an unset one.
    if (!env) return Level::Warn;
    const std::string value(env);
    if (value == "debug") return Level::Debug;
    if (value == "info") return Level::Info;
    if (value == "error") return Level::Error;
    if (value == "off") return Level::Off;
    return Level::Warn;
}

std::atomic<Level>& currentLevel() {
    static std::atomic<Level> level{initialLevel()};
    return level;
}

// Keys whose values never reach a log. Matched case-insensitively at the end of a key.
constexpr std::array<std::string_view, 11> kSecretKeys{"token",  "password", "passwd", "pwd",   "sign",  "cvn2",
                                                       "cardno", "bankcard", "secret", "cookie", "authorization"};

bool isKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

bool isSecretKey(std::string_view key) {
    std::string lower;
    lower.reserve(key.size());
    for (char c : key) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (auto secret : kSecretKeys) {
        // Suffix match on the lower-cased key: "accessToken" ends in "token" and "design" ends in
        // "sign", so both are secret.
        if (lower.size() >= secret.size() && lower.compare(lower.size() - secret.size(), secret.size(), secret) == 0) {
            return true;
        }
    }
    return false;
}

// Control characters (C0, DEL and the UTF-8 forms of C1) written as escapes, so that a value from outside (a request
// path with "%0a", a terminal escape) can neither start a forged log line nor drive the terminal.
std::string escapeControls(std::string_view message) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
        const auto c = static_cast<unsigned char>(message[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            // Other C0 controls and DEL become hex escapes, e.g. ESC (0x1B) → "\x1b".
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        } else if (c == 0xC2 && i + 1 < message.size() && static_cast<unsigned char>(message[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(message[i + 1]) <= 0x9F) {
            const auto code = static_cast<unsigned char>(message[++i]);
            out += "\\u00";
            out.push_back(kHex[code >> 4]);
            out.push_back(kHex[code & 0x0F]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

}  // namespace

void setLevel(Level level) { currentLevel() = level; }
Level level() { return currentLevel(); }

Sink setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void write(Level level, std::string_view message) {
    // With the level set to Off every level is below it, so nothing is logged.
    if (level < currentLevel() || level == Level::Off) return;
    // Redaction runs on the raw text, so an unescaped newline still ends an unquoted value.
    const std::string safe = escapeControls(redact(message));
    std::lock_guard lock(sinkMutex());
    // An empty sink silences output.
    if (currentSink()) currentSink()(level, safe);
}

std::string redact(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isKeyChar(text[i])) {
            out.push_back(text[i++]);
            continue;
        }
        // A key: a run of key characters, optionally closed by a quote, then '=' or ':'.
        std::size_t keyEnd = i;
        while (keyEnd < text.size() && isKeyChar(text[keyEnd])) ++keyEnd;
        std::string_view key = text.substr(i, keyEnd - i);
        out.append(key);
        i = keyEnd;
        // A key that is not secret is copied, and scanning resumes right after it.
        if (!isSecretKey(key)) continue;
        std::size_t j = i;
        // Allows a closing quote after the key, as in JSON "password": "x".
        if (j < text.size() && (text[j] == '"' || text[j] == '\'')) ++j;
        while (j < text.size() && text[j] == ' ') ++j;
        // Without '=' or ':' the text after the key is scanned normally, so "token expired" is
        // left as it is.
        if (j >= text.size() || (text[j] != '=' && text[j] != ':')) continue;
        ++j;
        while (j < text.size() && text[j] == ' ') ++j;
        // The separator and the spaces around it are kept.
        out.append(text.substr(i, j - i));
        i = j;
        // The value: a quoted string or a run up to the next separator.
        if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
            const char quote = text[i];
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != quote) end += (text[end] == '\\' ? 2 : 1);
            out.push_back(quote);
            out.append("***");
            i = std::min(end, text.size());
        } else {
            std::size_t end = i;
            // An unquoted value runs to the next separator: "a=1&sign=xyz&b=2" →
            // "a=1&sign=***&b=2".
            while (end < text.size() && text[end] != '&' && text[end] != ',' && text[end] != ' ' && text[end] != '}' &&
                   text[end] != ';' && text[end] != '\n') {
                ++end;
            }
            // An empty value stays empty rather than becoming "***".
            if (end > i) out.append("***");
            i = end;
        }
    }
    return out;
}

}  // namespace mulan::platform::log
