/*
 * Exercises the feedback chat in three layers. First come pure rules for sendable text, relative
 * times and row heights. Next come the input bar and recording overlay on a bare 375 by 667
 * screen. Last is the full chat screen, pushed onto a navigation stack and talking to the
 * installed simulated feedback service. No request to that service is answered until the harness
 * clock advances by its answer delay, so each round trip costs one answer() call. The voice
 * fixture derives from the chat fixture and only turns audio on before a screen opens.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/AppDelegate.h"
#include "app/AppFrameHooks.h"
#include "misc/FeedbackRules.h"
#include "misc/QFChatToolBar.h"
#include "misc/QFFeedbackViewController.h"
#include "misc/QFFullScreenPhotoView.h"
#include "misc/QFPostTableViewCell.h"
#include "misc/QFRadialView.h"
#include "platform/base/Defaults.h"
#include "platform/camera/PhotoLibrary.h"
#include "platform/outside/Feedback.h"
#include "platform/outside/Microphone.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UserInput.h"
#include "screen/AbsNavigationController.h"
#include "support/AppHarness.h"
#include "support/ScopedTimeZone.h"
#include "support/UserActions.h"

namespace mulan::test {
namespace {

using nlohmann::json;
namespace rules = feedbackRules;

// Builds the long texts that sit one unit on either side of the 2000-unit limit.
std::string repeated(const std::string& unit, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += unit;
    return text;
}

// --- Rules without a screen ---

TEST(FeedbackRulesTest, ATextIsSendableWithOneToTwoThousandUnitsOnceTrimmed) {
    // Whitespace, the ideographic space included, is trimmed before counting, so a blank text
    // fails and 2000 units padded with spaces and newlines pass. Each emoji counts as two units:
    // 1000 of them make exactly 2000, and one more letter makes 2001.
    const std::vector<std::pair<std::string, bool>> cases{
        {"", false},
        {" \t\n\r\u3000 \n", false},
        {"\n 好 \n", true},
        {repeated("字", 2000), true},
        {repeated("字", 2001), false},
        {"  " + repeated("a", 2000) + "\n\n", true},
        {repeated("😀", 1000), true},  // two units each
        {repeated("😀", 1000) + "a", false},
    };
    for (const auto& [text, sendable] : cases) {
        // Reports the byte size, because the texts themselves can run to thousands of characters.
        EXPECT_EQ(rules::isSendableText(text), sendable) << text.size() << " bytes";
    }
}

TEST(FeedbackRulesTest, RelativeTimesCountElapsedTimeNotMidnights) {
    // Fixes the zone so that calendar-day labels do not depend on the machine running the test.
    ScopedTimeZone zone("Asia/Shanghai");
    const double now = 1'700'000'000;  // 2023-11-15 06:13:20 in Beijing
    // Labels follow elapsed time. Under a minute either way, the future included, gives the
    // just-now label. 23 h 59 min still reads in hours, though it lands on the previous calendar
    // day. 30 to 47 hours share the one-day label, 48 hours gives the two-day label, and 72 hours
    // falls back to month-day.
    const std::vector<std::pair<double, std::string>> cases{
        {-59, "刚刚"},
        {+30, "刚刚"},
        {-61, "1分钟前"},
        {-(23 * 3600 + 59 * 60), "23小时前"},
        {-30 * 3600, "昨天"},
        {-47 * 3600, "昨天"},
        {-48 * 3600, "前天"},
        {-72 * 3600, "11-12"},
    };
    AppHarness harness;
    for (const auto& [offset, text] : cases) EXPECT_EQ(rules::humanableInfo(now + offset, now), text) << offset;
    // A duration of 4.7 seconds shows as 4, so the seconds are cut rather than rounded; an unknown
    // key comes back unchanged.
    EXPECT_EQ(rules::durationText(4.7), "4\"");
    EXPECT_EQ(rules::localized("No such key"), "No such key");
}

TEST(FeedbackRulesTest, RowHeightsFollowTheTextElseThePhotoOrVoice) {
    AppHarness harness;
    const json text = {{"content", "一行"}};
    // A text row is the text's height at width 335 (40 less than the 375 passed) in a 14-point
    // font, plus 28. With empty text, a photo row is 77 and a voice row is 60.
    EXPECT_NEAR(rules::rowHeight(text, 375), AbsViewControllerToolbox::calculateTextHeight("一行", 335, 14) + 28, 1e-3);
    EXPECT_EQ(rules::rowHeight({{"content", ""}, {"pic_id", "ab"}}, 375), 77);
    EXPECT_EQ(rules::rowHeight({{"audio", "x.amr"}, {"audio_length", 3}}, 375), 60);
}

// --- The input bar and the overlay ---

class FeedbackBarTest : public ::testing::Test {
protected:
    FeedbackBarTest() {
        // Every fixture sets the same 375 by 667 screen, so the frames asserted below are fixed
        // numbers.
        ui::Application::shared().setScreenSize({375, 667});
        screen = std::make_shared<ui::ViewController>();
        window = showInWindow(screen);
    }
    std::shared_ptr<QFChatToolBar> makeBar(bool voice) {
        // Placed at y 623, which is 667 less the bar's 44, so the bar sits at the bottom of the
        // screen.
        auto bar = std::make_shared<QFChatToolBar>(ui::Rect{0, 623, 375, 44});
        bar->setIsAudioEnabled(voice);
        screen->view()->addSubview(bar);
        // Lays out at once, so the subviews' frames are final before the test reads them.
        ui::Application::shared().layoutIfNeeded();
        return bar;
    }
    AppHarness app;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::Window> window;
};

TEST_F(FeedbackBarTest, TheSendButtonShowsOnlyForASendableTextAndTheCodeSetTextCounts) {
    auto bar = makeBar(false);
    EXPECT_FALSE(bar->leftButton) << "no toggle without voice messages";
    // Without voice the field starts at x 5 with width 301. With voice it starts at 43 with width
    // 263, so its right edge stays at 306 in both cases.
    EXPECT_EQ(bar->inputTextView->frame(), (ui::Rect{5, 8, 301, 28}));
    EXPECT_FALSE(bar->rightButton->isHidden());
    EXPECT_FALSE(bar->rightButton->isEnabled());
    EXPECT_EQ(bar->inputTextView->placeholder(), "请输入您的反馈");
    // The placeholder stands where the first typed line does, clear of the field's bottom border.
    const ui::Rect placeholder = bar->inputTextView->placeholderLabel()->frame();
    EXPECT_EQ(placeholder.y(), 4);
    // The field is 28 tall, so the placeholder's bottom must stay above 25.
    EXPECT_LT(placeholder.maxY(), bar->inputTextView->frame().height() - 3);

    struct Case {
        std::string text;
        bool send;
    };
    // Text set by code updates the bar just as typing does. The send button shows only for a
    // sendable text, and the plus button takes its place otherwise. Any non-empty text, blank or
    // too long, hides the placeholder.
    for (const auto& c : std::vector<Case>{{" \n \n", false}, {repeated("字", 2000), true}, {repeated("字", 2001), false}}) {
        bar->inputTextView->setText(c.text);
        EXPECT_EQ(bar->textValid(), c.send);
        EXPECT_EQ(!bar->rightButton->isHidden(), c.send);
        EXPECT_EQ(!bar->plusButton->isHidden(), !c.send);
        EXPECT_TRUE(bar->inputTextView->placeholderLabel()->isHidden());
    }
    bar->cleanInputText();
    EXPECT_FALSE(bar->inputTextView->placeholderLabel()->isHidden());

    // The typed text keeps its spaces in the field, but textContent hands back the trimmed text.
    ASSERT_TRUE(typeText(bar->inputTextView, "  车很好 "));
    EXPECT_TRUE(bar->textValid());
    EXPECT_TRUE(bar->rightButton->isEnabled());
    EXPECT_EQ(bar->rightButton->currentTitle(), "发送");
    EXPECT_EQ(bar->textContent(), "车很好");
}

TEST_F(FeedbackBarTest, VoiceInputClearsTheTextAsksForTheMicrophoneOnceAndSwitchesBack) {
    auto bar = makeBar(true);
    ASSERT_TRUE(bar->leftButton);
    EXPECT_EQ(bar->inputTextView->frame(), (ui::Rect{43, 8, 263, 28}));
    ASSERT_TRUE(typeText(bar->inputTextView, "半句"));

    // Switching to voice throws away the half-typed text. The record button then spans x 43 to
    // 356, covering the hidden field and both right-hand buttons.
    ASSERT_TRUE(tap(bar->leftButton));
    EXPECT_TRUE(bar->isAudioInput());
    EXPECT_EQ(bar->inputTextView->text(), "");
    EXPECT_FALSE(bar->recordButton->isHidden());
    EXPECT_EQ(bar->recordButton->frame(), (ui::Rect{43, 8, 313, 28}));
    EXPECT_TRUE(bar->inputTextView->isHidden());
    EXPECT_TRUE(bar->rightButton->isHidden());
    EXPECT_TRUE(bar->plusButton->isHidden());
    // The flag is still false right after the tap and turns true only once the run loop delivers
    // the microphone's answer.
    EXPECT_FALSE(app.defaults().boolean("audioAuthAlreadyRequested"));
    app.runLoop().runUntilIdle();
    EXPECT_TRUE(app.defaults().boolean("audioAuthAlreadyRequested")) << "stored once answered";

    // Switching back brings back the placeholder and the plus button and puts the field straight
    // into editing.
    ASSERT_TRUE(tap(bar->leftButton));
    EXPECT_FALSE(bar->isAudioInput());
    EXPECT_TRUE(bar->recordButton->isHidden());
    EXPECT_FALSE(bar->inputTextView->placeholderLabel()->isHidden());
    EXPECT_FALSE(bar->plusButton->isHidden());
    EXPECT_TRUE(bar->inputTextView->isEditing());
}

TEST_F(FeedbackBarTest, TheOverlayShowsItsStatesAndTheWarningHidesItselfAfterPointEightSeconds) {
    auto radial = std::make_shared<QFRadialView>();
    screen->view()->addSubview(radial);
    // A countdown shows its number with the image hidden; the record state hides the number and
    // shows the hint text instead.
    radial->showCountSecondInfo(7);
    EXPECT_EQ(radial->countLabel->text(), "7");
    EXPECT_TRUE(radial->imageView->isHidden());
    radial->showRecordInfo();
    EXPECT_TRUE(radial->countLabel->isHidden());
    EXPECT_EQ(radial->infoLabel->text(), "手指上滑，取消发送");
    // The warning hides itself 0.8 seconds after showing: it is still visible at 0.7 and hidden by
    // 0.9.
    radial->showWarningView();
    app.advance(0.7);
    EXPECT_FALSE(radial->isHidden());
    app.advance(0.2);
    EXPECT_TRUE(radial->isHidden());
}

// --- The chat screen ---

class FeedbackChatTest : public ::testing::Test {
protected:
    FeedbackChatTest() {
        ui::Application::shared().setScreenSize({375, 667});
        // Installs the app's frame hooks before any screen exists. Audio starts off, so the bar
        // has no voice toggle unless a subclass turns it on.
        installAppFrameHooks();
        service().setAudioEnabled(false);
    }
    // One installed service serves the whole test, so messages sent in one step stay visible to
    // later steps and to screens opened afterwards.
    static platform::SimulatedFeedbackService& service() { return platform::SimulatedFeedbackService::installed(); }
    static const json& thread() { return service().topicAndReplies(); }

    // Builds a fresh chat screen over a plain root in a navigation stack, shows that stack in the
    // app delegate's window, and lays out so frames are final. Calling it again after a pop opens
    // a new screen over the same service.
    void open() {
        chat = std::make_shared<QFFeedbackViewController>();
        root = std::make_shared<AbsViewController>();
        stack = std::make_shared<AbsNavigationController>(root);
        AppDelegate::shared().window = showInWindow(stack);
        stack->pushViewController(chat, false);
        ui::Application::shared().layoutIfNeeded();
    }
    // Completes the requests pending at this moment; any request that a completion triggers needs
    // a further call.
    void answer() { app.advance(platform::SimulatedFeedbackService::kAnswerDelay); }
    std::shared_ptr<QFPostTableViewCell> row(long index) {
        // The index is the row in section 0; the cast yields null for a cell of any other type.
        return std::dynamic_pointer_cast<QFPostTableViewCell>(chat->mTableView->cellForRowAtIndexPath({0, index}));
    }
    double heightOf(long index) { return chat->mTableView->rectForRowAtIndexPath({0, index}).height(); }
    void send(const std::string& text) {
        ASSERT_TRUE(typeText(chat->inputToolBar->inputTextView, text));
        ASSERT_TRUE(tap(chat->inputToolBar->rightButton));
    }

    AppHarness app;
    std::shared_ptr<QFFeedbackViewController> chat;
    std::shared_ptr<AbsViewController> root;
    std::shared_ptr<AbsNavigationController> stack;
};

TEST_F(FeedbackChatTest, ASentTextShowsAtOnceAsJustNowEmptiesTheBarAndTheDeskReplyFollows) {
    open();
    EXPECT_EQ(chat->title(), "意见反馈");
    // 559 is 667 less a 64-point navigation bar and the 44-point input bar.
    EXPECT_EQ(chat->inputToolBar->frame(), (ui::Rect{0, 559, 375, 44}));
    answer();  // the fetch of appearing

    // Four lines grow the bar above 44. Sending clears the field, ends editing and collapses the
    // bar to its resting frame.
    ASSERT_TRUE(typeText(chat->inputToolBar->inputTextView, "第一行\n第二行\n第三行\n第四行"));
    EXPECT_GT(chat->inputToolBar->frame().height(), 44) << "the bar grew with the text";
    ASSERT_TRUE(tap(chat->inputToolBar->rightButton));
    EXPECT_EQ(chat->inputToolBar->inputTextView->text(), "");
    EXPECT_FALSE(chat->inputToolBar->inputTextView->isEditing());
    EXPECT_EQ(chat->inputToolBar->frame(), (ui::Rect{0, 559, 375, 44})) << "one line at the bottom again";
    // The row appears before any answer, so a sent text is shown locally at once, dated just now
    // and in black.
    ASSERT_EQ(chat->mTableView->numberOfRowsInSection(0), 1);
    EXPECT_EQ(row(0)->detailTextLabel()->text(), "刚刚");
    EXPECT_EQ(row(0)->textLabel()->textColor(), ui::Color::black());
    EXPECT_EQ(row(0)->iconImageView->backgroundColor(), ui::Color::rgb(0xDB, 0xDB, 0xDB));
    EXPECT_NEAR(heightOf(0),
                AbsViewControllerToolbox::calculateTextHeight("第一行\n第二行\n第三行\n第四行", 335, 14) + 28, 1e-3);

    answer();  // sent; the screen asks for replies
    answer();
    // The second answer brings the desk's reply as a second row, with an icon colour of its own.
    ASSERT_EQ(chat->mTableView->numberOfRowsInSection(0), 2);
    EXPECT_EQ(row(1)->textLabel()->text(), platform::SimulatedFeedbackService::kDeskReply);
    EXPECT_EQ(row(1)->iconImageView->backgroundColor(), ui::Color::rgb(0x0F, 0xB0, 0xAA));
}

TEST_F(FeedbackChatTest, ALongThreadOpensAtItsLastRowAndASingleRowIsNeverScrolled) {
    // The message is sent straight to the service and answered before the screen opens, so the
    // screen loads it when it appears.
    service().sendButtonPressed({{"content", "只有一条"}});
    answer();
    open();
    // A single row fits on screen, so the offset stays at zero.
    EXPECT_EQ(chat->mTableView->contentOffset().y, 0);
    stack->popViewControllerAnimated(false);

    // Twelve rows overflow the screen, and the screen opens scrolled to its last row.
    for (int i = 0; i < 12; ++i) service().sendButtonPressed({{"content", "第" + std::to_string(i) + "条"}});
    answer();
    open();
    const auto& table = *chat->mTableView;
    const auto last = table.rectForRowAtIndexPath({0, table.numberOfRowsInSection(0) - 1});
    EXPECT_GT(table.contentOffset().y, 0);
    // The visible bottom is the offset plus the height, less the bottom inset; it must equal the
    // last row's maxY.
    EXPECT_NEAR(table.contentOffset().y + table.bounds().height() - table.contentInset().bottom, last.maxY(), 1e-6);
}

TEST_F(FeedbackChatTest, TheKeyboardLiftsTheTableInsetAndADragOverTheThreadPutsItAway) {
    open();
    answer();
    ASSERT_TRUE(typeText(chat->inputToolBar->inputTextView, "写"));
    EXPECT_TRUE(chat->isKeyboardShow);
    // The inset grows by the keyboard's height on top of its resting 10 points.
    EXPECT_EQ(chat->mTableView->contentInset().bottom, 10 + ui::kKeyboardHeight);
    // A downward drag across the thread ends editing, shrinks the inset back to 10 and returns the
    // bar to its resting frame.
    ASSERT_TRUE(drag({{187, 300}, {187, 320}, {187, 340}}));
    EXPECT_FALSE(chat->inputToolBar->inputTextView->isEditing());
    EXPECT_FALSE(chat->isKeyboardShow);
    EXPECT_EQ(chat->mTableView->contentInset().bottom, 10);
    EXPECT_EQ(chat->inputToolBar->frame(), (ui::Rect{0, 559, 375, 44}));
}

TEST_F(FeedbackChatTest, OfflineShowsTheSystemsDescriptionAndAFailedRowIsResentOrKept) {
    open();
    answer();
    // With the service offline, the send fails after one answer, and the alert shows the system's
    // connection error text.
    service().offline = true;
    send("离线时写的");
    answer();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "似乎已断开与互联网的连接。");
    ASSERT_TRUE(pressAlertButton("确定"));
    // After the alert is dismissed the failed row stays, with both its text and its time in red.
    EXPECT_EQ(row(0)->textLabel()->textColor(), ui::Color::rgb(255, 0, 0));
    EXPECT_EQ(row(0)->detailTextLabel()->textColor(), ui::Color::rgb(255, 0, 0));
    answer();  // the fetch fails quietly
    EXPECT_FALSE(topAlert());

    service().offline = false;
    send("联网后写的");
    answer();
    answer();
    // The rows are the failed text, then the sent one, then the desk's reply.
    ASSERT_EQ(chat->mTableView->numberOfRowsInSection(0), 3);  // failed, sent, reply
    const int sends = service().sendCount;

    // Tapping a failed row asks whether to resend. Cancelling sends nothing and leaves the record
    // first in the thread.
    ASSERT_TRUE(tap(row(0)));
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "重新发送该消息？");
    ASSERT_TRUE(pressAlertButton("取消"));
    EXPECT_EQ(service().sendCount, sends);
    EXPECT_EQ(thread()[0]["content"], "离线时写的");

    ASSERT_TRUE(tap(row(0)));
    ASSERT_TRUE(pressAlertButton("重新发送"));
    // A confirmed resend moves the record to the end of the thread; after one answer it shows as
    // the third row, in black.
    EXPECT_EQ(thread().back()["content"], "离线时写的") << "moved to the end";
    answer();
    EXPECT_EQ(row(2)->textLabel()->textColor(), ui::Color::black());
    EXPECT_EQ(row(2)->textLabel()->text(), "离线时写的");

    // A sent row asks nothing.
    ASSERT_TRUE(tap(row(0)));
    EXPECT_FALSE(topAlert());
}

// The resend alert stays open while the service sends the same record directly. Confirming
// afterwards finds it already sent and makes no further send.
TEST_F(FeedbackChatTest, AResendAnsweredAfterTheRecordWentThroughSendsNothing) {
    open();
    service().offline = true;
    send("一条");
    answer();
    ASSERT_TRUE(pressAlertButton("确定"));
    ASSERT_TRUE(tap(row(0)));
    ASSERT_TRUE(topAlert());
    // Meanwhile the record was sent from elsewhere and went through.
    service().offline = false;
    service().sendButtonPressed(thread()[0]);
    answer();
    const int sends = service().sendCount;
    ASSERT_TRUE(pressAlertButton("重新发送"));
    EXPECT_EQ(service().sendCount, sends);
}

TEST_F(FeedbackChatTest, APickedPhotoIsPostedAndItsThumbnailOpensTheFullPhoto) {
    // The library holds two named photos, one 750 by 300 and one 200 by 100.
    platform::PhotoLibrary::shared().photos = {{"横图", 750, 300}, {"小图", 200, 100}};
    open();
    answer();
    // The plus button opens the picker. Each transition needs its duration on the clock before the
    // next tap lands.
    ASSERT_TRUE(tap(chat->inputToolBar->plusButton));
    app.advance(ui::kTransitionDuration);
    ASSERT_TRUE(tapText("横图"));
    app.advance(ui::kTransitionDuration);
    // Picking returns to the chat and leaves the text field empty; two answers then post the photo
    // and fetch the thread.
    EXPECT_EQ(topScreen(), chat);
    EXPECT_EQ(chat->inputToolBar->inputTextView->text(), "");
    answer();
    answer();
    ASSERT_EQ(chat->mTableView->numberOfRowsInSection(0), 1);
    EXPECT_EQ(heightOf(0), 77);
    auto cell = row(0);
    ASSERT_TRUE(cell->thumbImageButton);
    // The 750 by 300 photo scaled to a width of 50 gives a thumbnail 20 tall, and the row's text
    // label holds two newlines rather than text.
    EXPECT_EQ(cell->thumbImageButton->frame(), (ui::Rect{13, 5, 50, 20}));
    EXPECT_EQ(cell->textLabel()->text(), "\n\n");

    ASSERT_TRUE(tap(cell->thumbImageButton));
    auto photo = chat->fullScreenView;
    ASSERT_TRUE(photo);
    // Wider than the screen: fills its width, centred up and down.
    EXPECT_EQ(photo->imageView->frame(), (ui::Rect{0, (667 - 150) / 2.0, 375, 150}));
    ASSERT_TRUE(tapPoint({187, 300}));
    // A tap during the opening animation leaves the view on the window.
    EXPECT_EQ(photo->superview(), chat->view()->window()) << "a tap while it opens does nothing";
    app.advance(QFFullScreenPhotoView::kAnimationSeconds);
    // Once the opening animation has run, a tap closes the view. After the closing animation it
    // leaves the window and the screen drops its reference.
    ASSERT_TRUE(tapPoint({187, 300}));
    app.advance(QFFullScreenPhotoView::kAnimationSeconds);
    EXPECT_FALSE(photo->superview());
    EXPECT_FALSE(chat->fullScreenView);
}

TEST_F(FeedbackChatTest, APhotoSmallerThanTheScreenOpensInItsOwnSizeAndATallOneFillsTheHeight) {
    auto window = showInWindow(std::make_shared<ui::ViewController>());
    struct Case {
        int width, height;
        ui::Rect thumb;
        ui::Rect shown;
    };
    // A 200 by 100 photo is shown unscaled and centred: x is (375 - 200) / 2 = 87.5 and y is (667
    // - 100) / 2 = 283.5. A 600 by 2000 photo fills the 667 height, so its width is 600 × 667 /
    // 2000 = 200.1, centred across the screen.
    const std::vector<Case> cases{
        {200, 100, {13, 5, 50, 25}, {87.5, 283.5, 200, 100}},
        {600, 2000, {13, 5, 15, 50}, {(375 - 200.1) / 2, 0, 200.1, 667}},
    };
    for (const auto& c : cases) {
        // Each case gets its own view, sized to the window.
        auto view = std::make_shared<QFFullScreenPhotoView>(window->bounds());
        window->addSubview(view);
        view->addImage(platform::LibraryPhoto{"p", c.width, c.height}.picture(), c.thumb, {});
        const auto shown = view->imageView->frame();
        EXPECT_NEAR(shown.x(), c.shown.x(), 0.01);
        EXPECT_NEAR(shown.y(), c.shown.y(), 0.01);
        EXPECT_NEAR(shown.width(), c.shown.width(), 0.01);
        EXPECT_NEAR(shown.height(), c.shown.height(), 0.01);
    }
}

class FeedbackVoiceTest : public FeedbackChatTest {
protected:
    // Turns audio on in the service before any screen opens, so the bar is built with its voice
    // toggle.
    FeedbackVoiceTest() { service().setAudioEnabled(true); }
    // Lets the first fetch finish, switches to voice, and runs the loop so the microphone's answer
    // is in before any recording starts.
    void openInVoiceMode() {
        open();
        answer();
        ASSERT_TRUE(tap(chat->inputToolBar->leftButton));
        app.runLoop().runUntilIdle();
    }
    ui::Point recordPoint() {
        // Taken in screen coordinates, because the touches below are given on screen.
        const auto frame = ui::user::frameOnScreen(*chat->inputToolBar->recordButton);
        return {frame.midX(), frame.midY()};
    }
    // Holds the record button for `seconds`, then lifts the finger on it or beside it.
    void hold(double seconds, bool liftOutside = false) {
        auto& application = ui::Application::shared();
        ASSERT_TRUE(application.touchDown(recordPoint()));
        app.runLoop().runUntilIdle();  // the permission's answer
        app.advance(seconds);
        // Dragging to y 300 leaves the button before the lift, which discards the recording.
        if (liftOutside) {
            ASSERT_TRUE(application.touchMove({recordPoint().x, 300}));
            application.touchUp({recordPoint().x, 300});
        } else {
            application.touchUp(recordPoint());
        }
        app.runLoop().runUntilIdle();
    }
};

TEST_F(FeedbackVoiceTest, AShortRecordingWarnsALiftOutsideDiscardsAndOnlyAKeptOneIsSent) {
    openInVoiceMode();
    auto& application = ui::Application::shared();
    ASSERT_TRUE(application.touchDown(recordPoint()));
    app.runLoop().runUntilIdle();
    // While the finger is down, the button shows its hold title and the overlay appears. Half a
    // second is too short, so the lift shows the warning, restores the title and sends nothing.
    EXPECT_EQ(chat->inputToolBar->recordButton->currentTitle(), "松开 结束");
    EXPECT_FALSE(chat->radialView->isHidden());
    app.advance(0.5);
    application.touchUp(recordPoint());
    app.runLoop().runUntilIdle();
    EXPECT_EQ(chat->radialView->infoLabel->text(), "说话时间太短");
    EXPECT_EQ(chat->inputToolBar->recordButton->currentTitle(), "按住 说话");
    app.advance(QFRadialView::kWarningSeconds);
    EXPECT_TRUE(chat->radialView->isHidden());
    EXPECT_EQ(service().sendCount, 0);

    // Five seconds lifted outside are discarded. Three seconds lifted on the button are sent as
    // one voice row, 60 tall and showing 3".
    hold(5, true);
    EXPECT_EQ(service().sendCount, 0);
    EXPECT_TRUE(chat->radialView->isHidden());

    hold(3);
    EXPECT_EQ(service().sendCount, 1);
    ASSERT_EQ(chat->mTableView->numberOfRowsInSection(0), 1);
    EXPECT_EQ(heightOf(0), 60);
    EXPECT_EQ(row(0)->durationLabel->text(), "3\"");
    EXPECT_FALSE(row(0)->playRecordButton->isHidden());
}

TEST_F(FeedbackVoiceTest, SixtySecondsEndTheRecordingByItselfAfterCountingDown) {
    openInVoiceMode();
    std::vector<std::string> counts;
    auto& application = ui::Application::shared();
    ASSERT_TRUE(application.touchDown(recordPoint()));
    app.runLoop().runUntilIdle();
    // Stops 50 ms short of 50 seconds, then steps by 0.1, so each count from 10 down to 0 is seen
    // in the last ten seconds. The loop ends on the first send or after 110 steps (11 seconds).
    app.advance(49.95);
    for (int i = 0; i < 110 && service().sendCount == 0; ++i) {
        app.advance(0.1);
        const std::string shown = chat->radialView->countLabel->text();
        // Records each count once, and only while the label is shown.
        if (!chat->radialView->countLabel->isHidden() && (counts.empty() || counts.back() != shown)) {
            counts.push_back(shown);
        }
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_EQ(service().sendCount, 1);
    // The stored length is within one 0.1-second step of 60, so the recording ended itself at the
    // limit while the finger was still down.
    EXPECT_NEAR(thread()[0]["audio_length"].get<double>(), 60, 0.11);
    application.touchUp(recordPoint());  // the finger lifted later sends nothing more
    EXPECT_EQ(service().sendCount, 1);
}

TEST_F(FeedbackVoiceTest, LeavingOrGoingInactiveDiscardsARecordingAndARefusedMicrophoneOnlyTells) {
    openInVoiceMode();
    auto& application = ui::Application::shared();
    ASSERT_TRUE(application.touchDown(recordPoint()));
    app.runLoop().runUntilIdle();
    app.advance(3);
    // Going inactive mid-recording stops the recorder and hides the overlay; the later lift sends
    // nothing.
    AppDelegate::shared().applicationWillResignActive();
    EXPECT_FALSE(service().getRecorder().isRecording());
    EXPECT_TRUE(chat->radialView->isHidden());
    application.touchUp(recordPoint());
    EXPECT_EQ(service().sendCount, 0);

    // With the microphone refused, pressing only raises an alert and no recording starts.
    platform::Microphone::shared().granted = false;
    ASSERT_TRUE(application.touchDown(recordPoint()));
    app.runLoop().runUntilIdle();
    application.touchUp(recordPoint());
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "无法录音");
    EXPECT_FALSE(service().getRecorder().isRecording());
    ASSERT_TRUE(pressAlertButton("确定"));

    // A finger lifted before the answer arrives records nothing.
    platform::Microphone::shared().granted = true;
    // Down and up with no run-loop turn in between, so the lift comes before the permission's
    // answer.
    ASSERT_TRUE(application.touchDown(recordPoint()));
    application.touchUp(recordPoint());
    app.runLoop().runUntilIdle();
    EXPECT_FALSE(service().getRecorder().isRecording());

    ASSERT_TRUE(application.touchDown(recordPoint()));
    app.runLoop().runUntilIdle();
    app.advance(2);
    // A cancelled touch followed by leaving the screen discards the two seconds recorded.
    application.touchCancel();
    stack->popViewControllerAnimated(false);
    EXPECT_FALSE(service().getRecorder().isRecording());
    EXPECT_EQ(service().sendCount, 0);
}

TEST_F(FeedbackVoiceTest, PlaybackAnimatesTheRowAndTheSameRowStopsItWhileAnotherSwitches) {
    openInVoiceMode();
    // Two recordings of 2 and 4 seconds become rows 0 and 1.
    hold(2);
    hold(4);
    ASSERT_EQ(chat->mTableView->numberOfRowsInSection(0), 2);
    auto first = row(0)->playRecordButton;
    auto second = row(1)->playRecordButton;
    auto& recorder = service().getRecorder();
    auto imageName = [](const std::shared_ptr<ui::Button>& button) {
        auto image = button->currentImage();
        return image ? image->name : std::string();
    };

    // Playing steps the button image through numbered frames, one per animation interval. Tapping
    // the playing row again stops playback and restores the default image.
    ASSERT_TRUE(tap(first));
    EXPECT_TRUE(recorder.isPlaying());
    EXPECT_EQ(imageName(first), "tolvar_fb_audio_play_01");
    app.advance(QFFeedbackViewController::kPlayAnimationInterval);
    EXPECT_EQ(imageName(first), "tolvar_fb_audio_play_02");
    ASSERT_TRUE(tap(first));
    EXPECT_FALSE(recorder.isPlaying());
    EXPECT_EQ(imageName(first), "tolvar_fb_audio_play_default");

    ASSERT_TRUE(tap(first));
    // Tapping another row while one plays switches playback to that row's reply and resets the
    // first row's image.
    ASSERT_TRUE(tap(second));
    EXPECT_EQ(recorder.currentReplyId(), thread()[1]["reply_id"]);
    EXPECT_EQ(imageName(first), "tolvar_fb_audio_play_default");
    // 4.1 seconds outlasts the 4-second recording, so playback ends by itself and the image
    // returns to its default.
    app.advance(4.1);
    EXPECT_FALSE(recorder.isPlaying());
    EXPECT_EQ(imageName(second), "tolvar_fb_audio_play_default");
}

}  // namespace
}  // namespace mulan::test
