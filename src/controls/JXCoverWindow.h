#pragma once

#include <memory>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace mulan {

// The window a cover popup is shown in: full screen, at the alert level (above the application's window, its bars
// and the status bar), dimmed while shown.
class JXCoverWindow : public ui::Window {
public:
    explicit JXCoverWindow(const ui::Rect& frame);
    std::string className() const override { return "JXCoverWindow"; }

    // The dimming background while shown.
    std::shared_ptr<ui::View> bgView;

    // Becomes the key window and visible, with a new dimming background over its bounds.
    void show();
    // Gives up the key-window role and the dimming. The window is hidden too, so that a closed popup's window
    // that someone still holds takes no touches meant for the screens under it.
    void hide();
};

// A dimming view laid over the application's key window by class operations; the update prompt lies on one.
class JXCover : public ui::View {
public:
    using ui::View::View;
    std::string className() const override { return "JXCover"; }

    // Adds one more cover of the main screen's bounds on top of the key window.
    static void show();
    // Removes every cover among the key window's direct subviews.
    static void hide();
};

}  // namespace mulan
