#pragma once

#include "platform/ui/TextField.h"

namespace mulan {

// A length limit for text fields: the maximum length is the field's tag (11 for a phone number, 16 for a
// password), counted in UTF-16 units. The screen sets the tag, then calls addLimitLengthAction once.
namespace LimitLength {

// The key of the shake animation and how long it runs.
constexpr const char* kShakeKey = "TextFieldShake";
constexpr double kShakeDuration = 0.5;

// Runs limitLengthByTag after every change of the field's text (typing, pasting, the input method).
void addLimitLengthAction(ui::TextField& field);
// When the text is longer than the tag (taken as unsigned, so a negative tag never cuts), shakes the field and
// keeps the first units up to the limit; a cut that would split a character made of two units cuts before it.
void limitLengthByTag(ui::TextField& field);
// Shakes the field sideways for half a second: its centre moves through centre, −5, +5 three times and back to
// the centre, horizontally only. The frame does not change.
void shake(ui::TextField& field);

}  // namespace LimitLength
}  // namespace mulan
