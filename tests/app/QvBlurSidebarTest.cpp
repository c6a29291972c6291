#include <gtest/gtest.h>

#include "app/QvBlurSidebar.h"
#include "home/HomeViewController.h"
#include "platform/ui/Application.h"
#include "screen/AbsNavigationController.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

// A menu that counts its hooks.
class CountingSidebar : public QvBlurSidebar {
public:
    int slides = 0;
    int shown = 0;
    void slideToRightOccured() override { ++slides; }
    void sidebarDidShown() override { ++shown; }
};

// The menu laid over a host screen the way the home screen does it: a pan on the menu's view and a left-edge pan
// on the host's view both go to panDetected.
class QvBlurSidebarTest : public ::testing::Test {
protected:
    QvBlurSidebarTest() {
        host = std::make_shared<HomeViewController>();
        navigation = std::make_shared<AbsNavigationController>(host);
        window = test::showInWindow(navigation);
        menu = std::make_shared<CountingSidebar>();
        menu->setBgRGB(0xD8DFE4);
        menu->view()->setFrame(host->view()->bounds());
        host->view()->addSubview(menu->view());
        std::weak_ptr<CountingSidebar> weak = menu;
        const auto forward = [weak](ui::GestureRecognizer& recognizer) {
            if (auto sidebar = weak.lock()) sidebar->panDetected(static_cast<ui::PanGestureRecognizer&>(recognizer));
        };
        auto pan = std::make_shared<ui::PanGestureRecognizer>(forward);
        menu->view()->addGestureRecognizer(pan);
        auto edge = std::make_shared<ui::ScreenEdgePanGestureRecognizer>(forward);
        host->view()->addGestureRecognizer(edge);
    }

    double panelX() const { return menu->contentView->frame().x(); }
    // A pan that begins (10 points after touching down) at `from` and ends `distance` points to the right of it.
    void pan(ui::Point from, double distance) {
        auto& application = ui::Application::shared();
        const double step = distance >= 0 ? -10 : 10;
        application.touchDown({from.x + step, from.y});
        harness.advance(0.02);
        application.touchMove(from);
        harness.advance(0.02);
        application.touchMove({from.x + distance / 2, from.y});
        application.touchMove({from.x + distance, from.y});
        application.touchUp({from.x + distance, from.y});
        harness.advance(QvBlurSidebar::kAnimationDuration);
    }
    void open() {
        menu->showHideSidebar();
        harness.advance(QvBlurSidebar::kAnimationDuration);
        ASSERT_EQ(panelX(), 0);
    }

    // The home screen's service: its city list answers (empty), so no failed list puts its alert over the menu.
    test::TestServer server;
    test::AppHarness harness{test::AppHarness::against(server)};
    std::shared_ptr<HomeViewController> host;
    std::shared_ptr<AbsNavigationController> navigation;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<CountingSidebar> menu;
    const double panel = 300;  // 375 − 75
};

TEST_F(QvBlurSidebarTest, BuildsAHiddenClosedPanelWithATransparentBar) {
    EXPECT_EQ(QvBlurSidebar::panelWidth(), panel);
    EXPECT_EQ(menu->contentView->frame(), (ui::Rect{-panel, 0, panel, 667}));
    EXPECT_TRUE(menu->view()->isHidden());
    EXPECT_EQ(menu->blurView->alpha(), 0);
    EXPECT_FALSE(menu->blurView->isUserInteractionEnabled());
    EXPECT_TRUE(menu->mCustomBar()->backgroundColor().isClear());
    EXPECT_TRUE(menu->mCustomBar()->leftButton->isHidden());
    EXPECT_FALSE(menu->isSidebarShown());
    EXPECT_FLOAT_EQ(menu->red, 216 / 255.0f);
    EXPECT_FLOAT_EQ(menu->green, 223 / 255.0f);
    EXPECT_FLOAT_EQ(menu->blue, 228 / 255.0f);
}

TEST_F(QvBlurSidebarTest, PansOpenAndCloseByTheirDistance) {
    struct Case {
        const char* what;
        bool startOpen;
        double distance;
        bool endsOpen;
    };
    const std::vector<Case> cases = {
        {"closed, 30 to the right", false, 30, false},
        {"closed, 41 to the right", false, 41, true},
        {"open, 10 to the left", true, -10, true},
        {"open, 25 to the left", true, -25, false},
        {"open, 20 to the right", true, 20, false},
    };
    for (const auto& c : cases) {
        if (c.startOpen) {
            if (!menu->isSidebarShown()) open();
            pan({150, 300}, c.distance);  // on the panel
        } else {
            if (menu->isSidebarShown()) {
                menu->showHideSidebar();
                harness.advance(QvBlurSidebar::kAnimationDuration);
            }
            pan({15, 300}, c.distance);  // from the screen's left edge, on the host
        }
        EXPECT_EQ(panelX(), c.endsOpen ? 0 : -panel) << c.what;
        EXPECT_EQ(menu->view()->isHidden(), !c.endsOpen) << c.what;
        EXPECT_FALSE(menu->isMoving) << c.what;
    }
    EXPECT_EQ(menu->slides, 2);  // the pans that ended by opening
}

