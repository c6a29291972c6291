#pragma once

#include <memory>

#include "platform/ui/GestureRecognizer.h"
#include "screen/AbsViewController.h"

namespace mulan {

class AbsNavigationController;

// The turn of a view's layer in perspective: rotated by `angle` degrees about the axis (0, −1, 0) with the
// perspective entry m34 = −0.0025, moved by `tx` along x, then scaled by `scale`. The headless toolkit draws no
// transforms: the value is kept with the view for whoever reads it.
struct JXLayerTurn {
    static constexpr double kPerspective = -0.0025;
    double angle = 0;
    double tx = 0;
    double scale = 1;
    double m34 = 0;  // 0 for the identity
    bool isIdentity() const { return angle == 0 && tx == 0 && scale == 1 && m34 == 0; }
    friend bool operator==(const JXLayerTurn&, const JXLayerTurn&) = default;
};

// Told about the container's moves; every call is optional.
class JXChangeDelegate {
public:
    virtual ~JXChangeDelegate() = default;
    virtual void changeViewCommplete(bool open) { (void)open; }
    virtual void homeNavigationDidMove(float fraction) { (void)fraction; }
    virtual void homeNavigationDidEnd(bool open) { (void)open; }
    virtual void changeLeftViewWhenVerticalPanMove(ui::Point location, ui::Point start) {
        (void)location;
        (void)start;
    }
    virtual void changeLeftViewWhenVerticalPanEnd(bool quick, bool upwards) {
        (void)quick;
        (void)upwards;
    }
    virtual void changeLeftViewWhenVerticalPanCancel(ui::GestureRecognizer& gesture) { (void)gesture; }
};

// A container that holds a left menu screen under the home navigation stack and reveals the menu by turning the
// home stack away in perspective, driven by a pan on its view. Nothing in the client creates it; the side menu of
// the client is LeftViewController.
class JXViewController : public AbsViewController, public JXChangeDelegate {
public:
    static constexpr double kOpenAngle = 45;
    static constexpr double kOpenScale = 0.35;
    static constexpr double kTurnDuration = 0.15;
    static constexpr double kQuickPan = 0.2;

    JXViewController() = default;
    std::string className() const override { return "JXViewController"; }

    std::shared_ptr<ui::ViewController> leftViewController;
    std::shared_ptr<ui::ViewController> homeViewController;
    std::shared_ptr<AbsNavigationController> homeNavController;
    std::weak_ptr<JXChangeDelegate> delegate;
    bool isShowLeftViewController = false;
    std::shared_ptr<ui::View> maskView;
    double currentScale = 0;
    double endScale = 1;
    float currentOffSetX = 0;
    float currentAnagle = 0;
    float percentage = 0;
    ui::Point beginPoint;
    double beginDate = 0;
    int direction = 0;  // 0 undecided, 1 horizontal, 2 vertical

    void viewDidLoad() override;
    // Each keeps the first controller it is given.
    void setLeftViewController(const std::shared_ptr<ui::ViewController>& controller);
    void setHomeNavController(const std::shared_ptr<AbsNavigationController>& controller);

    void transform3DWithLayer(ui::View& layer, double angle, double tx, double scale);
    void revertLayer(ui::View& layer);
    static JXLayerTurn layerTurn(const ui::View& layer);
    void changeHomeNaviControllerLayer();

    void panAction(ui::PanGestureRecognizer& pan);
    void scrollViewPanBegan(ui::PanGestureRecognizer& pan);
    void scrollViewPanChanged(ui::PanGestureRecognizer& pan);
    void scrollViewPanEnd(ui::PanGestureRecognizer& pan);
    void scrollViewPanCancelled(ui::PanGestureRecognizer& pan);
    void showLeftViewController();
    void hiddenLeftViewController();
    void revertController();
    void backHomeAction(ui::GestureRecognizer& tap);
    // Other gestures may recognise together with the container's whenever the stack does not hold one screen.
    bool gestureRecognizerShouldRecognizeSimultaneously() const;

private:
    bool singleScreen() const;
    void applyTurn(double angle, double tx, double scale);
    double screenWidth() const;
    std::shared_ptr<JXViewController> self();
};

}  // namespace mulan
