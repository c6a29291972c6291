#pragma once

#include <memory>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace mulan::ui {

class ScrollView;

// What a scroll view tells its delegate. Every call is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // The content offset changed (by a drag, by code, or by the bounce back after a drag).
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // The finger lifted; the headless scroll view never decelerates, so `decelerate` is always false.
    virtual void scrollViewDidEndDragging(ScrollView&, bool decelerate) { (void)decelerate; }
};

// Views attached to a scroll view that follow its offset and drags (the pull-to-refresh header and footer). They are
// told after the delegate.
class ScrollObserver {
public:
    virtual ~ScrollObserver() = default;
    virtual void scrollViewContentOffsetDidChange(ScrollView&) {}
    virtual void scrollViewContentSizeDidChange(ScrollView&) {}
    virtual void scrollViewDraggingDidChange(ScrollView&) {}
};

// A view whose bounds' origin (the content offset) moves over content larger than itself. A finger drags the content
// (a pan recogniser of the scroll view that begins only along an axis the view scrolls: vertically unless the
// content is wider than the view and not taller); when the finger lifts, the offset goes back within the content
// (the content size plus the content insets) at once, as when bouncing ends. There is no deceleration and no
// paging motion: tests move the content by drags or by setContentOffset. Indicators are flags only.
class ScrollView : public View {
public:
    explicit ScrollView(const Rect& frame = {});
    std::string className() const override { return "ScrollView"; }

    Point contentOffset() const { return bounds().origin; }
    // Moves the content; `animated` changes nothing but the name (the headless toolkit sets the final state).
    void setContentOffset(Point offset, bool animated = false);
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    const EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& inset);
    // The offsets the content may rest at when no finger holds it.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool always) { alwaysBounceVertical_ = always; }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool paging) { pagingEnabled_ = paging; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }

    // A finger is on the content and has moved it.
    bool isDragging() const { return dragging_; }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    // The delegate is held weakly.
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { scrollDelegate_ = std::move(delegate); }
    std::shared_ptr<ScrollViewDelegate> scrollDelegate() const { return scrollDelegate_.lock(); }
    // Observers are held weakly and told in the order they were added.
    void addScrollObserver(const std::shared_ptr<ScrollObserver>& observer);
    void removeScrollObserver(const ScrollObserver& observer);

protected:
    // After the offset changed and before the delegate and the observers are told (a table lays out its rows).
    virtual void contentOffsetDidChange() {}

private:
    void handlePan(PanGestureRecognizer& pan);
    void setDragging(bool dragging);
    template <class Call>
    void tellObservers(Call&& call);

    Size contentSize_;
    EdgeInsets contentInset_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::weak_ptr<ScrollViewDelegate> scrollDelegate_;
    std::vector<std::weak_ptr<ScrollObserver>> observers_;
    Point dragStartOffset_;
    bool dragging_ = false;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool pagingEnabled_ = false;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
};

}  // namespace mulan::ui
