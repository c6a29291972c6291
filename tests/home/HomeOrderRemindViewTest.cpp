/*
 * Drives the order reminder card view. Each card is built from a role, an order state and an OBD
 * code, and the tests check how its icon row is spread, how its parts are sized, and how button
 * taps, the close button and a missing role behave once it is shown. A Recorder delegate collects
 * the order ids passed to the confirm-return callback and hides the card. The fixture keeps an app
 * harness whose clock the tests advance, and a window on screen.
 */
#include <gtest/gtest.h>

#include "home/HomeOrderRemindView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan::test {
namespace {

using home::RemindButton;

HomeOrderRemindModel remind(const char* role, const char* state, const char* obd = "") {
    RemindCarModel car;
    car.carName = "别克 英朗";
    car.plateNum = "川A·2P5L9";
    car.obdCode = obd;
    RemindOrderModel order;
    order.id = "30004";
    order.orderState = state;
    order.backCarTime = "4102444800";
    order.car = car;
    HomeOrderRemindModel model;
    model.loginType = role;
    model.order = order;
    return model;
}

class Recorder : public HomeOrderRemindViewDelegate {
public:
    // Records the id, or "" when it is absent, then hides the card; hiding is what detaches it
    // from its superview in the tap test.
    void HomeOrderRemindViewconfirmBackCarBtnDidClick(HomeOrderRemindView& card, const HomeOrderRemindModel& m) override {
        pressed.push_back(m.order->id.value_or(""));
        card.hidden();
    }
    std::vector<std::string> pressed;
};

class HomeOrderRemindViewTest : public ::testing::Test {
protected:
    // Shows a window holding a plain view controller, so a window is on screen when cards are
    // shown.
    HomeOrderRemindViewTest() { window = showInWindow(std::make_shared<ui::ViewController>()); }
    AppHarness harness;
    std::shared_ptr<ui::Window> window;
};

TEST_F(HomeOrderRemindViewTest, IconRowsSpreadWithTheirMarginsAndTheCardSizesItsParts) {
    struct Case {
        const char* role;
        const char* state;
        const char* obd;
        std::vector<double> iconX;
        double titleHeight;
    };
    const double width = 375 * 0.8;
    // The card is 0.8 of the 375-point screen, which is 300 points. With three 83-point icons and
    // 0.03 screen margins, three is the step between icon origins: (300 - 22.5 - 249) / 2 + 83 =
    // 97.25, giving 11.25, 108.5 and 205.75. With two icons and 0.1 margins, two is the gap, 300 -
    // 75 - 166 = 59, giving 37.5 and 179.5. A single icon is centred at 108.5.
    const double three = (width - 2 * 375 * 0.03 - 3 * 83) / 2 + 83, two = width - 2 * 375 * 0.1 - 2 * 83;
    const std::vector<Case> cases{
        {"1", "4", "", {(width - 83) / 2}, 107.5},
        {"0", "4", "", {375 * 0.1, 375 * 0.1 + two + 83}, 173},
        {"1", "5", "JXB2004", {375 * 0.03, 375 * 0.03 + three, 375 * 0.03 + 2 * three}, 173},
    };
    for (const auto& c : cases) {
        auto card = HomeOrderRemindView::create(remind(c.role, c.state, c.obd));
        std::vector<double> xs;
        for (const auto& [kind, button] : card->buttons) {
            // Icons are told apart from wide buttons by width alone, and are kept in the order
            // card->buttons yields them.
            if (button->frame().width() == HomeOrderRemindView::kIconSize) xs.push_back(button->frame().x());
        }
        ASSERT_EQ(xs.size(), c.iconX.size()) << c.role << c.state;
        for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.iconX[i], 1e-9) << c.role << c.state << i;
        // A card with one title line has a 107.5-point title image; one with car name and plate
        // has 173.
        EXPECT_DOUBLE_EQ(card->topImageView->frame().height(), c.titleHeight);
        EXPECT_DOUBLE_EQ(card->remindView->frame().width(), width);
    }
    auto owner = HomeOrderRemindView::create(remind("1", "4"));
    EXPECT_DOUBLE_EQ(owner->bottomView->frame().height(), 129.5);
    EXPECT_FALSE(owner->topBackgroundImg);
}

TEST_F(HomeOrderRemindViewTest, ButtonsReachTheDelegateAfterTheBurstAndCloseRemovesTheCard) {
    auto recorder = std::make_shared<Recorder>();
    auto card = HomeOrderRemindView::create(remind("1", "5"));
    card->delegate = recorder;
    card->show();
    ASSERT_TRUE(card->superview());
    auto confirm = card->button(RemindButton::ConfirmBackCar);
    ASSERT_TRUE(confirm);
    // Both taps land before any time passes: no callback comes yet, and after 0.2 seconds the id
    // is recorded exactly once.
    ASSERT_TRUE(tap(confirm));
    ASSERT_TRUE(tap(confirm));
    EXPECT_TRUE(recorder->pressed.empty());
    harness.advance(0.2);
    EXPECT_EQ(recorder->pressed, std::vector<std::string>{"30004"});
    EXPECT_FALSE(card->superview());

    auto other = HomeOrderRemindView::create(remind("0", "3"));
    other->show();
    ASSERT_TRUE(tap(other->closeBtn));
    harness.advance(0.2);
    EXPECT_FALSE(other->superview());

    // Without a role the card is never shown.
    auto model = remind("0", "3");
    // The same model with its role cleared.
    model.loginType.reset();
    auto none = HomeOrderRemindView::create(model);
    none->show();
    EXPECT_FALSE(none->superview());
}

}  // namespace
}  // namespace mulan::test
