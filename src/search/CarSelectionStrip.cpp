/*
 * A horizontally scrolling band with three fixed slots, each holding an option and a close button.
 * The slots are made once in the constructor; load then shows, hides and places them for the
 * current selection. A tap on a close button reports its slot through onClose, and the owner
 * removes that entry and calls load again.
 */
#include "search/CarSelectionStrip.h"

#include "controls/SearchButton.h"
#include "controls/Style.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "screen/AbsViewControllerToolbox.h"

namespace mulan {

CarSelectionStrip::CarSelectionStrip(double width) : ui::ScrollView(ui::Rect{0, 0, width, kHeight}) {
    setBackgroundColor(ui::Color::whiteColor());
    setShowsHorizontalScrollIndicator(false);
    hint = std::make_shared<ui::Label>(ui::Rect{25, 0, width - 50, kHeight});
    hint->setText("最多选择3种车型");
    hint->setFont(style::detailFont());
    hint->setTextColor(ui::Color::gray());
    addSubview(hint);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = std::make_shared<SearchButton>(ui::Rect{});
        items[i]->setSelected(true);
        // The option is display only; only its close button takes taps.
        items[i]->setUserInteractionEnabled(false);
        items[i]->titleLabel()->setAdjustsFontSizeToFitWidth(true);
        addSubview(items[i]);
        closeButtons[i] = std::make_shared<ui::Button>();
        closeButtons[i]->setImage(ui::imageNamed("needRentPlan_selectedBrand_close_normal"));
        closeButtons[i]->setImage(ui::imageNamed("needRentPlan_selectedBrand_close_selected"), ui::ControlState::Selected);
        closeButtons[i]->setTag(kFirstCloseTag + static_cast<int>(i));
        closeButtons[i]->addAction(ui::ControlEvent::TouchUpInside, [this, i](ui::Control&) {
            // The strip owns its buttons, so it outlives their actions.
            if (onClose) onClose(i);
        });
        addSubview(closeButtons[i]);
    }
    // Starts empty, showing the hint.
    load({});
}

void CarSelectionStrip::load(const CarPickerRules::Selection& selection) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Every slot is hidden first so that slots beyond the selection's size stay hidden.
        items[i]->setHidden(true);
        closeButtons[i]->setHidden(true);
    }
    double x = 25;
    if (!selection.empty()) {
        hint->setHidden(true);
        x = 15;
        for (std::size_t i = 0; i < selection.size() && i < items.size(); ++i) {
            // Each option is as wide as calculateTextWidth gives for its name, plus 20. Its close
            // button sits 10 points in from its right edge, and the next option starts 13 points
            // after it.
            const double width = AbsViewControllerToolbox::calculateTextWidth(selection.names[i], 15, 30) + 20;
            items[i]->setTitle(selection.names[i]);
            items[i]->setFrame({x, 10, width, 30});
            closeButtons[i]->setFrame({x + width - 10, 2, 20, 20});
            items[i]->setHidden(false);
            closeButtons[i]->setHidden(false);
            // Raised above the option it overlaps so that taps reach the button.
            bringSubviewToFront(*closeButtons[i]);
            x += width + 13;
        }
        // Leaves 10 points of trailing room after the last option.
        x += 10;
    } else {
        hint->setHidden(false);
    }
    const double width = ui::Application::shared().screenBounds().width();
    // Content wider than the screen scrolls to its end so the last entry is visible, e.g. x of 420
    // on a 375-point screen gives an offset of 45.
    if (x > width) {
        setContentSize({x, kHeight});
        setContentOffset({x - width, 0}, true);
    } else {
        setContentSize({width, kHeight});
        setContentOffset({0, 0}, true);
    }
}

}  // namespace mulan
