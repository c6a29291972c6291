/*
 * Implements the view tree: each view owns its subviews through shared pointers, back to front,
 * and keeps a raw pointer up to its superview. Adding always goes through attach, which detaches
 * the view from any old parent, inserts it, then sends didMoveToSuperview, a window-change notice
 * down the subtree when the root window differs, and didAddSubview. Point conversion walks the
 * superview chain to the window, applying frame, scroll position and transform, and hitTest
 * descends front-most first with the same step. Layout is lazy: setNeedsLayout marks the view and
 * asks the application for a pass, and layoutIfNeeded walks the tree.
 */
#include "platform/ui/View.h"

#include <algorithm>

#include "platform/Services.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Transform.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace mulan::ui {

// A null view means window coordinates, so the location comes back unchanged.
Point Touch::locationIn(const View* view) const {
    if (view == nullptr) return location;
    return view->convertPointFrom(location, nullptr);
}

// Unhandled touch phases pass up the responder chain and stop where nextResponder is null.
void Responder::touchesBegan(const Touch& touch) {
    if (auto* next = nextResponder()) next->touchesBegan(touch);
}

void Responder::touchesMoved(const Touch& touch) {
    if (auto* next = nextResponder()) next->touchesMoved(touch);
}

void Responder::touchesEnded(const Touch& touch) {
    if (auto* next = nextResponder()) next->touchesEnded(touch);
}

void Responder::touchesCancelled(const Touch& touch) {
    if (auto* next = nextResponder()) next->touchesCancelled(touch);
}

View::View(const Rect& frame) : frame_(frame) {}

// Subviews and recognizers may still be held elsewhere, so their back pointers are cleared rather
// than left pointing at this view.
View::~View() {
    for (auto& sub : subviews_) sub->superview_ = nullptr;
    for (auto& recognizer : recognizers_) recognizer->view_ = nullptr;
}

// Only a change of size asks for layout; moving the origin does not.
void View::setFrame(const Rect& frame) {
    const bool resized = frame.size != frame_.size;
    frame_ = frame;
    if (resized) setNeedsLayout();
}

// A new bounds size keeps the centre: frame (0, 0, 100, 40) with a 60×20 bounds becomes (20, 10,
// 60, 20). A new origin only scrolls the content and lays nothing out.
void View::setBounds(const Rect& bounds) {
    boundsOrigin_ = bounds.origin;
    if (bounds.size != frame_.size) {
        const Point c = frame_.center();
        frame_ = {c.x - bounds.width() / 2, c.y - bounds.height() / 2, bounds.width(), bounds.height()};
        setNeedsLayout();
    }
}

void View::setCenter(Point center) {
    frame_.origin = {center.x - frame_.width() / 2, center.y - frame_.height() / 2};
}

// A view a controller manages hands its touches to that controller before its superview.
Responder* View::nextResponder() const {
    if (controller_ != nullptr) return controller_;
    return superview_;
}

// Null when the root of the tree is not a Window, that is, the view is in no window.
Window* View::window() const {
    const View* top = this;
    while (top->superview_ != nullptr) top = top->superview_;
    return dynamic_cast<Window*>(const_cast<View*>(top));
}

// Only unlinks: no didMoveToSuperview or window notice is sent here, so callers send what they
// need. willRemoveSubview runs while the view is still in the list.
void View::detach(const std::shared_ptr<View>& view) {
    View* parent = view->superview_;
    if (parent == nullptr) return;
    parent->willRemoveSubview(*view);
    auto& list = parent->subviews_;
    list.erase(std::remove(list.begin(), list.end(), view), list.end());
    view->superview_ = nullptr;
}

void View::attach(const std::shared_ptr<View>& view, std::size_t index) {
    // A null view, or a view added to itself, is ignored.
    if (!view || view.get() == this) return;
    auto keep = view;  // the view may be held only by its old superview
    // Taken before detaching, so the notice below can compare the old root window with the new
    // one.
    Window* previousWindow = view->window();
    if (view->superview_ != nullptr) detach(view);
    // An index past the end appends the view in front of all others.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = this;
    view->didMoveToSuperview();
    // Moving a view within the same window sends no window notice.
    if (view->window() != previousWindow) view->notifyWindowChange(previousWindow);
    didAddSubview(*view);
    setNeedsLayout();
}

