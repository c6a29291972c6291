/*
 * Builds a header strip of sort tabs in a scroll view, with a mode button at its right edge, and
 * turns taps into delegate calls. The constructor lays out every view and marks the first tab
 * chosen. didMoveToSuperview then wires the taps, once. A tab tap restyles the old and new tab,
 * slides the indicator bar under the new one and reports both indices. The mode button toggles its
 * selected state and reports it.
 */
#include "search/CommonListHeadView.h"

#include "controls/Style.h"
#include "screen/AbsViewControllerToolbox.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"

namespace mulan {

namespace {
constexpr double kModeButtonWidth = 50, kBarHeightCommonListHeadView = 2, kBarTop = 48;

// Read from the application's screen bounds on each call, so the head takes the screen's width at
// the time it is built.
double screenWidth_CommonListHeadView() { return ui::Application::shared().screenBounds().width(); }

std::shared_ptr<ui::View> line(const ui::Rect& frame) {
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(style::rule());
    return view;
}
}  // namespace

std::shared_ptr<CommonListHeadView> CommonListHeadView::carListSortHead(
    std::weak_ptr<CommonListHeadViewDelegate> delegate, bool isSmall) {
    auto head = std::make_shared<CommonListHeadView>(std::vector<std::string>{"综合排序", "距离最近", "价格最低", "接单率高"});
    head->setDelegate(std::move(delegate));
    head->setIsSmall(isSmall);
    return head;
}

CommonListHeadView::CommonListHeadView(std::vector<std::string> titles_)
    : ui::View(ui::Rect{0, 0, screenWidth_CommonListHeadView(), kHeight}), titles(std::move(titles_)) {
    setBackgroundColor(ui::Color::whiteColor());
    const double width = screenWidth_CommonListHeadView(), strip = width - kModeButtonWidth;
    // addScrollView, addButton
    tabStrip = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, strip, kHeight});
    tabStrip->setShowsHorizontalScrollIndicator(false);
    tabStrip->setShowsVerticalScrollIndicator(false);
    tabStrip->setBounces(false);
    // Up to three titles share the strip evenly; more get a third each and the strip scrolls. With
    // a 375-point screen the strip is 325, so four titles are 108.3 wide and the content is 433.3.
    // The max with 1 keeps an empty title list from dividing by zero.
    const double tab = titles.size() <= 3 ? strip / static_cast<double>(std::max<std::size_t>(titles.size(), 1))
                                          : strip / 3;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto button = std::make_shared<ui::Button>(ui::Rect{tab * static_cast<double>(i), 0, tab, kHeight});
        button->setTitle(titles[i]);
        button->setTitleColor(style::ink());
        button->titleLabel()->setFont(style::bodyFont());
        // The tag carries the index: the third tab gets 17, and clickTheChooseBtn subtracts
        // kFirstTabTag to get 2 back.
        button->setTag(kFirstTabTag + static_cast<int>(i));
        tabStrip->addSubview(button);
        tabs.push_back(button);
    }
    tabStrip->setContentSize({tab * static_cast<double>(titles.size()), kHeight});
    addSubview(tabStrip);
    if (!tabs.empty()) {
        chosenTab = tabs.front();
        chosenTab->setTitleColor(style::chosen());
        chosenTab->titleLabel()->setFont(style::boldBodyFont());
    }
    // addChangeListButton
    changeListButton = std::make_shared<ui::Button>(ui::Rect{strip, 0, kModeButtonWidth, kHeight});
    changeListButton->setImage(ui::imageNamed("CommonListChange_big"));
    changeListButton->setImage(ui::imageNamed("commonlistchange_small"), ui::ControlState::Selected);
    addSubview(changeListButton);
    addSubview(line({strip, 0, 0.5, kHeight}));
    // addLine
    addSubview(line({0, 0, width, 0.5}));
    addSubview(line({0, kHeight - 0.5, width, 0.5}));
    // addSelectView
    const double bar = calculateTextWidth("计算宽度", 15, kHeight);
    selectView = std::make_shared<ui::View>(ui::Rect{(slotWidth() - bar) / 2, kBarTop, bar, kBarHeightCommonListHeadView});
    selectView->setBackgroundColor(style::chosen());
    // Added to the scroll view, not the head, so the bar scrolls along with the tabs.
    tabStrip->addSubview(selectView);
}

// Always a third of the strip; this equals the tab width only when there are three or more titles.
double CommonListHeadView::slotWidth() const { return (screenWidth_CommonListHeadView() - kModeButtonWidth) / 3; }

void CommonListHeadView::didMoveToSuperview() {
    // Wiring waits for a superview because weak_from_this is empty while the constructor runs;
    // wired_ stops a second move from adding duplicate actions.
    if (wired_ || !superview()) return;
    wired_ = true;
    std::weak_ptr<View> weak = weak_from_this();
    // Actions hold the head only weakly, so the buttons it owns do not keep it alive.
    auto head = [weak] { return std::static_pointer_cast<CommonListHeadView>(weak.lock()); };
    for (const auto& tab : tabs) {
        tab->addAction(ui::ControlEvent::TouchUpInside, [head](ui::Control& control) {
            if (auto self = head()) self->clickTheChooseBtn(static_cast<ui::Button&>(control));
        });
    }
    changeListButton->addAction(ui::ControlEvent::TouchUpInside, [head](ui::Control& control) {
        if (auto self = head()) self->clickChangeListBtn(static_cast<ui::Button&>(control));
    });
}

void CommonListHeadView::setIsSmall(bool small) {
    isSmall = small;
    changeListButton->setSelected(small);
}

void CommonListHeadView::clickTheChooseBtn(ui::Button& tab) {
    // Re-tapping the chosen tab changes nothing and sends no delegate call.
    if (!chosenTab || &tab == chosenTab.get()) return;
    const long previous = chosenTab->tag() - kFirstTabTag, current = tab.tag() - kFirstTabTag;
    chosenTab->setTitleColor(style::ink());
    chosenTab->titleLabel()->setFont(style::bodyFont());
    tab.setTitleColor(style::chosen());
    tab.titleLabel()->setFont(style::boldBodyFont());
    const double bar = selectView->frame().width();
    // Centring offset plus one slot per index: slot 108.3, bar 60 and index 2 give 24.2 + 216.7 =
    // 240.8.
    const double x = (slotWidth() - bar) / 2 + static_cast<double>(current) * slotWidth();
    ui::animate(0.3, [this, x] {
        selectView->setFrame({x, kBarTop, selectView->frame().width(), kBarHeightCommonListHeadView});
    });
    // The handler only gets a reference, so the owning pointer is looked up in tabs by address.
    for (const auto& candidate : tabs) {
        if (candidate.get() == &tab) chosenTab = candidate;
    }
    if (auto delegate = delegate_.lock()) delegate->listHeadView(*this, previous, current);
}

void CommonListHeadView::clickChangeListBtn(ui::Button& button) {
    // Toggles first, so the delegate gets the new mode: 1 when now selected, 0 otherwise.
    button.setSelected(!button.isSelected());
    if (auto delegate = delegate_.lock()) delegate->listHeadView(*this, button.isSelected() ? 1 : 0);
}

double CommonListHeadView::calculateTextWidth(const std::string& text, double fontSize, double height) {
    return AbsViewControllerToolbox::calculateTextWidth(text, fontSize, static_cast<std::int32_t>(height));
}

}  // namespace mulan
