/*
 * Builds a fresh month header on each call: a 30-point grey strip holding a full-width,
 * left-aligned title button and a 1-point rule at its bottom. Taps go to the caller's target and
 * action, and the button's tag tells which section was tapped.
 */
#include "payment/MonthSectionHeader.h"

#include "controls/Style.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mulan {

std::shared_ptr<ui::View> monthSectionHeader(double width, const std::string& title, long section, const void* target,
                                             ui::Control::Action action) {
    auto strip = std::make_shared<ui::View>(ui::Rect{0, 0, width, 30});
    strip->setBackgroundColor(style::paper());
    auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, width, 30});
    // The tag is section plus 100, so section 0 gives 100 and section 2 gives 102.
    button->setTag(static_cast<int>(section) + 100);
    button->setTitle(title);
    button->titleLabel()->setFont(style::headingFont());
    button->setTitleColor(style::ink());
    button->setContentHorizontalAlignment(ui::ContentAlignment::Left);
    // This keeps the title 15 points in from the left edge.
    button->setTitleEdgeInsets({0, 15, 0, 0});
    button->setBackgroundColor(ui::Color::clear());
    button->addTarget(target, "buttonAction", ui::ControlEvent::TouchUpInside, std::move(action));
    strip->addSubview(button);
    auto line = std::make_shared<ui::View>(ui::Rect{0, 29, width, 1});
    line->setBackgroundColor(style::fieldBorder());
    // The rule sits at y 29, the strip's last point, faded to 30 percent.
    line->setAlpha(0.3);
    strip->addSubview(line);
    return strip;
}

}  // namespace mulan