TEST_F(QvBlurSidebarTest, TheFingerMovesThePanelWithinItsPositions) {
    auto& application = ui::Application::shared();
    application.touchDown({5, 300});
    harness.advance(0.02);
    application.touchMove({15, 300});
    application.touchMove({115, 300});
    EXPECT_EQ(panelX(), -panel + 100);
    EXPECT_TRUE(menu->isMoving);
    application.touchMove({400, 300});
    EXPECT_EQ(panelX(), 0);  // not past open
    application.touchMove({-400, 300});
    EXPECT_EQ(panelX(), -panel);  // not past closed
    application.touchCancel();
    harness.advance(QvBlurSidebar::kAnimationDuration);
    EXPECT_TRUE(menu->view()->isHidden());
}

TEST_F(QvBlurSidebarTest, OpacityAndTintFollowThePanel) {
    struct Case {
        double x;
        float blurAlpha;
        float tint;
    };
    for (const Case& c : {Case{-panel, 0.2f, 0.82f}, Case{-panel / 2, 0.6f, 0.86f}, Case{0, 1.0f, 0.9f}}) {
        menu->setSidebarOriginX(c.x);
        EXPECT_FLOAT_EQ(static_cast<float>(menu->blurView->alpha()), c.blurAlpha) << c.x;
        const ui::Color tint = menu->view()->backgroundColor();
        EXPECT_FLOAT_EQ(static_cast<float>(tint.alpha), c.tint) << c.x;
        EXPECT_EQ(tint, ui::Color::rgb(216, 223, 228, tint.alpha));
    }
}

TEST_F(QvBlurSidebarTest, TapsRightOfThePanelAndTheToggleCloseIt) {
    open();
    EXPECT_EQ(menu->shown, 1);
    ASSERT_TRUE(test::tapPoint({150, 300}));  // on the panel: stays
    harness.advance(QvBlurSidebar::kAnimationDuration);
    EXPECT_EQ(panelX(), 0);
    ASSERT_TRUE(test::tapPoint({340, 300}));  // right of it: closes
    harness.advance(QvBlurSidebar::kAnimationDuration);
    EXPECT_EQ(panelX(), -panel);
    EXPECT_TRUE(menu->view()->isHidden());
}

TEST_F(QvBlurSidebarTest, BlurBoxSideFromTheLevel) {
    EXPECT_EQ(QvBlurSidebar::blurBoxSide(0.2), 19);
    EXPECT_EQ(QvBlurSidebar::blurBoxSide(1.5), 49);
    EXPECT_EQ(QvBlurSidebar::blurBoxSide(-1), 49);
    EXPECT_EQ(QvBlurSidebar::blurBoxSide(0.02), 1);
    // Below 0.02 there is no box: the image comes back as it is.
    auto image = std::make_shared<platform::Bitmap>(2, 2);
    EXPECT_EQ(QvBlurSidebar::blurryImage(image, 0.01), image);
}

TEST_F(QvBlurSidebarTest, OpeningShowsTheBlurredHostWhenItArrives) {
    auto block = std::make_shared<ui::View>(ui::Rect{0, 300, 375, 100});
    block->setBackgroundColor(ui::Color::rgb(0, 0, 0));
    host->view()->insertSubviewBelow(block, *menu->view());
    menu->showHideSidebar();
    ASSERT_TRUE(menu->snapImageView->image());
    EXPECT_EQ(menu->snapImageView->image()->pixelWidth, 375);
    EXPECT_EQ(menu->snapImageView->image()->scale, 1.0);
    EXPECT_FALSE(menu->blurView->image());  // not inside the call that opened
    ASSERT_TRUE(harness.waitFor([&] { return menu->blurView->image() != nullptr; }));
    const auto& blurred = *menu->blurView->image();
    EXPECT_EQ(blurred.pixelWidth, 375);
    EXPECT_EQ(blurred.pixelHeight, 667);
    // Nine rows into the black block the 19-point box still reaches the white above it.
    const std::uint8_t* edge = blurred.pixel(100, 300);
    EXPECT_GT(edge[0], 0);
    EXPECT_LT(edge[0], 255);
    EXPECT_EQ(blurred.pixel(100, 350)[0], 0);

    // A toggle during a drag closes without a new snapshot.
    const auto first = menu->snapImageView->image();
    menu->setSidebarOriginX(-panel / 2);
    menu->showHideSidebar();
    harness.advance(QvBlurSidebar::kAnimationDuration);
    EXPECT_EQ(panelX(), -panel);
    EXPECT_EQ(menu->snapImageView->image(), first);
}

TEST_F(QvBlurSidebarTest, ABlurArrivingAfterTheMenuWentTouchesNothing) {
    menu->showHideSidebar();
    menu->view()->removeFromSuperview();
    menu.reset();
    // The blur still runs and its answer finds no view; the loop keeps running safely.
    harness.waitFor([] { return false; }, 0.3);
    harness.runLoop().runUntilIdle();
    SUCCEED();
}

}  // namespace
}  // namespace mulan
