#pragma once

#include <cstdint>
#include <memory>

#include "platform/image/Bitmap.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The base of a side menu that slides in from the left over the screen that hosts it. The menu's view covers the
// host's view; inside lie the base screen's bar (made transparent), a blur view showing a blurred snapshot of the
// host, and the panel (contentView) that a subclass fills. Opening snapshots the host and blurs it on a serial
// background queue; while the panel moves, the blur view's opacity and the menu view's tint follow its position.
// Pans (handed to panDetected by the host) open and close the menu; showHideSidebar and taps right of the panel
// toggle it.
//
// With W the main screen's width, the panel is P = W − W/5 wide, closed at x = −P and open at x = 0.
class QvBlurSidebar : public AbsViewController {
public:
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kBlurLevel = 0.2;

    QvBlurSidebar() = default;
    std::string className() const override { return "QvBlurSidebar"; }

    ui::Point startTouchPotin;          // where the current pan began, in the menu's view
    double startContentOriginX = 0;     // the panel's x when the current opening or pan began
    bool isMoving = false;              // from a pan's start to the end of its animation
    float red = 0;                      // the tint, set by setBgRGB
    float green = 0;
    float blue = 0;
    std::shared_ptr<ui::View> contentView;        // the panel
    std::shared_ptr<ui::ImageView> snapImageView; // holds the host's snapshot; never on screen
    std::shared_ptr<ui::ImageView> blurView;      // covers the menu's view and shows the blurred snapshot

    void viewDidLoad() override;
    void didReceiveMemoryWarning() {}

    // The panel's width P.
    static double panelWidth();
    // True whenever the panel is not fully closed.
    bool isSidebarShown() const;
    // Declared for the record; nothing reads it.
    void setIsSidebarShown(bool shown) { sidebarShownFlag_ = shown; }
    void showHideSidebar();
    // Hooks for subclasses: a pan ended by opening the menu; an opening animation ended.
    virtual void slideToRightOccured() {}
    virtual void sidebarDidShown() {}
    void autoShowHideSidebar();
    void beginShowSidebar();
    void tapDetected(ui::GestureRecognizer& recognizer);
    // The tap recogniser only sees touches right of the panel.
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, ui::Point location) const;
    void panDetectedForBack(ui::PanGestureRecognizer& recognizer);
    void panDetected(ui::PanGestureRecognizer& recognizer);
    void setSidebarOriginX(double x);
    void setSidebarOffset(double offset);
    void setBlurViewAlpha();
    // The tint from a colour 0xRRGGBB (the low 24 bits count).
    void setBgRGB(std::int64_t color);

    // The view drawn into a bitmap of its size at scale 1.
    static platform::Image imageFromView(const ui::View& view);
    // A box-blurred copy: the box side comes from the level (blurBoxSide); a level too small for a box gives the
    // image unchanged.
    static platform::Image blurryImage(const platform::Image& image, double level);
    // n = 50 for a level above 1 or below 0, else the level × 100 cut to a whole number; the side is
    // n − (n mod 2) − 1 (19 for 0.2, 49 for 50).
    static int blurBoxSide(double level);

private:
    // Animates the panel to x; `then` runs at the end, unless the screen is gone by then.
    void animatePanel(double x, std::function<void(QvBlurSidebar&)> then);
    void closeAnimated();
    void openAnimated();
    std::shared_ptr<QvBlurSidebar> self();

    bool sidebarShownFlag_ = false;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
};

}  // namespace mulan
