/*
 * Pull-to-refresh header and load-more footer for scroll views. attachTo adds a component as a
 * subview and scroll observer, and from then on offset, content-size and dragging changes drive
 * it. The header goes Idle to Pulling while dragged past its own height, and to Refreshing on
 * release; its setState adds its height to the top inset and later takes exactly that amount away.
 * The footer follows the end of the content, keeps bottom inset room for itself, and begins
 * refreshing once per approach to the end. runAction posts the action to the main run loop and
 * drops it if the state has changed by the time it runs.
 */
#include "platform/ui/Refresh.h"

#include <algorithm>

#include "platform/Services.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"

namespace mulan::ui {

namespace {

// Whether the list a footer ends holds a row: a list with none shows its own empty view, not an offer to load more.
bool listHoldsRows(const ScrollView& scroll) {
    // Tables and collection views are asked for rows across all sections; any other scroll view
    // counts as holding rows when its content has height.
    if (const auto* table = dynamic_cast<const TableView*>(&scroll)) {
        for (long section = 0; section < table->numberOfSections(); ++section) {
            if (table->numberOfRowsInSection(section) > 0) return true;
        }
        return false;
    }
    if (const auto* grid = dynamic_cast<const CollectionView*>(&scroll)) {
        for (long section = 0; section < grid->numberOfSections(); ++section) {
            if (grid->numberOfItemsInSection(section) > 0) return true;
        }
        return false;
    }
    return scroll.contentSize().height > 0;
}

}  // namespace

// ---- RefreshComponent ----

RefreshComponent::RefreshComponent() { setBackgroundColor(Color::clear()); }

void RefreshComponent::setState(RefreshState state) { state_ = state; }

// A second begin while already refreshing is ignored.
void RefreshComponent::beginRefreshing() {
    if (isRefreshing()) return;
    setState(RefreshState::Refreshing);
}

void RefreshComponent::endRefreshing() {
    if (state_ == RefreshState::Idle) return;
    setState(RefreshState::Idle);
}

// Example: endRefreshing before the posted call runs changes the state to Idle, so the call is
// dropped. The action is copied before the call, so the action may replace action_ while it runs.
void RefreshComponent::runAction() {
    if (!action_) return;
    std::weak_ptr<View> weak = weak_from_this();
    const RefreshState askedIn = state_;  // a state changed meanwhile (a refresh ended) drops the call
    platform::RunLoop::main().post([weak, askedIn] {
        auto self = std::static_pointer_cast<RefreshComponent>(weak.lock());
        if (self && self->state_ == askedIn && self->action_) {
            auto action = self->action_;
            action();
        }
    });
}

// Only the first attach counts. The inset is remembered before header or footer change it, and
// vertical bounce lets a short list be pulled.
void RefreshComponent::attachTo(ScrollView& scrollView) {
    if (scrollView_ != nullptr) return;
    scrollView_ = &scrollView;
    scrollViewLife_ = scrollView.weak_from_this();
    rememberInset();
    scrollView.setAlwaysBounceVertical(true);
    scrollView.addSubview(shared());
    scrollView.addScrollObserver(std::dynamic_pointer_cast<RefreshComponent>(shared()));
    setNeedsLayout();
}

void RefreshComponent::layoutSubviews() {
    // scrollView_ is a raw pointer, so the weak scrollViewLife_ is checked before using it.
    if (scrollView_ != nullptr && !scrollViewLife_.expired()) placeSubviews();
}

// ---- RefreshHeader ----

void RefreshHeader::prepare() { setFrame({0, -kHeight, frame().width(), kHeight}); }

void RefreshHeader::placeSubviews() {
    if (scrollView() == nullptr) return;
    // Sits just above the content at its own height, across the scroll view's width.
    setFrame({0, -frame().height(), scrollView()->bounds().width(), frame().height()});
}

void RefreshHeader::setState(RefreshState state) {
    const RefreshState old = this->state();
    if (state == old) return;
    RefreshComponent::setState(state);
    ScrollView* scroll = scrollView();
    if (scroll == nullptr) return;
    auto keep = shared();
    // Example: with an original top inset of 0 and a header 50 high, the inset becomes 50 and the
    // offset scrolls to -50 to show the header.
    if (state == RefreshState::Refreshing) {
        // The content stays pushed down by the header while the list reloads.
        EdgeInsets inset = originalInset();
        inset.top += frame().height();
        insetTopDelta_ = frame().height();
        scroll->setContentInset(inset);
        scroll->setContentOffset({scroll->contentOffset().x, -inset.top}, true);
        runAction();
    } else if (state == RefreshState::Idle && old == RefreshState::Refreshing) {
        EdgeInsets inset = scroll->contentInset();
        // Takes away exactly the height added when refreshing began, so inset changes made by
        // others meanwhile are kept.
        inset.top -= insetTopDelta_;
        insetTopDelta_ = 0;
        scroll->setContentInset(inset);
        // The list scrolls back only when the user is not dragging and the header is still
        // exposed.
        if (!scroll->isDragging() && scroll->contentOffset().y < -inset.top) {
            scroll->setContentOffset({scroll->contentOffset().x, -inset.top}, true);
        }
        setPullingPercent(0);
    }
}

// While not refreshing, the inset is taken again on every offset change, so originalInset follows
// inset changes not made by the header. Example with top inset 0 and height 50: an offset of -30
// gives percent 0.6 and stays Idle; -60 gives 1.2 and turns to Pulling; a release while Pulling
// begins refreshing.
void RefreshHeader::scrollViewContentOffsetDidChange(ScrollView& scroll) {
    if (isRefreshing() || isHidden()) return;
    rememberInset();
    const double offsetY = scroll.contentOffset().y;
    const double happen = -originalInset().top;
    if (offsetY > happen) return;
    const double height = frame().height();
    const double percent = height > 0 ? (happen - offsetY) / height : 0;
    const double pullingAt = happen - height;
    if (scroll.isDragging()) {
        setPullingPercent(percent);
        if (state() == RefreshState::Idle && offsetY < pullingAt) {
            setState(RefreshState::Pulling);
        } else if (state() == RefreshState::Pulling && offsetY >= pullingAt) {
            setState(RefreshState::Idle);
        }
    } else if (state() == RefreshState::Pulling) {
        beginRefreshing();
    } else if (percent < 1) {
        setPullingPercent(percent);
    }
}

// A release while Pulling begins refreshing even if no further offset change comes.
void RefreshHeader::scrollViewDraggingDidChange(ScrollView& scroll) {
    if (!scroll.isDragging() && state() == RefreshState::Pulling) beginRefreshing();
}

// ---- RefreshFooter ----

void RefreshFooter::prepare() {
    // y 0 is only a start; placeSubviews moves the footer below the content.
    setFrame({0, 0, frame().width(), kHeight});
    stateLabel_ = std::make_shared<Label>();
    stateLabel_->setFont(Font::boldSystem(14));
    stateLabel_->setTextColor(Color::rgb(90, 90, 90));
    stateLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(stateLabel_);
    updateText();
}

void RefreshFooter::placeSubviews() {
    ScrollView* scroll = scrollView();
    if (scroll == nullptr) return;
    // The footer follows the end of the content and keeps room for itself below it.
    if (scroll->contentInset().bottom < originalInset().bottom + frame().height()) {
        EdgeInsets inset = scroll->contentInset();
        inset.bottom = originalInset().bottom + frame().height();
        scroll->setContentInset(inset);
    }
    setFrame({0, scroll->contentSize().height, scroll->bounds().width(), frame().height()});
    if (stateLabel_) {
        stateLabel_->setFrame(bounds());
        // The label is hidden when titles are hidden or the list holds no row.
        stateLabel_->setHidden(titleHidden_ || !listHoldsRows(*scroll));
    }
}

void RefreshFooter::setTitle(RefreshState state, std::string title) {
    // An empty title returns that state to its built-in text.
    if (title.empty()) {
        titles_.erase(state);
    } else {
        titles_[state] = std::move(title);
    }
    updateText();
}

void RefreshFooter::setTitleHidden(bool hidden) {
    titleHidden_ = hidden;
    // Hiding takes effect at once; showing again waits for layout, which also checks for rows.
    if (stateLabel_ && hidden) stateLabel_->setHidden(true);
    setNeedsLayout();
}

void RefreshFooter::updateText() {
    if (!stateLabel_) return;
    // A title set for the current state takes precedence over the built-in texts.
    if (auto title = titles_.find(state()); title != titles_.end()) return stateLabel_->setText(title->second);
    switch (state()) {
        case RefreshState::Refreshing: stateLabel_->setText("正在加载更多的数据..."); break;
        case RefreshState::NoMoreData: stateLabel_->setText("已经全部加载完毕"); break;
        default: stateLabel_->setText("点击或上拉加载更多"); break;
    }
}

void RefreshFooter::setState(RefreshState state) {
    if (state == this->state()) return;
    const bool wasShown = scrollView() != nullptr;
    RefreshComponent::setState(state);
    updateText();
    // The action runs only for a footer that is attached to a scroll view.
    if (state == RefreshState::Refreshing && wasShown) runAction();
}

void RefreshFooter::endRefreshingWithNoMoreData() { setState(RefreshState::NoMoreData); }

void RefreshFooter::resetNoMoreData() {
    if (state() == RefreshState::NoMoreData) setState(RefreshState::Idle);
}

void RefreshFooter::setNoMoreData(bool noMore) { setState(noMore ? RefreshState::NoMoreData : RefreshState::Idle); }

void RefreshFooter::scrollViewContentSizeDidChange(ScrollView&) { placeSubviews(); }

void RefreshFooter::scrollViewContentOffsetDidChange(ScrollView& scroll) {
    const bool noMore = state() == RefreshState::NoMoreData;
    // Reacts only in Idle or NoMoreData, and not while hidden.
    if ((state() != RefreshState::Idle && !noMore) || isHidden()) return;
    const double contentHeight = scroll.contentSize().height;
    const double viewHeight = scroll.bounds().height();
    const EdgeInsets& inset = scroll.contentInset();
    const double offsetY = scroll.contentOffset().y;
    const bool fills = contentHeight + inset.top > viewHeight;
    // A list longer than the view loads more once its end (with the footer) has come into view; a shorter one
    // once it is pulled up at all.
    const bool atEnd = fills ? offsetY >= contentHeight + inset.bottom - viewHeight
                             : scroll.isDragging() && offsetY > -inset.top;
    // Leaving the end, or having no content, allows the next approach to ask again; askedThisPass_
    // makes each approach ask once.
    if (contentHeight <= 0 || !atEnd) {
        askedThisPass_ = false;
        return;
    }
    if (askedThisPass_) return;
    askedThisPass_ = true;
    if (noMore) return runAction();  // nothing to load: the list only says so (its end tip)
    beginRefreshing();
}

void RefreshFooter::scrollViewDraggingDidChange(ScrollView& scroll) {
    // A new drag also allows another ask.
    if (scroll.isDragging()) askedThisPass_ = false;
}

}  // namespace mulan::ui