void View::addSubview(const std::shared_ptr<View>& view) { attach(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) { attach(view, index); }

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View& sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &sibling; });
    if (view && view->superview_ == this) detach(view);
    // Looked up again after detaching, since removing the view from this list can shift the
    // sibling's index; a missing sibling gives the end, so the view goes in front.
    it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &sibling; });
    attach(view, static_cast<std::size_t>(it - subviews_.begin()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View& sibling) {
    // Detached first for the same reason; a missing sibling puts the view in front.
    if (view && view->superview_ == this) detach(view);
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &sibling; });
    attach(view, it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin()) + 1);
}

void View::removeFromSuperview() {
    if (superview_ == nullptr) return;
    // Keeps this view alive while its parent drops its reference; the view must already be owned
    // by a shared_ptr.
    auto self = shared_from_this();
    Window* previousWindow = window();
    View* parent = superview_;
    detach(self);
    didMoveToSuperview();
    // After detaching the view is in no window, so having had one is enough to send the notice.
    if (previousWindow != nullptr) notifyWindowChange(previousWindow);
    parent->setNeedsLayout();
}

// The view hears of the change before its subviews; the walk is over a copy so that a
// didMoveToWindow adding or removing subviews does not disturb it.
void View::notifyWindowChange(Window* previous) {
    (void)previous;
    didMoveToWindow();
    auto subs = subviews_;
    for (auto& sub : subs) sub->notifyWindowChange(previous);
}

void View::bringSubviewToFront(const View& view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &view; });
    if (it == subviews_.end()) return;
    // Held across the erase; the end of the list is the front, as hitTest reads it.
    auto keep = *it;
    subviews_.erase(it);
    subviews_.push_back(std::move(keep));
}

void View::sendSubviewToBack(const View& view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), std::move(keep));
}

// Depth first, this view before its subviews and front-most subviews first; the first match wins.
std::shared_ptr<View> View::viewWithTag(int tag) {
    if (tag_ == tag) return shared_from_this();
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        if (auto found = (*it)->viewWithTag(tag)) return found;
    }
    return nullptr;
}

// A view counts as its own descendant.
bool View::isDescendantOf(const View& ancestor) const {
    for (const View* v = this; v != nullptr; v = v->superview_) {
        if (v == &ancestor) return true;
    }
    return false;
}

void View::setHidden(bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    if (auto* self = dynamic_cast<Window*>(this)) self->visibilityChanged();
}

// Any hidden or nearly transparent view on the way up hides this one, and the root must be a
// window.
bool View::isVisibleOnScreen() const {
    const View* v = this;
    for (; v != nullptr; v = v->superview_) {
        if (v->hidden_ || v->alpha_ < 0.01) return false;
        if (v->superview_ == nullptr) break;
    }
    return dynamic_cast<const Window*>(v) != nullptr;
}

void View::setNeedsLayout() {
    needsLayout_ = true;
    // With no application the view is only marked.
    if (auto* app = Application::find()) app->scheduleLayout();
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // The flag is cleared before layoutSubviews, so a setNeedsLayout made during it marks the
        // view again for a later pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    auto subs = subviews_;
    for (auto& sub : subs) sub->layoutIfNeeded();
}

Size View::sizeThatFits(Size) const { return frame_.size; }

void View::sizeToFit() {
    const Size size = sizeThatFits(frame_.size);
    setFrame({frame_.origin, size});
}

namespace {

// A point in a view's coordinates as its superview sees it: moved by the frame and the scroll position, then through
// the view's transform; and back.
Point toSuperview(const View& view, Point point) {
    // Frame origin (10, 20) scrolled to bounds origin (0, 50): the point (5, 60) becomes (15, 30)
    // before the transform.
    return transformedPoint(view, point - view.bounds().origin + view.frame().origin);
}

Point fromSuperview(const View& view, Point point) {
    // The inverse of toSuperview, undoing the transform first.
    return untransformedPoint(view, point) - view.frame().origin + view.bounds().origin;
}

// True when this view or any ancestor has a non-identity transform; false for null.
bool turnedOnTheWay(const View* view) {
    for (; view != nullptr; view = view->superview()) {
        if (!transform(*view).isIdentity()) return true;
    }
    return false;
}

}  // namespace

// Window coordinates: the window's frame places the window on the screen and is not part of them.
Point View::convertPointTo(Point point, const View* view) const {
    Point inWindow = point;
    // The loop stops below the root, so the window's own frame never applies; the other view is
    // reached through window coordinates.
    for (const View* v = this; v->superview_ != nullptr; v = v->superview_) inWindow = toSuperview(*v, inWindow);
    return view == nullptr ? inWindow : view->convertPointFrom(inWindow, nullptr);
}

