#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/LayerAnimation.h"

namespace mulan::ui {

class View;
class ViewController;
class Window;
class GestureRecognizer;

// How an image (or other content) is fitted into a view's bounds.
enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center, Top, Bottom, Left, Right };

// One finger on the screen, as a view or a gesture recogniser receives it.
struct Touch {
    enum class Phase { Began, Moved, Ended, Cancelled };
    Phase phase = Phase::Began;
    Point location;          // in the window's coordinates
    Point previousLocation;  // in the window's coordinates
    double timestamp = 0;    // the platform clock's time
    Window* window = nullptr;
    // The location in a view's own coordinates (window coordinates for null).
    Point locationIn(const View* view) const;
};

// What touches reach: a view, a screen, a window, the application. One that does not handle a touch hands it on to
// its next responder, as on the phone: a screen's own view to the screen, any other view to its superview, a screen
// to the view that holds its view (a window for a root screen), a window to the application, which ends the chain.
// A view that handles its touches (a control, a scroll view) overrides these and keeps them.
class Responder {
public:
    virtual ~Responder() = default;

    virtual Responder* nextResponder() const { return nullptr; }

    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);
    virtual void touchesCancelled(const Touch& touch);
};

// The base of every view: a rectangle in its superview with subviews, drawn back to front. Views live in
// std::shared_ptr trees; a view owns its subviews and knows its superview without owning it (the pointer is cleared
// when the superview goes). Frames are in points in the superview's coordinates; the bounds' origin is the
// view's scroll position. Views are used on the main thread only.
class View : public Responder, public std::enable_shared_from_this<View> {
public:
    explicit View(const Rect& frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The class name shown by the outline renderer.
    virtual std::string className() const { return "View"; }
    // Extra words for the outline: a label's text, a button's title… Empty for a plain view.
    virtual std::string outlineDescription() const { return {}; }

    // Geometry.
    const Rect& frame() const { return frame_; }
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return {boundsOrigin_, frame_.size}; }
    void setBounds(const Rect& bounds);
    Point center() const { return frame_.center(); }
    void setCenter(Point center);

    // The tree.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(const std::shared_ptr<View>& view);  // moves the view on top when it is already a subview
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View& sibling);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View& sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View& view);
    void sendSubviewToBack(const View& view);
    // This view or the first of its descendants (depth first, front to back) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);
    bool isDescendantOf(const View& ancestor) const;
    // The window this view is in, if any.
    Window* window() const;
    std::shared_ptr<View> shared() { return shared_from_this(); }

    // Look.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha) { alpha_ = alpha; }
    const Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color) { backgroundColor_ = color; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& color) { borderColor_ = color; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // True when this view and all its ancestors are shown (not hidden, alpha at least 0.01) in a visible window.
    bool isVisibleOnScreen() const;

    // Layout: setNeedsLayout marks the view; the pass runs layoutSubviews on marked views, parents first. A pass
    // is posted on the main run loop after a change, and runs at once through layoutIfNeeded.
    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    virtual void layoutSubviews() {}
    // The size the view would like within `size`; a plain view keeps its own.
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

    // Coordinates. A null view stands for the window's coordinates.
    Point convertPointTo(Point point, const View* view) const;
    Point convertPointFrom(Point point, const View* view) const;
    Rect convertRectTo(const Rect& rect, const View* view) const;

    // Hit-testing in the view's own coordinates: the deepest shown, interactive view under the point, front first;
    // subviews outside the view's bounds are not reached.
    virtual std::shared_ptr<View> hitTest(Point point);
    virtual bool pointInside(Point point) const;

    // The screen whose own view this is, else the superview (see Responder).
    Responder* nextResponder() const override;
    // The screen whose own view this is, if any.
    ViewController* viewController() const { return controller_; }

    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // The first responder (the view that takes the keyboard): text fields and text views.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return false; }
    virtual bool resignFirstResponder() { return true; }
    bool isFirstResponder() const;
    // Asks the first responder inside this view (this view included) to resign; true when none is left.
    bool endEditing(bool force);

    // Layer animations under a key (a shake, a pulse). Nothing is drawn: the layer keeps each animation's
    // description while it runs on the platform clock (and after, when it keeps its end state); adding a key again
    // restarts it. The first form is an animation known only by how long it runs.
    void addAnimation(const std::string& key, double duration);
    void addAnimation(const std::string& key, LayerAnimation animation);
    void removeAnimation(const std::string& key) { animations_.erase(key); }
    bool hasAnimation(const std::string& key) const;
    // The animation under the key while the layer has it; null otherwise.
    const LayerAnimation* animation(const std::string& key) const;

    // Values that extensions keep with a view for its life (an alert's completion block, say).
    void setAssociatedObject(const void* key, std::shared_ptr<void> value);
    std::shared_ptr<void> associatedObject(const void* key) const;

protected:
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View&) {}
    virtual void willRemoveSubview(View&) {}

private:
    friend class ViewController;

    void detach(const std::shared_ptr<View>& view);
    void attach(const std::shared_ptr<View>& view, std::size_t index);
    void notifyWindowChange(Window* previous);
    Point originInWindow() const;

    Rect frame_;
    Point boundsOrigin_;
    View* superview_ = nullptr;
    ViewController* controller_ = nullptr;  // set and cleared by the screen that owns this view
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::map<const void*, std::shared_ptr<void>> associated_;
    struct RunningAnimation {
        LayerAnimation animation;
        double end = 0;  // on the platform clock
    };
    std::map<std::string, RunningAnimation> animations_;
    Color backgroundColor_;
    Color borderColor_ = Color::black();
    double alpha_ = 1;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    int tag_ = 0;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    bool hidden_ = false;
    bool userInteractionEnabled_ = true;
    bool clipsToBounds_ = false;
    bool needsLayout_ = true;
};

// The subviews of `view` (direct only, or the whole subtree) that are of type T, back to front.
template <class T>
std::vector<std::shared_ptr<T>> subviewsOfType(const View& view, bool recursive = false) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& sub : view.subviews()) {
        if (auto typed = std::dynamic_pointer_cast<T>(sub)) found.push_back(typed);
        if (recursive) {
            auto deeper = subviewsOfType<T>(*sub, true);
            found.insert(found.end(), deeper.begin(), deeper.end());
        }
    }
    return found;
}

}  // namespace mulan::ui
