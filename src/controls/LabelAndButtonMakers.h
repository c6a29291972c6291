#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mulan {

// The amount label: a prefix ("￥") just left of the label's frame, then the amount directly followed by a suffix
// ("/天"), each in its own font and colour, left-aligned. The caller sets the frame afterwards (44 points high).
namespace RentMoney {

std::shared_ptr<ui::Label> initWithPreString(const std::optional<std::string>& preString, const ui::Font& preFont,
                                             const ui::Color& PreColor, const std::optional<std::string>& money,
                                             const ui::Font& moneyFont, const ui::Color& moneyColoe,
                                             const std::optional<std::string>& sufString, const ui::Font& sufFont,
                                             const ui::Color& sufColor);

}  // namespace RentMoney

// A plain (custom-type) button with a background picture and a title for the normal state and the action on a tap.
namespace CustomButton {

std::shared_ptr<ui::Button> customButton(const ui::Rect& frame, const std::optional<std::string>& title,
                                         const std::optional<std::string>& backgroundImage, const void* target,
                                         ui::Control::Action selector);

}  // namespace CustomButton

// A label with a text, the system font of a size, an alignment, a clear background and a text colour.
namespace JXCustom {

std::shared_ptr<ui::Label> labelWithTitle(const std::string& title, const ui::Rect& rect, double fontSize,
                                          const ui::Color& fontColor, ui::TextAlignment textAlignment);

}  // namespace JXCustom
}  // namespace mulan
