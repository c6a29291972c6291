#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/View.h"

namespace mulan::ui {

// The events a control reports to its actions; they combine as a bit mask.
enum class ControlEvent : std::uint32_t {
    TouchDown = 1u << 0,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,  // a finger held on the control came back over it
    TouchDragExit = 1u << 5,   // a finger held on the control left it
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllTouchEvents = 0x00000FFFu,
    AllEditingEvents = 0x000F0000u,
    AllEvents = 0xFFFFFFFFu,
};
constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
    return static_cast<ControlEvent>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool any(ControlEvent mask, ControlEvent events) {
    return (static_cast<std::uint32_t>(mask) & static_cast<std::uint32_t>(events)) != 0;
}

// Control states; a button keeps its titles, colours and images per state.
namespace ControlState {
constexpr unsigned Normal = 0;
constexpr unsigned Highlighted = 1;
constexpr unsigned Disabled = 2;
constexpr unsigned Selected = 4;
}  // namespace ControlState

enum class ContentAlignment { Center, Left, Right, Fill };

// A view that turns touches into events (touch down, touch up inside, value changed…) and calls the actions
// registered for them, in the order they were added. A tap is a touch down and a touch up inside the bounds.
// A disabled control takes touches but reports nothing. Actions are named by a target (any pointer that
// identifies the owner, never dereferenced) and an action name, so that an owner can remove its own actions.
class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    explicit Control(const Rect& frame = {});
    std::string className() const override { return "Control"; }

    std::uint64_t addTarget(const void* target, std::string action, ControlEvent events, Action handler);
    std::uint64_t addAction(ControlEvent events, Action handler) { return addTarget(nullptr, {}, events, std::move(handler)); }
    void removeAction(std::uint64_t id);
    // Removes the target's actions for the events; an empty action name removes all of the target's actions,
    // a null target those of every target.
    void removeTarget(const void* target, std::string_view action = {}, ControlEvent events = ControlEvent::AllEvents);
    // How many actions answer at least one of the events.
    std::size_t actionCount(ControlEvent events) const;
    void sendActionsForControlEvents(ControlEvent events);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    unsigned state() const;
    bool isTracking() const { return tracking_; }

    ContentAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ContentAlignment alignment);

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

protected:
    // Tracking hooks for subclasses (a switch flips, a slider follows the finger, a field starts editing).
    virtual void beginTracking(const Touch&) {}
    virtual void continueTracking(const Touch&) {}
    virtual void endTracking(const Touch&, bool inside) { (void)inside; }
    virtual void stateChanged() {}
    std::string stateDescription() const;  // "disabled selected…" for the outline

private:
    struct Entry {
        std::uint64_t id;
        const void* target;
        std::string action;
        ControlEvent events;
        Action handler;
    };
    std::vector<Entry> actions_;
    std::uint64_t nextId_ = 1;
    ContentAlignment horizontalAlignment_ = ContentAlignment::Center;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
};

}  // namespace mulan::ui
