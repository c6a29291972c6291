#include "payment/MonthSectionHeader.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mulan {

std::shared_ptr<ui::View> monthSectionHeader(double width, const std::string& title, long section, const void* target,
                                             ui::Control::Action action) {
    auto strip = std::make_shared<ui::View>(ui::Rect{0, 0, width, 30});
    strip->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, width, 30});
    button->setTag(static_cast<int>(section) + 100);
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::system(18));
    button->setTitleColor(ui::Color::rgb(51, 51, 51));
    button->setContentHorizontalAlignment(ui::ContentAlignment::Left);
    button->setTitleEdgeInsets({0, 15, 0, 0});
    button->setBackgroundColor(ui::Color::clear());
    button->addTarget(target, "buttonAction", ui::ControlEvent::TouchUpInside, std::move(action));
    strip->addSubview(button);
    auto line = std::make_shared<ui::View>(ui::Rect{0, 29, width, 1});
    line->setBackgroundColor(ui::Color::rgb(200, 200, 200));
    line->setAlpha(0.3);
    strip->addSubview(line);
    return strip;
}

}  // namespace mulan
