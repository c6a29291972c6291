#pragma once

#include <memory>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace mulan::ui {

class ScrollView;

// Told as a scroll view moves; every call is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) { (void)willDecelerate; }
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
};

// Views attached to a scroll view that follow its offset, size and drags (the pull-to-refresh header and footer).
// They are told after the delegate.
class ScrollObserver {
public:
    virtual ~ScrollObserver() = default;
    virtual void scrollViewContentOffsetDidChange(ScrollView&) {}
    virtual void scrollViewContentSizeDidChange(ScrollView&) {}
    virtual void scrollViewDraggingDidChange(ScrollView&) {}
};

// A view whose content (its subviews, in content coordinates) is larger than its bounds: the content offset is
// the bounds' origin. A finger drag moves the content within its size (no bouncing); with paging, the offset
// settles on the nearest whole page when the finger lifts, and moves on by one page when it was flicked past a
// quarter of one. The drag is a pan recogniser, so dragging over a button inside does not press it. With
// alwaysBounceVertical (lists), a vertical drag may pull the content past its top or bottom, and the content goes
// back within its size and insets when the finger lifts.
class ScrollView : public View {
public:
    explicit ScrollView(const Rect& frame = {});
    std::string className() const override { return "ScrollView"; }

    Size contentSize() const { return contentSize_; }
    // An offset past the new content's end comes back to that end (not during a drag).
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    // Sets the offset as given (no clamping) and tells the delegate.
    void setContentOffset(Point offset, bool animated = false);
    const EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& inset) { contentInset_ = inset; }
    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool paging) { paging_ = paging; }
    bool isScrollEnabled() const { return panRecognizer_->isEnabled(); }
    void setScrollEnabled(bool enabled) { panRecognizer_->setEnabled(enabled); }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool always) { alwaysBounceVertical_ = always; }
    bool isDragging() const { return dragging_; }

    // A scroll view keeps the touches it is given, as the phone's does: a touch on a list, or on what a scrolled form
    // holds, goes no further up the chain of responders.
    void touchesBegan(const Touch&) override {}
    void touchesMoved(const Touch&) override {}
    void touchesEnded(const Touch&) override {}
    void touchesCancelled(const Touch&) override {}

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return panRecognizer_; }

    // The largest offset the content allows.
    Point maximumContentOffset() const;

    // Observers are held weakly and told in the order they were added.
    void addScrollObserver(const std::shared_ptr<ScrollObserver>& observer);
    void removeScrollObserver(const ScrollObserver& observer);

protected:
    // After the offset changed, before the delegate and the observers are told (a table lays out its rows).
    virtual void contentOffsetDidChange() {}

private:
    void setDragging(bool dragging);
    template <class Call>
    void tellObservers(Call&& call);

    void handlePan(PanGestureRecognizer& pan);
    Point clamp(Point offset) const;

    std::shared_ptr<PanGestureRecognizer> panRecognizer_;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::vector<std::weak_ptr<ScrollObserver>> observers_;
    Size contentSize_;
    EdgeInsets contentInset_;
    Point dragStart_;
    bool paging_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool showsHorizontal_ = true;
    bool showsVertical_ = true;
    bool dragging_ = false;
    std::shared_ptr<void> trackingToken_;
};

}  // namespace mulan::ui
