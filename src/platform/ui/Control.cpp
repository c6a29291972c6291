/*
 * Keeps an ordered list of action entries, each with an id, target, name, event mask and handler,
 * and turns touches into event masks that run the matching handlers. touchesBegan starts tracking
 * and highlights the control, touchesMoved follows whether the finger is still inside, and
 * touchesEnded or touchesCancelled stop tracking and report how the touch finished. The subclass
 * tracking hooks run before each event is sent. The enabled, selected and highlighted flags feed
 * state() and call stateChanged whenever one of them really changes.
 */
#include "platform/ui/Control.h"

#include <algorithm>

namespace mulan::ui {

Control::Control(const Rect& frame) : View(frame) {}

std::uint64_t Control::addTarget(const void* target, std::string action, ControlEvent events, Action handler) {
    // Ids start at 1 and only grow, so an old id passed to removeAction never matches a later
    // entry.
    const std::uint64_t id = nextId_++;
    actions_.push_back(Entry{id, target, std::move(action), events, std::move(handler)});
    return id;
}

void Control::removeAction(std::uint64_t id) {
    std::erase_if(actions_, [&](const Entry& e) { return e.id == id; });
}

void Control::removeTarget(const void* target, std::string_view action, ControlEvent events) {
    const auto mask = static_cast<std::uint32_t>(events);
    for (auto it = actions_.begin(); it != actions_.end();) {
        const bool matches = (target == nullptr || it->target == target) && (action.empty() || it->action == action);
        if (matches) {
            // Clears only the given events, and the entry stays for the rest. An entry for
            // TouchDown|TouchUpInside with TouchDown removed keeps TouchUpInside; with AllEvents
            // removed its mask is empty and it is erased.
            it->events = static_cast<ControlEvent>(static_cast<std::uint32_t>(it->events) & ~mask);
            if (static_cast<std::uint32_t>(it->events) == 0) {
                it = actions_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

std::size_t Control::actionCount(ControlEvent events) const {
    return static_cast<std::size_t>(
        std::count_if(actions_.begin(), actions_.end(), [&](const Entry& e) { return any(e.events, events); }));
}

void Control::sendActionsForControlEvents(ControlEvent events) {
    auto keep = weak_from_this().lock();  // an action may take the control off the screen
    // Handlers are copied out first, so an action that adds or removes actions does not change the
    // list being walked.
    std::vector<Action> handlers;
    for (const auto& entry : actions_) {
        if (any(entry.events, events) && entry.handler) handlers.push_back(entry.handler);
    }
    for (auto& handler : handlers) handler(*this);
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A disabled control never stays highlighted, so state() then reports Disabled without
    // Highlighted.
    if (!enabled) highlighted_ = false;
    stateChanged();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateChanged();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateChanged();
}

unsigned Control::state() const {
    // The bits combine: highlighted and selected together give 5.
    unsigned s = ControlState::Normal;
    if (highlighted_) s |= ControlState::Highlighted;
    if (!enabled_) s |= ControlState::Disabled;
    if (selected_) s |= ControlState::Selected;
    return s;
}

void Control::setContentHorizontalAlignment(ContentAlignment alignment) {
    horizontalAlignment_ = alignment;
    setNeedsLayout();
}

std::string Control::stateDescription() const {
    std::string text;
    if (!enabled_) text += " disabled";
    if (selected_) text += " selected";
    return text;
}

void Control::touchesBegan(const Touch& touch) {
    // Without tracking_ set, the moved, ended and cancelled handlers return early too, so a
    // disabled control sends nothing for the whole touch.
    if (!enabled_) return;
    tracking_ = true;
    setHighlighted(true);
    beginTracking(touch);
    sendActionsForControlEvents(ControlEvent::TouchDown);
}

void Control::touchesMoved(const Touch& touch) {
    if (!tracking_) return;
    const bool inside = pointInside(touch.locationIn(this));
    // highlighted_ holds whether the finger was inside at the previous step.
    const bool wasInside = highlighted_;
    setHighlighted(inside);
    continueTracking(touch);
    // Enter or exit is sent only when the finger crosses the edge; inside or outside is sent on
    // every move.
    if (inside != wasInside) sendActionsForControlEvents(inside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit);
    sendActionsForControlEvents(inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside);
}

void Control::touchesEnded(const Touch& touch) {
    if (!tracking_) return;
    // Cleared before the hooks and actions run, so a repeated end or cancel for the same touch
    // does nothing.
    tracking_ = false;
    const bool inside = pointInside(touch.locationIn(this));
    setHighlighted(false);
    auto keep = weak_from_this().lock();
    endTracking(touch, inside);
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::touchesCancelled(const Touch&) {
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

}  // namespace mulan::ui
