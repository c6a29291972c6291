/*
 * Builds a screen-wide tab row: one button per title, tagged with its index, a line picture along
 * the bottom and an underline as wide as a title's text. buttonClicked recolours the titles,
 * animates the underline to the chosen tab and tells the weakly held delegate.
 */
#include "controls/ButtonTabView.h"

#include "Utils/TextLayout.h"
#include "controls/Style.h"
#include "controls/ViewGeometry.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"

namespace mulan {

namespace {

constexpr double kFontSize = 15;

}  // namespace

double ButtonTabView::titleWidth(const std::string& title) {
    // Title width in the 15-point tab font, measured within the row's 44-point height. The
    // underline takes this width.
    return textLayout::calculateTextWidth(title, kFontSize, static_cast<std::int32_t>(kHeight));
}

ButtonTabView::ButtonTabView(const std::vector<std::string>& dataSource, double withViewOriginY)
    : ui::View({0, withViewOriginY, ui::Application::shared().screenBounds().width(), kHeight}) {
    setBackgroundColor(ui::Color::whiteColor());
    const double width = ViewGeometry::width(*this);
    const double count = static_cast<double>(dataSource.size());
    // Tabs sit 1 point apart. On a 375-point screen, three tabs are (375 − 2) / 3 ≈ 124.33 wide,
    // at x = 0, 125.33 and 250.67. With no titles the width is 0, so there is no division by zero.
    const double tabWidth = dataSource.empty() ? 0 : (width - (count - 1)) / count;

    for (std::size_t i = 0; i < dataSource.size(); ++i) {
        auto button = std::make_shared<ui::Button>(
            ui::Rect{(tabWidth + 1) * static_cast<double>(i), 0, tabWidth, kHeight});
        button->setTitle(dataSource[i]);
        button->titleLabel()->setFont(ui::Font::system(kFontSize));
        button->setTitleColor(i == 0 ? style::brand() : style::ink());
        button->setTag(static_cast<int>(i));
        button->addTarget(this, "buttonClicked", ui::ControlEvent::TouchUpInside, [this](ui::Control& sender) {
            buttonClicked(static_cast<ui::Button&>(sender));
        });
        tabButtons.push_back(button);
        addSubview(button);
    }

    auto line = std::make_shared<ui::ImageView>(ui::imageNamed("login_line"));
    // The line fills the row's last point, from 43 to 44. The underline, at 42 and 2 high,
    // overlaps it.
    line->setFrame({0, 43, width, 1});
    addSubview(line);

    selectedLine = std::make_shared<ui::View>();
    selectedLine->setBackgroundColor(style::brand());
    if (!dataSource.empty()) {
        const double textWidth = titleWidth(dataSource.front());
        selectedLine->setFrame({tabWidth / 2 - textWidth / 2, 42, textWidth, 2});
    }
    addSubview(selectedLine);
}

void ButtonTabView::buttonClicked(ui::Button& button) {
    for (const auto& tab : tabButtons) {
        // Tabs are matched by tag, not by identity, so any button carrying a tab's tag chooses
        // that tab.
        if (tab->tag() != button.tag()) {
            tab->setTitleColor(style::ink());
            continue;
        }
        const double textWidth = titleWidth(tab->currentTitle());
        ui::animate(0.3, [&] {
            selectedLine->setFrame({ViewGeometry::x(*tab) + ViewGeometry::width(*tab) / 2 - textWidth / 2,
                                    ViewGeometry::bottom(*tab) - 2, textWidth, 2});
            tab->setTitleColor(style::brand());
        });
    }
    // If the delegate is gone, the tab still changes but nobody is told.
    if (auto told = delegate.lock()) told->tabClicked(static_cast<unsigned long>(button.tag()));
}

}  // namespace mulan