Point View::convertPointFrom(Point point, const View* view) const {
    Point p = view == nullptr ? point : view->convertPointTo(point, nullptr);
    std::vector<const View*> chain;
    // Gathered from this view up to just below the root, then undone from the top down.
    for (const View* v = this; v->superview_ != nullptr; v = v->superview_) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = fromSuperview(**it, p);
    return p;
}

// A rect under a transform becomes the box that holds its four corners.
Rect View::convertRectTo(const Rect& rect, const View* view) const {
    // With no transform either way conversion is a plain shift, so the size is kept.
    if (!turnedOnTheWay(this) && !turnedOnTheWay(view)) return {convertPointTo(rect.origin, view), rect.size};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (Point corner : {rect.origin, Point{rect.maxX(), rect.minY()}, Point{rect.minX(), rect.maxY()},
                         Point{rect.maxX(), rect.maxY()}}) {
        const Point p = convertPointTo(corner, view);
        minX = first ? p.x : std::min(minX, p.x);
        maxX = first ? p.x : std::max(maxX, p.x);
        minY = first ? p.y : std::min(minY, p.y);
        maxY = first ? p.y : std::max(maxY, p.y);
        first = false;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool View::pointInside(Point point) const { return bounds().contains(point); }

// A view that is hidden, nearly transparent, not interactive or does not contain the point shuts
// out its whole subtree, including subviews lying outside its bounds. Subviews are tried
// front-most first; when none takes the point, this view does.
std::shared_ptr<View> View::hitTest(Point point) {
    if (hidden_ || alpha_ < 0.01 || !userInteractionEnabled_ || !pointInside(point)) return nullptr;
    auto subs = subviews_;
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        const auto& sub = *it;
        if (auto hit = sub->hitTest(fromSuperview(*sub, point))) return hit;
    }
    return shared_from_this();
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // A recognizer on another view is moved here; adding it again to this view changes nothing.
    if (recognizer->view_ != nullptr && recognizer->view_ != this) recognizer->view_->removeGestureRecognizer(*recognizer);
    if (recognizer->view_ == this) return;
    recognizer->view_ = this;
    recognizers_.push_back(recognizer);
}

void View::removeGestureRecognizer(const GestureRecognizer& recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(), [&](const auto& r) { return r.get() == &recognizer; });
    if (it == recognizers_.end()) return;
    (*it)->view_ = nullptr;
    recognizers_.erase(it);
}

bool View::isFirstResponder() const {
    auto* app = Application::find();
    return app != nullptr && app->firstResponder().get() == this;
}

// True when, afterwards, no first responder lies inside this view. Without `force` a refused
// resign leaves it in place; with `force` the first responder is cleared anyway. No application
// counts as success.
bool View::endEditing(bool force) {
    auto* app = Application::find();
    if (app == nullptr) return true;
    auto responder = app->firstResponder();
    if (!responder || !responder->isDescendantOf(*this)) return true;
    if (!responder->resignFirstResponder() && force) app->setFirstResponder(nullptr);
    return !app->firstResponder() || !app->firstResponder()->isDescendantOf(*this);
}

namespace {
// Without installed services the clock reads 0, so an animation ends at its own active time.
double clockNow() { return platform::Services::isInstalled() ? platform::RunLoop::main().now() : 0; }
}  // namespace

void View::addAnimation(const std::string& key, double duration) {
    LayerAnimation animation;
    animation.duration = duration;
    addAnimation(key, std::move(animation));
}

void View::addAnimation(const std::string& key, LayerAnimation animation) {
    // The same key replaces the earlier animation and restarts its end time.
    const double end = clockNow() + animation.activeTime();
    animations_[key] = RunningAnimation{std::move(animation), end};
}

const LayerAnimation* View::animation(const std::string& key) const {
    auto it = animations_.find(key);
    if (it == animations_.end()) return nullptr;
    const bool kept = it->second.animation.keptAtEnd;
    // Animations kept at their end are reported indefinitely; others only until their end time,
    // though the entry stays in the map.
    return kept || clockNow() < it->second.end ? &it->second.animation : nullptr;
}

bool View::hasAnimation(const std::string& key) const { return animation(key) != nullptr; }

void View::setAssociatedObject(const void* key, std::shared_ptr<void> value) {
    // A null value removes the key.
    if (value) {
        associated_[key] = std::move(value);
    } else {
        associated_.erase(key);
    }
}

std::shared_ptr<void> View::associatedObject(const void* key) const {
    auto it = associated_.find(key);
    return it == associated_.end() ? nullptr : it->second;
}

}  // namespace mulan::ui
