/*
 * Builds bar items and lays them out in a row. Each item makes its view on first request, a system
 * button in the case of a title. setItems swaps the subviews and lays out again. layoutSubviews
 * gives fixed widths first and shares what is left among the flexible spaces.
 */
#include "platform/ui/Toolbar.h"

#include "platform/ui/TextMetrics.h"

namespace mulan::ui {

namespace {
Font titleFont(BarButtonItem::Style style) {
    return style == BarButtonItem::Style::Done ? Font::boldSystem(17) : Font::system(17);
}
}  // namespace

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, Style style, Action action) {
    // The constructor is private, so the factories call new themselves; an item owned by a
    // shared_ptr is what weak_from_this in view needs.
    std::shared_ptr<BarButtonItem> item(new BarButtonItem());
    item->title_ = std::move(title);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace() {
    std::shared_ptr<BarButtonItem> item(new BarButtonItem());
    item->flexible_ = true;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    std::shared_ptr<BarButtonItem> item(new BarButtonItem());
    item->customView_ = std::move(view);
    return item;
}

void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (button_) button_->setEnabled(enabled);
}

std::shared_ptr<View> BarButtonItem::view() {
    if (flexible_) return nullptr;
    if (customView_) return customView_;
    if (!button_) {
        button_ = std::make_shared<Button>(Rect{}, ButtonType::System);
        button_->setTitle(title_);
        button_->titleLabel()->setFont(titleFont(style_));
        button_->setEnabled(enabled_);
        // The action holds the item only weakly, so the item, its button and this action form no
        // ownership cycle; a disabled item ignores the tap in performAction.
        button_->addAction(ControlEvent::TouchUpInside, [weak = weak_from_this()](Control&) {
            if (auto item = weak.lock()) item->performAction();
        });
    }
    return button_;
}

void BarButtonItem::performAction() {
    if (enabled_ && action_) action_(*this);
}

Toolbar::Toolbar(const Rect& frame) : View(frame) { setBackgroundColor(Color::white(0.97)); }

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    // The old items' views are taken out before the new ones go in, so an item found in both lists
    // is removed and then added back.
    for (const auto& item : items_) {
        if (auto view = item->view()) view->removeFromSuperview();
    }
    items_ = std::move(items);
    for (const auto& item : items_) {
        if (auto view = item->view()) addSubview(view);
    }
    layoutSubviews();
}

void Toolbar::layoutSubviews() {
    const double height = bounds().height();
    std::vector<double> widths;
    double fixed = 0;
    int flexible = 0;
    for (const auto& item : items_) {
        double width = 0;
        if (item->isFlexibleSpace()) {
            ++flexible;
        } else if (item->customView()) {
            width = item->customView()->frame().width();
        } else {
            width = text::width(item->title(), titleFont(item->style())) + 2 * kTitlePadding;
        }
        widths.push_back(width);
        fixed += width;
    }
    if (!items_.empty()) fixed += kSpacing * static_cast<double>(items_.size() - 1);
    const double spare = bounds().width() - 2 * kMargin - fixed;
    // Example: a 320-wide bar with two titled items 50 and 60 wide (padding included) around one
    // flexible space has fixed 110 + 2 × 8 = 126 and spare 320 - 24 - 126 = 170, so the space is
    // 170 wide; with no room left, spaces get 0.
    const double flexibleWidth = flexible > 0 && spare > 0 ? spare / flexible : 0;
    double x = kMargin;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        const double width = item->isFlexibleSpace() ? flexibleWidth : widths[i];
        if (auto view = item->view()) {
            const double viewHeight = item->customView() ? view->frame().height() : height;
            view->setFrame({x, (height - viewHeight) / 2, width, viewHeight});
        }
        x += width + kSpacing;
    }
}

}  // namespace mulan::ui
