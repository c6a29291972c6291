/*
 * Lays out and updates the extra marks on the choice buttons. SelectionButton shows a bottom line
 * that follows the selected state. ChoiceButtonBase places a right divider and a corner tick, and
 * its stateChanged never lets a highlight stay. configure applies the look and action shared by
 * every ChoiceButton factory.
 */
#include "controls/SelectionButtons.h"

#include "controls/Style.h"
#include "controls/ViewGeometry.h"

namespace mulan {

namespace {
constexpr double kTickSize = 20;
}  // namespace

SelectionButton::SelectionButton(const ui::Rect& frame)
    : BlockButton(frame), selectedLine(std::make_shared<ui::View>()) {
    setTitleColor(style::ink());
    setTitleColor(style::brand(), ui::ControlState::Selected);
    titleLabel()->setFont(style::bodyFont());
    selectedLine->setBackgroundColor(style::brand());
    selectedLine->setHidden(true);
    addSubview(selectedLine);
}

void SelectionButton::layoutSubviews() {
    // This skips BlockButton's layout and uses the platform's, so picture and title sit where
    // ui::Button puts them.
    ui::Button::layoutSubviews();
    // For example, a 100 × 44 button puts the line at {0, 42, 100, 2}, flush with the bottom edge.
    selectedLine->setFrame({0, ViewGeometry::height(*this) - 2, ViewGeometry::width(*this), 2});
}

void SelectionButton::stateChanged() {
    // The base handles the state first, then the line follows the selected flag.
    BlockButton::stateChanged();
    selectedLine->setHidden(!isSelected());
}

ChoiceButtonBase::ChoiceButtonBase(const ui::Rect& frame)
    : ui::Button(frame),
      dividerView(std::make_shared<ui::ImageView>(ui::imageNamed("line_02"))),
      tickView(std::make_shared<ui::ImageView>(ui::imageNamed("click"))) {
    tickView->setHidden(true);
    addSubview(dividerView);
    addSubview(tickView);
}

void ChoiceButtonBase::layoutSubviews() {
    ui::Button::layoutSubviews();
    const double width = ViewGeometry::width(*this);
    // For example, at width 80 the divider sits at x 79 over the full height, and the tick at x
    // 60, 20 × 20.
    dividerView->setFrame({width - 1, 0, 1, ViewGeometry::height(*this)});
    tickView->setFrame({width - kTickSize, 0, kTickSize, kTickSize});
}

void ChoiceButtonBase::stateChanged() {
    if (isHighlighted()) {
        setHighlighted(false);  // comes back here without the highlight
        return;
    }
    // The tick is updated only on a call that arrives without the highlight.
    ui::Button::stateChanged();
    tickView->setHidden(!isSelected());
}

void ChoiceButtonBase::configure(ui::Button& button, const ui::Color& backgroundColor,
                                 const std::optional<std::string>& title, const ui::Font& font,
                                 const ui::Color& titleColor, const void* target, ui::Control::Action action,
                                 ui::ControlEvent forControlEvents, int tag) {
    button.setBackgroundColor(backgroundColor);
    button.setTitle(title);
    button.titleLabel()->setFont(font);
    button.setTitleColor(titleColor);
    // An empty action attaches nothing; when set, it is added with an empty selector name for the
    // given events.
    if (action) button.addTarget(target, {}, forControlEvents, std::move(action));
    button.setTag(tag);
}

}  // namespace mulan
