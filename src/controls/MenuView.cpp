/*
 * Builds a vertical stack of title buttons, each tagged by its position. Every tap goes through
 * choose, which reports the index and then moves the chosen look to the tapped button.
 */
#include "controls/MenuView.h"

#include "controls/Style.h"
#include "controls/ViewGeometry.h"

namespace mulan {

namespace {

// Chosen buttons get white titles on the chosen colour; the others get ink titles on a clear
// background.
void setChosen(ui::Button& button, bool chosen) {
    button.setTitleColor(chosen ? ui::Color::whiteColor() : style::ink());
    button.setBackgroundColor(chosen ? style::chosen() : ui::Color::clear());
}

}  // namespace

MenuView::MenuView(const ui::Rect& frame, std::vector<std::string> titlesToShow)
    : ui::View(frame), titles(std::move(titlesToShow)) {
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // Row i sits at y = 44·i and spans the view's width at construction, so the third title's
        // button is at y = 88.
        auto button = std::make_shared<ui::Button>(
            ui::Rect{0, kRowHeight * static_cast<double>(i), ViewGeometry::width(*this), kRowHeight});
        button->setTag(kFirstTag + static_cast<int>(i));
        button->setTitle(titles[i]);
        setChosen(*button, i == 0);
        button->addTarget(this, "choose", ui::ControlEvent::TouchUpInside,
                          [this](ui::Control& sender) { choose(static_cast<ui::Button&>(sender)); });
        buttons.push_back(button);
        addSubview(button);
    }
}

void MenuView::choose(ui::Button& tapped) {
    // The owner sets the block right after making the column; a column without one only changes its look.
    if (clickBlock) clickBlock(tapped.tag() - kFirstTag);
    for (const auto& button : buttons) setChosen(*button, button.get() == &tapped);
}

}  // namespace mulan
