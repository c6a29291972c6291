/*
 * Builds the plain views that the device panels stack from top to bottom: a clear label in the
 * system font, a 59-point picture centred in the panel and a centred line of text; the last two
 * add themselves to the panel and return the y just below, so the next piece can start there.
 */
#include "device/JXBotPanels.h"

#include "controls/Style.h"
#include "platform/ui/ImageView.h"

namespace mulan::device {

std::shared_ptr<ui::Label> label(const std::string& text, const ui::Rect& frame, double fontSize,
                                 const ui::Color& colour) {
    auto made = std::make_shared<ui::Label>(frame);
    made->setText(text);
    made->setFont(ui::Font::system(fontSize));
    made->setTextColor(colour);
    made->setBackgroundColor(ui::Color::clear());
    return made;
}

double addPanelLogo(ui::View& panel, const std::string& image, double top) {
    // The x centres the 59-point picture: on a 375-wide panel it starts at (375 − 59) / 2 = 158.
    auto logo = std::make_shared<ui::ImageView>(ui::Rect{(panel.frame().width() - 59) / 2, top, 59, 59});
    logo->setImage(ui::imageNamed(image));
    panel.addSubview(logo);
    return top + 59;
}

double addCentredLine(ui::View& panel, const std::string& text, double y, double fontSize) {
    const double height = fontSize + 6;
    auto line = label(text, {0, y, panel.frame().width(), height}, fontSize, style::ink());
    line->setTextAlignment(ui::TextAlignment::Center);
    panel.addSubview(line);
    return y + height;
}

}  // namespace mulan::device
