#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The small builders the device screens share.
namespace mulan::device {

// A clear label in the system font.
std::shared_ptr<ui::Label> label(const std::string& text, const ui::Rect& frame, double fontSize,
                                 const ui::Color& colour);
// A 59-point picture centred in the panel `top` points down; the y under it.
double addPanelLogo(ui::View& panel, const std::string& image, double top);
// A centred line of #333333 text at `y`, one line high; the y under it.
double addCentredLine(ui::View& panel, const std::string& text, double y, double fontSize);

}  // namespace mulan::device
