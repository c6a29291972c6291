/*
 * Checks an action sheet's button indices, placement and delegate calls, and the toast queue's
 * order, timing and touch handling. The fixture makes a full-screen key window before each test,
 * so a shown sheet and the toasts have a window, and taps reach its subviews. SheetRecorder logs
 * each sheet callback as text, so one vector comparison checks the whole sequence. The toast test
 * moves the harness clock by ToastCenter::kDuration to step through the queued messages.
 */
#include <gtest/gtest.h>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/ToastCenter.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan::ui {
namespace {

// Each entry also records whether the sheet was visible when the call came, which shows where each
// callback falls around presentation.
struct SheetRecorder : ActionSheetDelegate {
    std::vector<std::string> calls;
    void actionSheetClickedButtonAtIndex(ActionSheet&, long index) override {
        calls.push_back("clicked " + std::to_string(index));
    }
    void willPresentActionSheet(ActionSheet& sheet) override {
        calls.push_back(std::string("will present, visible=") + (sheet.isVisible() ? "yes" : "no"));
    }
    void actionSheetWillDismissWithButtonIndex(ActionSheet& sheet, long index) override {
        calls.push_back("will dismiss " + std::to_string(index) + ", visible=" + (sheet.isVisible() ? "yes" : "no"));
    }
};

class ActionSheetAndToastTest : public ::testing::Test {
protected:
    test::AppHarness harness;
    std::shared_ptr<Window> main = std::make_shared<Window>(Application::shared().screenBounds());
    // Runs before each test body, so every sheet and tap has a key window to land on.
    void SetUp() override { main->makeKeyAndVisible(); }
};

TEST_F(ActionSheetAndToastTest, SheetIndicesAndTheCallsAroundAChoice) {
    auto recorder = std::make_shared<SheetRecorder>();
    auto sheet = std::make_shared<ActionSheet>("请选择图片来源", recorder, "取消", std::nullopt,
                                               std::vector<std::string>{"拍照", "选择本机图片"});
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), "拍照");
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "选择本机图片");
    // Other titles take indices 0 and 1, so cancel comes next at 2; with no destructive title that
    // index is -1.
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    EXPECT_EQ(sheet->destructiveButtonIndex(), -1);
    ActionSheet withDestructive("", {}, "取消", "删除", {"保存"});
    // A destructive title takes index 0, which moves the single other title to 1 and cancel to 2.
    EXPECT_EQ(withDestructive.buttonTitleAtIndex(0), "删除");
    EXPECT_EQ(withDestructive.cancelButtonIndex(), 2);

    sheet->showInView(*main);
    EXPECT_EQ(visibleActionSheets().size(), 1u);
    // The cancel button stands under the others, at the bottom of the screen.
    EXPECT_GT(sheet->buttonAtIndex(2)->frame().y(), sheet->buttonAtIndex(1)->frame().maxY());
    // The sheet's bottom edge sits 8 points above the screen's bottom.
    EXPECT_NEAR(sheet->frame().maxY(), Application::shared().screenBounds().height() - 8, 0.01);
    ASSERT_TRUE(test::tapText("选择本机图片"));
    // The will-present call comes before the sheet is visible, and the will-dismiss call comes
    // while it still is, after the click.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will present, visible=no", "clicked 1",
                                                         "will dismiss 1, visible=yes"}));
    EXPECT_TRUE(visibleActionSheets().empty());
}

TEST_F(ActionSheetAndToastTest, ToastsShowOneAfterAnotherAboveEverythingAndLetTouchesThrough) {
    int taps = 0;
    // The button covers the whole screen, so any touch the toast lets through is counted.
    auto button = std::make_shared<Button>(Application::shared().screenBounds());
    button->addAction(ControlEvent::TouchUpInside, [&](Control&) { ++taps; });
    main->addSubview(button);

    auto& toasts = ToastCenter::defaultCenter();
    toasts.postToastWithMessage("图像设置成功");
    // The empty message is dropped: it never appears in postedMessages, and no step shows it.
    toasts.postToastWithMessage("");
    toasts.postToastWithMessage("图像传输失败");
    EXPECT_EQ(toasts.currentMessage(), "图像设置成功");
    EXPECT_NE(test::screenOutline().find("图像设置成功"), std::string::npos);
    // A tap in the middle of the toast (80 points above the bottom, about 40 high) reaches the button under it.
    const Rect screen = Application::shared().screenBounds();
    ASSERT_TRUE(test::tapPoint({screen.width() / 2, screen.height() - 100}));
    // tapPoint only reports that the touch was delivered; the count proves it reached the button.
    EXPECT_EQ(taps, 1) << "the toast does not take the touch";

    // One duration ends the first toast, and the next non-empty message takes its place.
    harness.advance(ToastCenter::kDuration);
    EXPECT_EQ(toasts.currentMessage(), "图像传输失败");
    harness.advance(ToastCenter::kDuration);
    // An empty current message means the queue has run out.
    EXPECT_EQ(toasts.currentMessage(), "");
    EXPECT_EQ(toasts.postedMessages(), (std::vector<std::string>{"图像设置成功", "图像传输失败"}));
}

}  // namespace
}  // namespace mulan::ui
