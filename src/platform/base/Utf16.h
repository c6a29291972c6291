#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mulan::utf16 {

// Texts are UTF-8; lengths and positions are counted in UTF-16 units, as the phone counts them. A character
// outside the basic plane (an emoji, say) counts 2. Malformed bytes count 1 each and are kept as they are.

std::size_t length(std::string_view text);
// The byte offset of UTF-16 position `index`; a position inside a surrogate pair moves back to the pair's start;
// a position past the end gives text.size().
std::size_t byteOffset(std::string_view text, std::size_t index);
// The units [from, from + count) of `text`, widened so that no character is split: a start inside a pair moves
// back, an end inside a pair moves forward.
std::string substring(std::string_view text, std::size_t from, std::size_t count = std::string::npos);
// The first `maxUnits` units, never splitting a character: a cut inside a pair cuts before it.
std::string prefix(std::string_view text, std::size_t maxUnits);
// The unit at `index` (a surrogate for characters outside the basic plane); 0 past the end.
char16_t unitAt(std::string_view text, std::size_t index);
// Converts between UTF-8 and UTF-16.
std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view text);
// Decodes the code point at byte `offset` and tells how many bytes it took (1 for a malformed byte).
char32_t decode(std::string_view text, std::size_t offset, std::size_t* bytes);
// A combining mark (Unicode general category M, version 14): it belongs to the character before it.
bool isCombiningMark(char32_t codePoint);
// The units split into composed character sequences: a character (one unit, or a surrogate pair) with the
// combining marks that follow it. A lone surrogate is a sequence of its own.
std::vector<std::u16string_view> composedSequences(std::u16string_view units);

}  // namespace mulan::utf16
