#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mulan {

// One entry of the popup menu: an optional icon and a title, and the action run on the target when the entry is
// chosen. An item is enabled when its target is alive and it has an action; only enabled items can be chosen.
class VnMenuItem : public std::enable_shared_from_this<VnMenuItem> {
public:
    using Action = std::function<void(VnMenuItem& item)>;

    // menuItem:image:target:action:
    static std::shared_ptr<VnMenuItem> menuItem(std::string title, platform::Image image,
                                                std::weak_ptr<void> target, Action action);
    // init:image:target:action:
    VnMenuItem(std::string title, platform::Image image, std::weak_ptr<void> target, Action action);

    bool enabled() const { return !target.expired() && action != nullptr; }
    // Turns the menu button's icon back, then runs the action when the target is still alive.
    void performAction();
    std::string description() const;

    platform::Image image;
    std::string title;
    std::weak_ptr<void> target;
    Action action;
    std::optional<ui::Color> foreColor;  // white when absent
    ui::TextAlignment alignment = ui::TextAlignment::Left;
};

// The drawn menu: a dark rounded body with an arrow that points at the rect it was opened from, and one row per
// item (icon, title, separators between rows).
class VnMenuView : public ui::DrawingView {
public:
    enum ArrowDirection : std::int32_t { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };
    static constexpr double kArrowSize = 8;
    static constexpr double kMargin = 5;
    static constexpr double kAnimationDuration = 0.2;

    VnMenuView();
    std::string className() const override { return "VnMenuView"; }

    void setupFrameInView(const ui::View& view, const ui::Rect& fromRect);
    void showMenuInView(const std::shared_ptr<ui::View>& view, const ui::Rect& fromRect,
                        std::vector<std::shared_ptr<VnMenuItem>> menuItems);
    void dismissMenu(bool animated);
    // A row's button was tapped.
    void performAction(const ui::Button& sender);
    std::shared_ptr<ui::View> mkContentView();
    // Where the arrow's tip lies, in the parent's coordinates.
    ui::Point arrowPoint() const;

    static platform::Image selectedImage(ui::Size size);
    static platform::Image gradientLine(ui::Size size);
    // A horizontal linear gradient across the image's width; `components` holds RGBA (0…1) per location.
    static platform::Image gradientImageWithSize(ui::Size size, const double* locations, const double* components,
                                                 std::size_t count);

    ArrowDirection arrowDirection = None;
    double arrowPosition = 0;
    std::shared_ptr<ui::View> contentView;
    std::vector<std::shared_ptr<VnMenuItem>> menuItems;

protected:
    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;
    void drawBackground(const ui::Rect& frame, ui::GraphicsContext& context);
};

// The transparent layer over the whole screen view that closes the menu on a tap outside its rows.
class VnMenuOverlay : public ui::View {
public:
    explicit VnMenuOverlay(const ui::Rect& frame);
    std::string className() const override { return "VnMenuOverlay"; }
    void singleTap();
    void dismissMenu(bool) {}
};

// The one menu controller and the class-level settings.
class VnMenu : public std::enable_shared_from_this<VnMenu> {
public:
    static constexpr double kIconTurnDuration = 0.25;
    static constexpr double kIconTurnAngle = 3.14159265358979323846 * 3 / 4;
    // The platform's notice that the status bar's orientation is about to change.
    static constexpr const char* kOrientationWillChange = "UIApplicationWillChangeStatusBarOrientationNotification";

    VnMenu() = default;
    ~VnMenu();
    VnMenu(const VnMenu&) = delete;
    VnMenu& operator=(const VnMenu&) = delete;

    static std::shared_ptr<VnMenu> sharedMenu();
    // showMenuInView:fromRect:menuItems:rightNavButton: — keeps the button, turns its icon, shows the menu.
    static void showMenuInView(const std::shared_ptr<ui::View>& view, const ui::Rect& fromRect,
                                         std::vector<std::shared_ptr<VnMenuItem>> menuItems,
                                         const std::shared_ptr<ui::Button>& rightNavButton);
    static void dismissSharedMenu();  // the class's dismissMenu
    static std::optional<ui::Color> tintColor();
    static void setTintColor(std::optional<ui::Color> color);
    static ui::Font titleFont();
    static void setTitleFont(std::optional<ui::Font> font);
    // The right navigation button of the last menu opened through the class operation.
    static std::shared_ptr<ui::Button> rightNavButton();
    // Turns the button's icon from one angle to another (kept at the end).
    static void turnIcon(double from, double to);

    void showMenuInView(const std::shared_ptr<ui::View>& view, const ui::Rect& fromRect,
                        std::vector<std::shared_ptr<VnMenuItem>> menuItems);
    void dismissMenu();
    void orientationWillChange();

    std::shared_ptr<VnMenuView> menuView;
    bool observing = false;
};

}  // namespace mulan
