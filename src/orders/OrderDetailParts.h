#pragma once

// Pieces both order details build alike: the bottom bar's buttons, the share offer and the section gaps.

#include <functional>
#include <memory>
#include <string>

#include "Services/Models/OrderModels.h"
#include "platform/ui/Geometry.h"

namespace mulan::ui {
class Button;
class View;
}  // namespace mulan::ui

namespace mulan::orderdetail {

inline constexpr double kBarHeight = 44;

// Button `index` of a bar of `count`: one full width; two, the left half and the right one from `rightShift` of the
// middle (the renter's detail 1 pt right of it and 1 pt narrower, the owner's 1 pt left of it and 1 pt wider).
ui::Rect barButtonFrame(std::size_t index, std::size_t count, double width, double rightShift);
// A bar button: white title at 18 on the blue background images, running `action` on touch-up-inside.
std::shared_ptr<ui::Button> barButton(const std::string& title, const ui::Rect& frame, std::function<void()> action);
// Replaces the offer view's content with the offer's picture (filled to the view's bounds, or aspect-filled), its
// title along the bottom when there is one, and a tap that runs `shareAction`.
void fillShareOffer(ui::View& offer, const RedEnvelopeShareModel& share, bool aspectFill,
                    std::function<void()> shareAction);
// Opens the share panel (chat friends and moments) for the offer.
void shareOffer(const RedEnvelopeShareModel& share);
// The gap above section 0 (5 pt) and 1 (8 pt), in the page's grey.
double sectionGap(long section);
std::shared_ptr<ui::View> sectionGapView(long section);

}  // namespace mulan::orderdetail
