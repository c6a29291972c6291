/*
 * Checks how the platform keeps an editing text field above the keyboard and its accessory bar,
 * and how the keyboard takes touches on what it covers. The fixture sets a 320 by 568 screen and a
 * view controller with a field. Each test places the field and calls show to put the screen in a
 * window, then starts and ends editing with becomeFirstResponder and resignFirstResponder.
 * fieldBottom reads positions on screen, and drawn reads what the picture shows. The tests cover a
 * field in a scroll view, a field in a plain screen, and a screen that moves itself.
 */
#include <gtest/gtest.h>

#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/PictureMarks.h"
#include "support/UserActions.h"

namespace mulan::ui {
namespace {

constexpr double kScreenHeight = 568;
// The keyboard fills the screen's bottom 568 − 352 = 216 points.
constexpr double kKeyboardTop = kScreenHeight - kKeyboardHeight;  // 352

// Where the picture draws a text, if it does (the keyboard hides what lies under it).
std::optional<test::picture::Extent> drawn(const std::string& text) {
    const auto texts = test::picture::texts(svgPictureOfScreen());
    const auto* found = test::picture::textHolding(texts, text);
    return found ? std::optional(found->box) : std::nullopt;
}

// A screen of 320 × 568 points holding a field.
class KeyboardTest : public ::testing::Test {
protected:
    KeyboardTest() {
        Application::shared().setScreenSize({320, kScreenHeight});
        screen->view()->setBackgroundColor(Color::whiteColor());
        field->setText("京A12345");
    }
    // Each call replaces window with the newly built one.
    void show() { window = test::showInWindow(screen); }
    double fieldBottom() const { return user::frameOnScreen(*field).maxY(); }

