/*
 * Drives VnMenu, the shared popup menu. Showing it builds a VnMenuView of item rows over an
 * overlay, places it beside a target rect where there is room with an arrow towards it, and turns
 * the navigation button's icon. Choosing an item, tapping outside or on the button, or an
 * orientation change closes it. The fixture fixes a 320 by 568 screen with a 50-point button at
 * its top right. open shows a menu through the static API, sets the tint and returns the shared
 * menu's view, and homeItems makes two items whose actions record their titles in chosen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "controls/VnMenu.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Transform.h"
#include "platform/ui/ViewController.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

// The icon's angle while a menu is open: 3π/4.
constexpr double kTurned = 3 * std::numbers::pi / 4;

// An icon of 22 points.
platform::Image icon() {
    // 44 pixels at scale 2 give 22 points.
    auto bitmap = std::make_shared<platform::Bitmap>(44, 44, 2.0);
    return bitmap;
}

class VnMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::shared().setScreenSize({320, 568});
        screen = std::make_shared<ui::ViewController>();
        window = test::showInWindow(screen);
        view = screen->view();
        navButton->setImage(icon());
        view->addSubview(navButton);
    }
    std::vector<std::shared_ptr<VnMenuItem>> homeItems(std::weak_ptr<void> target) {
        // Both items share the given target, and both actions capture the fixture by reference and
        // append their own title.
        return {VnMenuItem::menuItem("扫一扫", icon(), target, [&](VnMenuItem& item) { chosen.push_back(item.title); }),
                VnMenuItem::menuItem("发现", icon(), target, [&](VnMenuItem& item) { chosen.push_back(item.title); })};
    }
    std::shared_ptr<VnMenuView> open(const ui::Rect& rect, std::vector<std::shared_ptr<VnMenuItem>> items) {
        VnMenu::showMenuInView(view, rect, std::move(items), navButton);
        // The tint is set after the show; the menu's drawing is checked against it.
        VnMenu::setTintColor(ui::Color::rgb(72, 72, 72));
        return VnMenu::sharedMenu()->menuView;
    }
    std::vector<std::shared_ptr<VnMenuView>> menusOnScreen() const {
        return subviewsOfType<VnMenuView>(*view, true);
    }
    // Reads the rotation of the button's image view transform.
    double iconAngle() const { return ui::transform(*navButton->imageView()).angle(); }

    test::AppHarness harness;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::Button> navButton = std::make_shared<ui::Button>(ui::Rect{270, 20, 50, 44});
    std::vector<std::string> chosen;
};

TEST_F(VnMenuTest, TwoIconRowsMakeANinetyEightPointMenuPointingUpAtTheButton) {
    // The rect covers the right 50 points of the screen at y 59 and has no height.
    auto menu = open({320 - 50, 59, 50, 0}, homeItems(screen));
    ASSERT_NE(menu, nullptr);
    // 0.2 seconds let the menu finish growing before its frames are read.
    harness.advance(0.2);
    // Rows 22 + 21 = 43 high (the 19.2-point titles are lower than the icons); 2 + 2·43 + 2 = 90; arrow 8.
    EXPECT_EQ(menu->contentView->frame(), (ui::Rect{0, 8, 105, 90}));
    // x is 320 - 5 - 105 = 210, keeping five points from the right edge; 98 is the 90 of rows plus
    // the 8-point arrow.
    EXPECT_EQ(menu->frame(), (ui::Rect{210, 59, 105, 98}));
    EXPECT_EQ(menu->arrowDirection, VnMenuView::Up);
    // The arrow points at the rect's middle, 270 + 25 = 295, on its top edge at 59.
    EXPECT_EQ(menu->arrowPoint(), (ui::Point{295, 59}));
    EXPECT_FALSE(menu->contentView->isHidden());

    const auto& rows = menu->contentView->subviews();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->frame(), (ui::Rect{0, 1, 105, 43}));
    EXPECT_EQ(rows[1]->frame(), (ui::Rect{0, 46, 105, 43}));
    auto labels = subviewsOfType<ui::Label>(*rows[0]);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->frame(), (ui::Rect{47, 0.5, 48, 42}));  // after the 22 + 5 image column and 20
    EXPECT_EQ(labels[0]->textColor(), ui::Color::whiteColor());
    auto images = subviewsOfType<ui::ImageView>(*rows[0]);
    ASSERT_EQ(images.size(), 2u);  // the icon and the separator under the first row
    // The image column is 22 + 5 = 27 wide and starts at x 10.
    EXPECT_EQ(images[0]->frame(), (ui::Rect{10, 0.5, 27, 42}));
    // A 1-point separator spans the full row width at y 44.
    EXPECT_EQ(images[1]->frame(), (ui::Rect{0, 44, 105, 1}));
    EXPECT_EQ(subviewsOfType<ui::ImageView>(*rows[1]).size(), 1u);

    const auto& shapes = menu->drawing();
    ASSERT_EQ(shapes.size(), 2u);
    // 85 is the arrow's x from the menu's left edge: 295 - 210.
    EXPECT_EQ(shapes[0].path[0].point, (ui::Point{85, 0}));  // the arrow's tip
    EXPECT_EQ(shapes[0].path[1].point, (ui::Point{93, 11}));
    EXPECT_EQ(shapes[0].fillColor, ui::Color::rgb(72, 72, 72));
    EXPECT_EQ(shapes[1].path[0].kind, ui::PathElement::Kind::RoundedRect);
    // The second shape is the rounded body, matching the content frame.
    EXPECT_EQ(shapes[1].path[0].rect, (ui::Rect{0, 8, 105, 90}));
}

TEST_F(VnMenuTest, PlacementFollowsTheRoomAroundTheRectAndKeepsFivePointsFromTheEdges) {
    const struct {
        ui::Rect rect;
        VnMenuView::ArrowDirection direction;
        ui::Rect frame;
        double arrowPosition;
    } cases[] = {
        {{270, 59, 50, 0}, VnMenuView::Up, {210, 59, 105, 98}, 85},          // pushed in from the right edge
        {{0, 59, 20, 0}, VnMenuView::Up, {5, 59, 105, 98}, 5},               // pushed in from the left edge
        {{100, 500, 40, 60}, VnMenuView::Down, {67.5, 402, 105, 98}, 52.5},  // no room below
        {{0, -400, 100, 900}, VnMenuView::Left, {100, 5, 113, 90}, 45},      // no room above or below
        {{250, 20, 70, 540}, VnMenuView::Right, {137, 245, 113, 90}, 45},    // and none to the right
        {{0, 0, 320, 568}, VnMenuView::None, {107.5, 239, 105, 90}, 0},      // no room anywhere: centred
    };
    // arrowPosition is measured from the menu's left edge: a rect centred at 10 with the menu
    // clamped to 5 gives 5. Left and Right menus are 113 wide, 105 plus the 8-point arrow, with
    // the arrow halfway down their 90 points. The centred menu sits at (320 - 105) / 2 = 107.5 and
    // (568 - 90) / 2 = 239.
    for (const auto& c : cases) {
        auto menu = open(c.rect, homeItems(screen));
        harness.advance(0.2);
        EXPECT_EQ(menu->arrowDirection, c.direction) << ui::toString(c.rect);
        EXPECT_EQ(ui::toString(menu->frame()), ui::toString(c.frame)) << ui::toString(c.rect);
        // With no arrow, its position is not compared.
        if (c.direction != VnMenuView::None) {
            EXPECT_EQ(menu->arrowPosition, c.arrowPosition) << ui::toString(c.rect);
        }
    }
    EXPECT_EQ(menusOnScreen().size(), 1u);  // each show closed the one before
}

TEST_F(VnMenuTest, ChoosingAnItemClosesTheMenuTurnsTheIconBackAndRunsTheAction) {
    auto menu = open({270, 59, 50, 0}, homeItems(screen));
    // The icon turns as soon as the menu opens, through a 0.25-second animation on the z rotation.
    EXPECT_NEAR(iconAngle(), kTurned, 1e-9);
    auto turn = ui::layerAnimations(*navButton->imageView()).back();
    EXPECT_EQ(turn.keyPath, "transform.rotation.z");
    EXPECT_EQ(turn.duration, 0.25);
    EXPECT_EQ(menu->frame(), (ui::Rect{210, 59, 105, 98}));
    EXPECT_TRUE(menu->contentView->isHidden());  // the rows show once the menu has grown
    harness.advance(0.2);

    auto buttons = subviewsOfType<ui::Button>(*menu->contentView, true);
    ASSERT_EQ(buttons.size(), 2u);
    // Tapping the second row runs its action and turns the icon straight back.
    ASSERT_TRUE(test::tap(buttons[1]));
    EXPECT_EQ(chosen, std::vector<std::string>{"发现"});
    EXPECT_NEAR(iconAngle(), 0, 1e-9);
    // After 0.2 seconds both the menu and its overlay are gone.
    harness.advance(0.2);
    EXPECT_TRUE(menusOnScreen().empty());
    EXPECT_TRUE(subviewsOfType<VnMenuOverlay>(*view).empty());
}

TEST_F(VnMenuTest, ATapOutsideTheRowsOrOnTheButtonAgainClosesTheMenuAndTurnsTheIconBack) {
    // One tap on empty screen far from the rows, then one on the navigation button's centre.
    for (const ui::Point point : {ui::Point{40, 400}, navButton->frame().center()}) {
        open({270, 59, 50, 0}, homeItems(screen));
        harness.advance(0.2);
        ASSERT_TRUE(test::tapPoint(point));
        EXPECT_NEAR(iconAngle(), 0, 1e-9);
        harness.advance(0.2);
        EXPECT_TRUE(menusOnScreen().empty());
        // Neither tap runs an item action.
        EXPECT_TRUE(chosen.empty());
    }
}

TEST_F(VnMenuTest, ADisabledItemOnlyShowsItsTitleAndAGoneTargetOnlyClosesTheMenu) {
    auto target = std::make_shared<int>(0);
    std::vector<std::shared_ptr<VnMenuItem>> items{
        VnMenuItem::menuItem("养车计算器", nullptr, std::weak_ptr<void>{}, nullptr),  // disabled, no image
        VnMenuItem::menuItem("添加车辆", nullptr, target, [&](VnMenuItem& item) { chosen.push_back(item.title); }),
    };
    // An item with no action and no target is disabled.
    EXPECT_FALSE(items[0]->enabled());
    auto menu = open({270, 69, 50, 0}, items);
    harness.advance(0.2);
    const double W = menu->contentView->frame().width();
    const auto& rows = menu->contentView->subviews();
    auto plainLabel = subviewsOfType<ui::Label>(*rows[0]).at(0);
    // With no image and no button, its label spans the row less 10 on each side.
    EXPECT_EQ(plainLabel->frame().x(), 10);
    EXPECT_EQ(plainLabel->frame().width(), W - 20);
    EXPECT_TRUE(subviewsOfType<ui::Button>(*rows[0]).empty());
    ASSERT_TRUE(test::tap(plainLabel));  // lands on the overlay
    harness.advance(0.2);
    EXPECT_TRUE(menusOnScreen().empty());

    menu = open({270, 69, 50, 0}, items);
    harness.advance(0.2);
    // The target is released while the menu is open.
    target.reset();
    auto button = subviewsOfType<ui::Button>(*menu->contentView, true).at(0);
    ASSERT_TRUE(test::tap(button));
    harness.advance(0.2);
    // With the target gone the action is skipped, but the menu still closes.
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(menusOnScreen().empty());
}

TEST_F(VnMenuTest, AnOrientationChangeClosesTheMenuAtOnceWithoutTurningTheIcon) {
    open({270, 59, 50, 0}, homeItems(screen));
    // An open menu listens for the orientation notification.
    EXPECT_TRUE(VnMenu::sharedMenu()->observing);
    harness.services().notifications().post(VnMenu::kOrientationWillChange);
    // The menu is removed at once, without the 0.2-second wait.
    EXPECT_TRUE(menusOnScreen().empty());
    EXPECT_EQ(VnMenu::sharedMenu()->menuView, nullptr);
    EXPECT_FALSE(VnMenu::sharedMenu()->observing);
    // The icon keeps its turned angle.
    EXPECT_NEAR(iconAngle(), kTurned, 1e-9);
}

}  // namespace
}  // namespace mulan
