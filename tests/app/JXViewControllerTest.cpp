#include <gtest/gtest.h>

#include "app/JXViewController.h"
#include "home/HomeViewController.h"
#include "platform/ui/Application.h"
#include "screen/AbsNavigationController.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

class JXViewControllerTest : public ::testing::Test {
protected:
    JXViewControllerTest() {
        container = std::make_shared<JXViewController>();
        window = test::showInWindow(container);
        left = std::make_shared<AbsViewController>();
        navigation = std::make_shared<AbsNavigationController>(std::make_shared<HomeViewController>());
        container->setLeftViewController(left);
        container->setHomeNavController(navigation);
        ui::Application::shared().layoutIfNeeded();
    }
    // A pan that begins at x = 50 and moves `distance` to the right over `seconds`, then lifts.
    void pan(double distance, double seconds, bool lift = true) {
        auto& application = ui::Application::shared();
        application.touchDown({40, 300});
        application.touchMove({50, 300});
        harness.advance(seconds);
        application.touchMove({50 + distance, 300});
        if (lift) application.touchUp({50 + distance, 300});
        harness.advance(JXViewController::kTurnDuration);
    }
    JXLayerTurn turn() const { return JXViewController::layerTurn(*navigation->view()); }

    // The home's service answers its city list (empty), so no failed list puts its alert over the screen.
    test::TestServer server;
    test::AppHarness harness{test::AppHarness::against(server)};
    std::shared_ptr<JXViewController> container;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<AbsViewController> left;
    std::shared_ptr<AbsNavigationController> navigation;
};

TEST_F(JXViewControllerTest, APanTurnsTheHomeStackAndItsEndDecides) {
    // Keeps the first controllers; the stack lies in front of the menu.
    container->setLeftViewController(std::make_shared<AbsViewController>());
    EXPECT_EQ(container->leftViewController, left);
    EXPECT_EQ(container->homeViewController, navigation->viewControllers().front());
    EXPECT_EQ(container->view()->subviews().back(), navigation->view());

    pan(75, 0.5, false);  // a fifth of the width, held
    // The fraction is single precision.
    EXPECT_DOUBLE_EQ(turn().angle, 45 * static_cast<double>(0.2f));
    EXPECT_DOUBLE_EQ(turn().tx, 187.5 * static_cast<double>(0.2f));
    EXPECT_DOUBLE_EQ(turn().scale, 1 - 0.65 * static_cast<double>(0.2f));
    EXPECT_EQ(turn().m34, JXLayerTurn::kPerspective);
    ui::Application::shared().touchUp({125, 300});  // slow, scale above 0.7 while closed: closes
    harness.advance(JXViewController::kTurnDuration);
    EXPECT_FALSE(container->isShowLeftViewController);
    EXPECT_TRUE(turn().isIdentity());

    pan(225, 0.5);  // scale 0.61: opens
    EXPECT_TRUE(container->isShowLeftViewController);
    EXPECT_EQ(turn(), (JXLayerTurn{45, 187.5, 0.35, JXLayerTurn::kPerspective}));
    EXPECT_FALSE(container->maskView->isHidden());
    EXPECT_EQ(container->currentScale, 0.35);

    ASSERT_TRUE(test::tapPoint({300, 300}));  // the mask closes it
    harness.advance(JXViewController::kTurnDuration);
    EXPECT_FALSE(container->isShowLeftViewController);
    EXPECT_TRUE(container->maskView->isHidden());
    EXPECT_EQ(container->currentScale, 0);

    pan(30, 0.05);  // quick to the right: opens
    EXPECT_TRUE(container->isShowLeftViewController);
    pan(-30, 0.05);  // quick to the left of the open container: closes
    EXPECT_FALSE(container->isShowLeftViewController);
}

TEST_F(JXViewControllerTest, OnlyAStackOfOneScreenTurns) {
    navigation->pushViewController(std::make_shared<AbsViewController>(), false);
    pan(225, 0.5);
    EXPECT_FALSE(container->isShowLeftViewController);
    EXPECT_TRUE(turn().isIdentity());
    container->showLeftViewController();
    EXPECT_FALSE(container->isShowLeftViewController);
    EXPECT_TRUE(container->gestureRecognizerShouldRecognizeSimultaneously());

    navigation->popViewControllerAnimated(false);
    container->showLeftViewController();
    harness.advance(JXViewController::kTurnDuration);
    EXPECT_TRUE(container->isShowLeftViewController);
    container->revertController();
    harness.advance(JXViewController::kTurnDuration);
    EXPECT_TRUE(turn().isIdentity());
}

}  // namespace
}  // namespace mulan
