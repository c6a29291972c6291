#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "account/AccountScreenFixture.h"
#include "account/BindingPhoneNumberViewController.h"
#include "account/EmergencyContactViewController.h"
#include "account/FindPasswordViewController.h"
#include "account/PersonIdiographController.h"
#include "account/RegisterViewController.h"
#include "controls/EndEditing.h"
#include "device/JXBotBindViewController.h"
#include "owner/CarDescriptionViewController.h"
#include "payment/JXAddAccountViewControllers.h"
#include "payment/JXDrawCashMoneyViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace mulan::test {
namespace {

// A point of the screen where a touch reaches a background that ends editing, if there is one.
// The keyboard takes the touches of what it covers.
std::optional<ui::Point> backgroundPoint(ui::Window& window) {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    for (double y = 70; y < screen.maxY() - 6; y += 6) {
        for (double x = 4; x < screen.maxX() - 3; x += 6) {
            const ui::Point point = ui::Point{x, y} + window.frame().origin;
            if (std::dynamic_pointer_cast<EndEditingBackground>(ui::Application::shared().hitTest(point))) return point;
        }
    }
    return std::nullopt;
}

class EndEditingScreensTest : public AccountScreenFixture {};

TEST_F(EndEditingScreensTest, ATouchOnTheBackgroundEndsEditing) {
    using Made = std::pair<std::shared_ptr<ui::ViewController>, std::function<std::shared_ptr<ui::View>()>>;
    const std::vector<std::pair<const char*, std::function<Made()>>> screens = {
        {"registration", [] {
             auto s = std::make_shared<RegisterViewController>();
             return Made{s, [s] { return s->accountTextField; }};
         }},
        {"phone binding", [] {
             auto s = std::make_shared<BindingPhoneNumberViewController>();
             return Made{s, [s] { return s->accountTextField; }};
         }},
        {"password reset", [] {
             auto s = std::make_shared<FindPasswordViewController>();
             return Made{s, [s] { return s->accountTextField; }};
         }},
        {"device binding", [] {
             auto s = std::make_shared<JXBotBindViewController>();
             s->carId = "1001";
             return Made{s, [s] { return s->nameTextField; }};
         }},
        {"bank card form", [] {
             auto s = std::make_shared<JXAddDepositCardInfoViewController>();
             return Made{s, [s] { return s->depositCardNumTextField; }};
         }},
        {"withdrawal", [] {
             auto s = std::make_shared<JXDrawCashMoneyViewController>();
             return Made{s, [s] { return s->drawCashAmountTextField; }};
         }},
        {"signature", [] {
             auto s = std::make_shared<PersonIdiographController>();
             return Made{s, [s] { return s->idiographTextView; }};
         }},
        {"emergency contact", [] {
             auto s = std::make_shared<EmergencyContactViewController>();
             return Made{s, [s] { return s->phoneTextfiled; }};
         }},
        {"car description", [] {
             auto s = std::make_shared<CarDescriptionViewController>();
             return Made{s, [s] { return s->descTextView; }};
         }},
    };
    // The keyboard takes the touches of what it covers; on the largest phone each of these screens shows some of its
    // background above it (the device binding's form reaches down under the keyboard on smaller ones).
    ui::Application::shared().setScreenSize({414, 736});
    for (const auto& [name, make] : screens) {
        SCOPED_TRACE(name);
        auto [screen, field] = make();
        open(screen);
        app.settle();
        app.advance(ui::kTransitionDuration);
        ASSERT_TRUE(tap(field()));
        ASSERT_TRUE(field()->isFirstResponder());
        const auto point = backgroundPoint(*AppDelegate::shared().window);
        ASSERT_TRUE(point) << screenOutline();
        ASSERT_TRUE(tapPoint(*point));
        EXPECT_FALSE(field()->isFirstResponder());
    }
}

// Two fields on a short screen: the lower one lifts the view while it edits.
class KeyboardLiftTest : public ::testing::Test {
protected:
    KeyboardLiftTest() {
        ui::Application::shared().setScreenSize({320, 568});
        window->makeKeyAndVisible();
        window->addSubview(screen);
        screen->addSubview(upper);
        screen->addSubview(lower);
        for (const auto& field : {upper, lower}) {
            // The field's own action must not hold the field: it would never be freed.
            field->addAction(ui::ControlEvent::EditingDidBegin,
                             [this, isLower = field == lower](ui::Control&) { lift.fieldBegan(screen, isLower); });
            field->addAction(ui::ControlEvent::EditingDidEnd, [this](ui::Control&) { lift.fieldEnded(screen); });
        }
    }

    AppHarness harness;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
    std::shared_ptr<ui::View> screen = std::make_shared<EndEditingBackground>(ui::Rect{0, 0, 320, 568});
    std::shared_ptr<ui::TextField> upper = std::make_shared<ui::TextField>(ui::Rect{10, 200, 300, 40});
    std::shared_ptr<ui::TextField> lower = std::make_shared<ui::TextField>(ui::Rect{10, 450, 300, 40});
    KeyboardLift lift{166, 600};
};

TEST_F(KeyboardLiftTest, LiftsOnceForTheLowerFieldAndComesDownWhenTheKeyboardGoes) {
    ASSERT_TRUE(tap(upper));
    EXPECT_EQ(screen->frame().y(), 0) << "the upper field is never covered";
    // The keyboard covers the lower field: it is reached from the keyboard, as its next field.
    ASSERT_FALSE(tap(lower));
    ASSERT_TRUE(lower->becomeFirstResponder());
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(screen->frame().y(), -166);
    // Back to the upper field: the keyboard stays up, and so does the view.
    lower->resignFirstResponder();
    upper->becomeFirstResponder();
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(screen->frame().y(), -166);
    ASSERT_TRUE(tap(lower));
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(screen->frame().y(), -166) << "lifted once";
    // A touch on the background ends editing; the view comes down once.
    ASSERT_TRUE(tapPoint({160, 100}));
    harness.runLoop().runUntilIdle();
    EXPECT_FALSE(lower->isFirstResponder());
    EXPECT_EQ(screen->frame().y(), 0);
}

TEST_F(KeyboardLiftTest, ATallScreenNeverMoves) {
    KeyboardLift tall{166, 500};
    lower->addAction(ui::ControlEvent::EditingDidBegin, [&](ui::Control&) { tall.fieldBegan(window, true); });
    ASSERT_TRUE(tap(lower));
    EXPECT_EQ(window->frame().y(), 0);
    EXPECT_FALSE(tall.isLifted());
}

}  // namespace
}  // namespace mulan::test
