/*
 * Builds the views the car-need screens share: plain labels and pictures, the pick-up place button
 * and its fitting, head pictures, and the place map. placeButton stores its text label under a
 * private tag, so setPlace can fill only buttons that placeButton made.
 */
#include "booking/NeedRentCarViews.h"

#include <algorithm>

#include "Utils/RemoteImage.h"
#include "Utils/TextLayout.h"
#include "booking/NeedRentCarRules.h"
#include "controls/Style.h"
#include "search/DetailLocalMapViewController.h"

namespace mulan::needviews {

namespace {
// This tag must differ from any other subview's tag added to the place button, or viewWithTag may
// return the wrong view.
constexpr int kPlaceTextTag = 31;
constexpr double kPlaceIcon = 14, kPlaceGap = 5;
}  // namespace

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const ui::Color& color,
                                 ui::TextAlignment alignment) {
    auto made = std::make_shared<ui::Label>(frame);
    made->setFont(ui::Font::system(size));
    made->setTextColor(color);
    made->setTextAlignment(alignment);
    made->setBackgroundColor(ui::Color::clear());
    return made;
}

std::shared_ptr<ui::ImageView> picture(const ui::Rect& frame, const std::string& name) {
    auto view = std::make_shared<ui::ImageView>(frame);
    view->setImage(ui::imageNamed(name));
    return view;
}

std::shared_ptr<ui::Button> placeButton() {
    auto button = std::make_shared<ui::Button>(ui::Rect{});
    auto icon = picture({0, 3, kPlaceIcon, kPlaceIcon}, "manager_location");
    icon->setUserInteractionEnabled(false);
    button->addSubview(icon);
    auto text = label({kPlaceIcon + kPlaceGap, 0, 0, 20}, 13, style::ink());
    text->setTag(kPlaceTextTag);
    button->addSubview(text);
    return button;
}

void setPlace(ui::Button& button, const std::optional<std::string>& address, double fontSize, double maxWidth) {
    auto text = std::dynamic_pointer_cast<ui::Label>(button.viewWithTag(kPlaceTextTag));
    // A button without the tagged label is left untouched.
    if (!text) return;
    const std::string place = address.value_or("");
    text->setFont(ui::Font::system(fontSize));
    text->setAttributedText({{place, ui::Font::system(fontSize), style::accent()}, {" 附近", ui::Font::system(fontSize), style::ink()}});
    // The text is fitted to its measured width plus 2, but capped at maxWidth less the icon and
    // gap. A maxWidth of 200 allows at most 181.
    const double textWidth = std::min<double>(textLayout::calculateTextWidth(place + " 附近", fontSize, 20) + 2,
                                              maxWidth - kPlaceIcon - kPlaceGap);
    text->setFrame({kPlaceIcon + kPlaceGap, 0, textWidth, 20});
    const auto frame = button.frame();
    // The origin is kept and only the size changes, so the whole button, 19 plus the text width,
    // stays within maxWidth.
    button.setFrame({frame.x(), frame.y(), kPlaceIcon + kPlaceGap + textWidth, 20});
}

void loadHead(ui::ImageView& view, const std::optional<std::string>& headpic, const std::string& placeholder) {
    // Bundled "default_head" names are loaded from the client's own pictures. Every other head,
    // including an absent one, goes to remoteImage with the placeholder.
    if (needs::isBundledHead(headpic)) {
        view.setImage(ui::imageNamed(*headpic));
        return;
    }
    remoteImage::setImageWithURL(headpic, view, placeholder);
}

std::shared_ptr<DetailLocalMapViewController> placeMap(const NeedRentCarModel& need) {
    auto map = std::make_shared<DetailLocalMapViewController>();
    // This flag marks the map as opened from a need.
    map->isFromNeedRentPlan = true;
    map->latitude = need.latitude;
    map->longitude = need.longitude;
    map->address = need.address;
    return map;
}

}  // namespace mulan::needviews