    test::AppHarness harness;
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    // Placed directly in the screen's view, the field's bottom is at 520 on screen.
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect{10, 480, 300, 40});
    std::shared_ptr<Window> window;
};

TEST_F(KeyboardTest, AFieldLowInAScrollViewIsScrolledAboveTheKeyboardAndItsBarAndBack) {
    struct Case {
        const char* name;
        double bar;
    };
    for (const Case& c : {Case{"keyboard alone", 0}, Case{"with the field's own bar", 44}}) {
        SCOPED_TRACE(c.name);
        auto scroll = std::make_shared<ScrollView>(Rect{0, 64, 320, kScreenHeight - 64});
        scroll->setContentSize({320, 900});
        scroll->addSubview(field);
        field->setFrame({10, 440, 300, 40});  // 504 to 544 on the screen
        // The accessory bar sits on the keyboard's top, so with a 44-point bar the field must
        // clear 352 − 44 = 308.
        if (c.bar > 0) field->setInputAccessoryView(std::make_shared<View>(Rect{0, 0, 320, c.bar}));
        screen->view()->addSubview(scroll);
        show();
        const double top = kKeyboardTop - c.bar;

        ASSERT_TRUE(field->becomeFirstResponder());
        // The field is scrolled until its bottom is the avoidance margin above the keyboard, or
        // above its bar.
        EXPECT_EQ(fieldBottom(), top - kAvoidanceMargin);
        EXPECT_EQ(scroll->contentInset().bottom, kKeyboardHeight + c.bar);  // what the keyboard covers of it
        auto shown = drawn("京A12345");
        ASSERT_TRUE(shown) << "the field's text is hidden";
        EXPECT_LT(shown->bottom, top);
        EXPECT_EQ(user::frameOnScreen(*screen->view()).y(), 0);  // the screen itself stays

        ASSERT_TRUE(field->resignFirstResponder());
        // Ending editing scrolls back to 0 and removes the inset.
        EXPECT_EQ(scroll->contentOffset().y, 0);
        EXPECT_EQ(scroll->contentInset().bottom, 0);
        EXPECT_EQ(fieldBottom(), 544);
        // The field moves into the next case's scroll view when it is added there.
        scroll->removeFromSuperview();
    }
}

TEST_F(KeyboardTest, AFieldInAPlainScreenMovesTheScreenUpAndBackUnlessAvoidanceIsOff) {
    auto title = std::make_shared<Label>(Rect{10, 200, 300, 20});
    title->setText("车辆信息");
    screen->view()->addSubview(title);
    screen->view()->addSubview(field);
    show();

    ASSERT_TRUE(field->becomeFirstResponder());
    // The screen moves up by 520 + kAvoidanceMargin − 352.
    EXPECT_EQ(fieldBottom(), kKeyboardTop - kAvoidanceMargin);
    auto shown = drawn("京A12345");
    ASSERT_TRUE(shown);
    EXPECT_LT(shown->bottom, kKeyboardTop);
    // The whole screen moved with it.
    EXPECT_EQ(user::frameOnScreen(*title).y(), 200 - (520 + kAvoidanceMargin - kKeyboardTop));
    // A tip or a bar put on the window lays the window out: the screen stays moved.
    window->setNeedsLayout();
    Application::shared().layoutIfNeeded();
    EXPECT_EQ(fieldBottom(), kKeyboardTop - kAvoidanceMargin);

    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_EQ(fieldBottom(), 520);
    EXPECT_EQ(user::frameOnScreen(*title).y(), 200);

    // With avoidance off nothing moves, and the field's text lies under the keyboard.
    KeyboardManager::shared().enable = false;
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(fieldBottom(), 520);
    EXPECT_FALSE(drawn("京A12345")) << "under the keyboard";
}

TEST_F(KeyboardTest, AScreenThatMovesItselfIsMovedOnlyByWhatStaysCovered) {
    // The screen moves its own view up by `lift` while the keyboard shows, as some forms do from its notifications.
    struct Case {
        double lift;
        double fieldBottom;
    };
    // 178 points are needed: the platform adds 78 to a lift of 100, and nothing to one of 200.
    for (const Case& c : {Case{100, kKeyboardTop - kAvoidanceMargin}, Case{200, 520 - 200}}) {
        SCOPED_TRACE(c.lift);
        auto form = std::make_shared<ViewController>();
        auto input = std::make_shared<TextField>(Rect{10, 480, 300, 40});
        form->view()->addSubview(input);
        auto& center = platform::NotificationCenter::defaultCenter();
        // The closure holds the form weakly, so these observers kept by the centre do not share
        // ownership of it.
        auto move = [weak = std::weak_ptr<ViewController>(form)](double dy) {
            const auto view = weak.lock()->view();
            view->setFrame({view->frame().x(), view->frame().y() + dy, view->frame().width(), view->frame().height()});
        };
        const double lift = c.lift;
        center.addObserver(form, kKeyboardWillShowNotification, [=](const platform::Notification&) { move(-lift); });
        center.addObserver(form, kKeyboardWillHideNotification, [=](const platform::Notification&) { move(lift); });
        auto shownIn = test::showInWindow(form);

        ASSERT_TRUE(input->becomeFirstResponder());
        EXPECT_EQ(user::frameOnScreen(*input).maxY(), c.fieldBottom);
        // The field ends higher than the form's own lift alone would put it, yet the view's frame
        // shows only that lift. So any extra shift is not made through this frame.
        EXPECT_EQ(form->view()->frame().y(), -c.lift);  // its own move, as it made it
        ASSERT_TRUE(input->resignFirstResponder());
        // Ending editing undoes both moves.
        EXPECT_EQ(user::frameOnScreen(*input).maxY(), 520);
        EXPECT_EQ(form->view()->frame().y(), 0);
    }
}

TEST_F(KeyboardTest, TheKeyboardTakesTheTouchesOfWhatItCovers) {
    int saves = 0, tall = 0, background = 0;
    auto save = std::make_shared<Button>(Rect{0, kScreenHeight - 44, 320, 44});
    save->setTitle("保存");
    save->addAction(ControlEvent::TouchUpInside, [&](Control&) { ++saves; });
    // Half above the keyboard's top, half under it.
    auto straddling = std::make_shared<Button>(Rect{0, kKeyboardTop - 50, 320, 100});
    straddling->setTitle("下一步");
    straddling->addAction(ControlEvent::TouchUpInside, [&](Control&) { ++tall; });
    auto recognizer = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++background; });
    screen->view()->addGestureRecognizer(recognizer);
    field->setFrame({10, 100, 300, 40});
    // The field is added last; its bottom at 140 is far above the keyboard's top at 352.
    for (const auto& view : std::vector<std::shared_ptr<View>>{save, straddling, field}) {
        screen->view()->addSubview(view);
    }
    show();

    ASSERT_TRUE(field->becomeFirstResponder());
    auto& app = Application::shared();
    // (160, 546) lies on the save button but inside the keyboard, which answers the hit test.
    EXPECT_EQ(app.hitTest({160, 546}), app.keyboard());
    // test::tap refuses a covered target and names what covers it, with that view's frame.
    const auto refused = test::tap(save);
    EXPECT_FALSE(refused);
    EXPECT_NE(std::string(refused.message()).find("is covered by Keyboard (0, 352, 320, 216)"), std::string::npos)
        << refused.message();
    const auto atPoint = user::tapPoint({160, 400});
    EXPECT_FALSE(atPoint);
    EXPECT_NE(atPoint.error.find("Keyboard"), std::string::npos) << atPoint.error;
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(background, 0);
    // Touches the keyboard takes reach neither the buttons nor the background recogniser, and
    // editing goes on.
    EXPECT_TRUE(field->isEditing());
    // What shows above the keyboard is touched there.
    EXPECT_TRUE(test::tap(straddling));
    EXPECT_EQ(tall, 1);

    ASSERT_TRUE(field->resignFirstResponder());
    // Once editing ends there is no keyboard, and the save button takes taps again.
    EXPECT_FALSE(app.keyboard());
    EXPECT_TRUE(test::tap(save));
    EXPECT_EQ(saves, 1);
}

}  // namespace
}  // namespace mulan::ui
