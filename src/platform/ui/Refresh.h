#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace mulan::ui {

// The states of a pull-to-refresh header or load-more footer.
enum class RefreshState {
    Idle,        // nothing happens
    Pulling,     // pulled far enough: letting go starts the refresh
    Refreshing,  // the action runs; the list ends it with endRefreshing
    WillRefresh,
    NoMoreData,  // a footer after the last page: pulling up starts nothing
};

// The base of the pull-to-refresh facility: a view attached to a scroll view (attachTo) that follows its offset and
// drags and runs its action when a refresh starts. Subclasses draw it through four hooks: prepare (once, when made),
// placeSubviews (on every layout), setState (after the base has changed the state) and setPullingPercent (the part
// of the component's height pulled into view). The action runs on the main loop after the state became Refreshing,
// never inside the call that started the refresh.
class RefreshComponent : public View, public ScrollObserver {
public:
    using Action = std::function<void()>;

    std::string className() const override { return "RefreshComponent"; }

    RefreshState state() const { return state_; }
    // Subclasses override to draw the state and call the base first. Setting the state it already has does nothing.
    virtual void setState(RefreshState state);
    double pullingPercent() const { return pullingPercent_; }
    virtual void setPullingPercent(double percent) { pullingPercent_ = percent; }

    void beginRefreshing();
    void endRefreshing();
    bool isRefreshing() const { return state_ == RefreshState::Refreshing || state_ == RefreshState::WillRefresh; }
    void setRefreshingAction(Action action) { action_ = std::move(action); }

    ScrollView* scrollView() const { return scrollView_; }
    // Adds the component to the scroll view and follows it.
    void attachTo(ScrollView& scrollView);

    void layoutSubviews() override;

    // Called once by makeRefresh after the component is built; subclasses call the base first.
    virtual void prepare() {}
    // Called on every layout of the component; subclasses call the base first.
    virtual void placeSubviews() {}

protected:
    RefreshComponent();
    // The scroll view's content inset before the component changed it.
    const EdgeInsets& originalInset() const { return originalInset_; }
    void rememberInset() { originalInset_ = scrollView_ ? scrollView_->contentInset() : EdgeInsets{}; }
    void runAction();

private:
    ScrollView* scrollView_ = nullptr;
    std::weak_ptr<View> scrollViewLife_;
    RefreshState state_ = RefreshState::Idle;
    double pullingPercent_ = 0;
    EdgeInsets originalInset_;
    Action action_;
};

// A header above the content of a list: pulled down past its height it turns Pulling, let go it refreshes (the
// content stays pushed down by the header's height while it does), and endRefreshing closes it.
class RefreshHeader : public RefreshComponent {
public:
    static constexpr double kHeight = 54;
    std::string className() const override { return "RefreshHeader"; }

    void setState(RefreshState state) override;
    void scrollViewContentOffsetDidChange(ScrollView&) override;
    void scrollViewDraggingDidChange(ScrollView&) override;
    void placeSubviews() override;
    void prepare() override;

private:
    double insetTopDelta_ = 0;  // what the refreshing state added to the scroll view's top inset
};

// A footer below the content that loads more when the list is pulled up past its end, once per pass: the steps of
// one swipe start it once, and it starts again on a new drag or after the list has left its end. After the last
// page it shows "已经全部加载完毕" (endRefreshingWithNoMoreData) until resetNoMoreData; a pull-up past the end then
// starts no load, but still tells the list (its action runs with the state unchanged), so that the list can say
// why nothing comes.
class RefreshFooter : public RefreshComponent {
public:
    static constexpr double kHeight = 44;
    std::string className() const override { return "RefreshFooter"; }

    void endRefreshingWithNoMoreData();
    void resetNoMoreData();
    // After a page has landed: the no-more state when the list is complete, else Idle, offering the next page.
    void setNoMoreData(bool noMore);
    const std::shared_ptr<Label>& stateLabel() const { return stateLabel_; }
    // The text shown in `state` instead of the footer's own ("" puts the footer's own back).
    void setTitle(RefreshState state, std::string title);
    // A list that ends with its own end-of-list band hides the footer's text; the footer still loads more.
    void setTitleHidden(bool hidden);
    bool isTitleHidden() const { return titleHidden_; }

    void setState(RefreshState state) override;
    void scrollViewContentOffsetDidChange(ScrollView&) override;
    void scrollViewContentSizeDidChange(ScrollView&) override;
    void scrollViewDraggingDidChange(ScrollView&) override;
    void placeSubviews() override;
    void prepare() override;

private:
    void updateText();
    std::shared_ptr<Label> stateLabel_;
    std::map<RefreshState, std::string> titles_;
    bool titleHidden_ = false;
    // The list came to its end and asked for more in this pass: the steps of one swipe (and its spring back) ask
    // once, a new drag or leaving the end asks again.
    bool askedThisPass_ = false;
};

// Makes a header or footer (any subclass of RefreshComponent) with its action and prepares it.
template <class T>
std::shared_ptr<T> makeRefresh(std::function<void()> action) {
    auto component = std::make_shared<T>();
    component->setRefreshingAction(std::move(action));
    component->prepare();
    return component;
}

}  // namespace mulan::ui
