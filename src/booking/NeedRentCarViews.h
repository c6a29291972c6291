#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Services/Models/BookingModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {
class DetailLocalMapViewController;
}

namespace mulan::needviews {

// A label of the system font of that size and colour.
std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const ui::Color& color,
                                 ui::TextAlignment alignment = ui::TextAlignment::Left);
// An image view of a bundled picture.
std::shared_ptr<ui::ImageView> picture(const ui::Rect& frame, const std::string& name);
// The pick-up place button: the location icon, then the place in orange and " 附近" in the text colour.
std::shared_ptr<ui::Button> placeButton();
// Fills the place button with the need's address, fitting its width to the text up to `maxWidth`.
void setPlace(ui::Button& button, const std::optional<std::string>& address, double fontSize, double maxWidth);
// A head picture: the bundled picture of a "default_head…" name, else the web host's, the placeholder until then.
void loadHead(ui::ImageView& view, const std::optional<std::string>& headpic, const std::string& placeholder);
// The map of a need's pick-up place, as a tap on the place button of either need list opens it.
std::shared_ptr<DetailLocalMapViewController> placeMap(const NeedRentCarModel& need);

}  // namespace mulan::needviews
