/*
 * Converts between UTF-8 text and the UTF-16 code-unit indices and lengths the client counts in,
 * by decoding one code point at a time and counting one unit below U+10000 and two above. A byte
 * that does not begin a complete sequence decodes to U+FFFD and advances by one byte, so every
 * walk moves forward and ends on malformed input. The index functions rescan from the start on
 * each call.
 */
#include "platform/base/Utf16.h"

namespace mulan::utf16 {

namespace {
constexpr char32_t kInvalid = 0xFFFD;

std::size_t unitsOf(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
}  // namespace

// Requires offset < text.size(); checks only the lead-byte form and the continuation bytes.
char32_t decode(std::string_view text, std::size_t offset, std::size_t* bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(offset);
    std::size_t need = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        *bytes = 1;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        need = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        need = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        need = 3;
        cp = lead & 0x07;
    } else {
        *bytes = 1;
        return kInvalid;
    }
    // The sequence must end inside the text: a three-byte lead at offset 4 of a 6-byte string
    // needs indices 5 and 6, so it is rejected.
    if (offset + need >= text.size()) {
        *bytes = 1;
        return kInvalid;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        if ((byte(offset + i) & 0xC0) != 0x80) {
            *bytes = 1;
            return kInvalid;
        }
        cp = (cp << 6) | (byte(offset + i) & 0x3F);
    }
    *bytes = need + 1;
    return cp;
}

std::size_t length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) units += unitsOf(decode(text, i, &n));
    return units;
}

std::size_t byteOffset(std::string_view text, std::size_t index) {
    std::size_t units = 0;
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        const std::size_t width = unitsOf(decode(text, i, &n));
        // An index that falls inside a surrogate pair returns the pair's first byte; an index at
        // or past the length returns text.size().
        if (units + width > index) return i;
        units += width;
    }
    return text.size();
}

std::string substring(std::string_view text, std::size_t from, std::size_t count) {
    std::size_t start = text.size(), end = text.size();
    std::size_t units = 0;
    const std::size_t last = count == std::string::npos ? std::string::npos : from + count;
    bool started = false;
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        const std::size_t width = unitsOf(decode(text, i, &n));
        // A start that falls inside a surrogate pair takes the whole pair: for a character above
        // U+FFFF followed by "x", from 1 starts at byte 0.
        if (!started && units + width > from) {
            start = i;
            started = true;
        }
        // The end is the first character starting at or after from+count, so a pair straddling the
        // end is kept whole; count npos runs to the end, while a from at or past the length, or a
        // count of 0, gives "".
        if (last != std::string::npos && units >= last) {
            end = i;
            break;
        }
        units += width;
    }
    if (!started || start >= end) return {};
    return std::string(text.substr(start, end - start));
}

std::string prefix(std::string_view text, std::size_t maxUnits) {
    std::size_t units = 0;
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        const std::size_t width = unitsOf(decode(text, i, &n));
        // A pair that would pass maxUnits is left out whole, never split.
        if (units + width > maxUnits) return std::string(text.substr(0, i));
        units += width;
    }
    return std::string(text);
}

char16_t unitAt(std::string_view text, std::size_t index) {
    std::size_t units = 0;
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        const char32_t cp = decode(text, i, &n);
        const std::size_t width = unitsOf(cp);
        if (index < units + width) {
            if (width == 1) return static_cast<char16_t>(cp);
            const char32_t v = cp - 0x10000;
            // Example: for U+1F600, v is 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D and
            // the low unit is 0xDC00 + 0x200 = 0xDE00.
            return index == units ? static_cast<char16_t>(0xD800 + (v >> 10)) : static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
        units += width;
    }
    // An index at or past the length gives 0.
    return 0;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        const char32_t cp = decode(text, i, &n);
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate followed by a low one joins into one code point; a lone surrogate of
        // either kind becomes U+FFFD.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = kInvalid;
        }
        appendUtf8(out, cp);
    }
    return out;
}

}  // namespace mulan::utf16
