#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The colours and small builders the device screens share.
namespace mulan::device {

inline const ui::Color kAccent = ui::Color::rgb(0x00, 0x69, 0xB7);
inline const ui::Color kBackground = ui::Color::rgb(0xF6, 0xF6, 0xF6);
inline const ui::Color kMainText = ui::Color::rgb(0x33, 0x33, 0x33);
inline const ui::Color kSecondText = ui::Color::rgb(0x99, 0x99, 0x99);
inline const ui::Color kBorder = ui::Color::rgb(0xC5, 0xC5, 0xC5);

// A clear label in the system font.
std::shared_ptr<ui::Label> label(const std::string& text, const ui::Rect& frame, double fontSize,
                                 const ui::Color& colour);
// A 59-point picture centred in the panel `top` points down; the y under it.
double addPanelLogo(ui::View& panel, const std::string& image, double top);
// A centred line of #333333 text at `y`, one line high; the y under it.
double addCentredLine(ui::View& panel, const std::string& text, double y, double fontSize);

}  // namespace mulan::device
