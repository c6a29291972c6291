/*
 * Tests the shell's Interpreter command by command on a screen built in each test: the fixture
 * makes a key window of 375 by 667 points with a full-size root view, and the button and add
 * helpers put views on it. Each test sends shell lines through run, or ok when the line must
 * succeed, then checks the views, what pressed recorded, and the output, error or hint text. The
 * AppHarness keeps a virtual clock, so waits such as expect's five seconds or a push animation
 * pass at once while harness.now() moves. Interpreter's static display, check, expectSeconds and
 * expandAddresses are tried without running a line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Services/Singleton/JXSingleton.h"
#include "controls/JImagePickerController.h"
#include "controls/JXCoverWindow.h"
#include "controls/JXProgressHUD.h"
#include "controls/PlaceholderTextView.h"
#include "mulan/Interpreter.h"
#include "orders/JXCommentTagView.h"
#include "platform/base/Files.h"
#include "platform/base/Utf16.h"
#include "platform/outside/Location.h"
#include "platform/outside/Maps.h"
#include "platform/outside/Push.h"
#include "platform/outside/Share.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "screen/AbsNavigationController.h"
#include "screen/AbsViewController.h"
#include "support/AppHarness.h"
#include "support/FakePush.h"
#include "support/UserActions.h"
#include "support/TextChecks.h"

namespace mulan::shell {
namespace {

using test::has;

// A small screen in a key window, on the virtual clock.
class InterpreterTest : public ::testing::Test {
protected:
    // Every view a helper adds goes into root, which covers the whole window.
    InterpreterTest() {
        window->makeKeyAndVisible();
        window->addSubview(root);
    }

    Reply run(const std::string& line) { return shell.execute(line); }
    // Runs a line that must succeed.
    std::string ok(const std::string& line) {
        // On failure the message carries the line and the outline of the screen, so the test log
        // shows what the shell saw.
        Reply reply = run(line);
        EXPECT_EQ(reply.error, "") << line << "\n" << test::screenOutline();
        return reply.output;
    }

    // The action records the title given here, not the button's title at tap time, so a test that
    // retitles a button still sees the first title in pressed.
    std::shared_ptr<ui::Button> button(const ui::Rect& frame, const std::string& title) {
        auto b = std::make_shared<ui::Button>(frame);
        b->setTitle(title);
        b->addAction(ui::ControlEvent::TouchUpInside, [this, title](ui::Control&) { pressed.push_back(title); });
        root->addSubview(b);
        return b;
    }
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> view) {
        root->addSubview(view);
        return view;
    }

    // harness is declared first, so it is set up before the window and the shell and torn down
    // after them.
    test::AppHarness harness;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 375, 667});
    std::shared_ptr<ui::View> root = std::make_shared<ui::View>(ui::Rect{0, 0, 375, 667});
    std::vector<std::string> pressed;
    Interpreter shell;
};

TEST_F(InterpreterTest, ScreenShowsTheOutlineWithTheTipsAndAlertsThatAreUp) {
    auto title = add(std::make_shared<ui::Label>(ui::Rect{20, 100, 200, 30}));
    title->setText("沐岚租车");
    JXProgressHUD::getProgressHUDInstance()->showMessageTip("网络不给力", window);
    auto alert = std::make_shared<ui::AlertView>("提示", "确定退出吗？", std::weak_ptr<ui::AlertViewDelegate>{}, "取消",
                                                 std::vector<std::string>{"确定"});
    alert->show();

    // screen prints the outline: each window with its level, the views with their frames, then the
    // tip and the alert that are up; it is the same text as Interpreter::display().
    const std::string screen = ok("screen");
    EXPECT_TRUE(screen.starts_with("Window (0, 0, 375, 667) level=normal\n")) << screen;
    EXPECT_TRUE(has(screen, "Label (20, 100, 200, 30) \"沐岚租车\"\n"));
    EXPECT_TRUE(screen.ends_with("tip: 网络不给力\nalert: 提示 — 确定退出吗？ [取消] [确定]\n")) << screen;
    EXPECT_EQ(screen, Interpreter::display());
}

TEST_F(InterpreterTest, ScriptRunsInTheShownPageAndNeverPrintsTheToken) {
    // With no web view on screen, script fails before any page exists.
    EXPECT_EQ(run("script document.title").error, "script: no web page is shown");
    auto page = add(std::make_shared<ui::WebView>(ui::Rect{0, 64, 375, 603}));
    page->loadHTMLString("<title>页面</title>", "https://m.example/p.html");
    // Running the loop until idle lets the page load and set its title before any script runs.
    harness.runLoop().runUntilIdle();
    // The user model's token is the value the shell masks: it shows as *** in whatever a script
    // returns, while other values such as userId stay as they are.
    JXSingleton::shareInstance().global.userModel.token = "tok-123";
    auto bridge = std::make_shared<ui::BridgeObject>();
    bridge->methods["getIOSParams"] = [](const std::vector<std::string>&) {
        return std::string(R"({"token":"tok-123","userId":"10001"})");
    };
    page->setBridgeObject("jxIOSParams", bridge);

    EXPECT_EQ(ok("script document.title"), "页面");
    EXPECT_EQ(ok("script jxIOSParams.getIOSParams()"), R"({"token":"***","userId":"10001"})");
    // An error inside the script comes back as output, not as an error of the line.
    EXPECT_EQ(ok("script missing.getIOSParams()"), "missing is not defined");
    EXPECT_EQ(run("script").error, "usage: script TEXT");
}

TEST_F(InterpreterTest, TapFindsTextsTitlesAndPlaceholdersOrAPoint) {
    button({20, 300, 100, 44}, "登录");
    button({20, 400, 100, 44}, "注册");
    auto phone = add(std::make_shared<ui::TextField>(ui::Rect{20, 100, 300, 40}));
    phone->setPlaceholder("请输入手机号");

    ok("tap 登录");
    // The point lies inside the second button, x 20 to 120 and y 400 to 444, so a point tap
    // reaches it without naming its title.
    ok("tap @70,422");
    EXPECT_EQ(pressed, (std::vector<std::string>{"登录", "注册"}));
    ok("tap 请输入手机号");
    // Tapping a field by its placeholder starts editing it.
    EXPECT_TRUE(phone->isEditing());

    EXPECT_EQ(run("tap 忘记密码").error, "tap: no view shows \"忘记密码\"");
    // A point outside the 375 by 667 screen meets no view.
    EXPECT_EQ(run("tap @1000,1000").error, "tap: nothing takes a touch at (1000, 1000)");
    // A quoted "@…" is a text, not a point.
    EXPECT_EQ(run("tap \"@70,422\"").error, "tap: no view shows \"@70,422\"");
    // Added last, this view lies on top over y 280 to 480 and covers the button at y 300 to 344;
    // the tap fails naming both views and presses nothing.
    auto cover = add(std::make_shared<ui::View>(ui::Rect{0, 280, 375, 200}));
    const std::string covered = run("tap 登录").error;
    EXPECT_TRUE(covered.starts_with("tap: Button (20, 300, 100, 44) [登录] is covered by View (0, 280, 375, 200)"))
        << covered;
    EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(InterpreterTest, TapSaysWhenTheControlWasDisabledBeforeTheTapOnly) {
    auto off = button({20, 300, 100, 44}, "登录");
    off->setEnabled(false);
    // The control was disabled before the tap: the line still succeeds, the output warns, and the
    // action does not run.
    EXPECT_TRUE(has(ok("tap 登录"), "tapped a disabled control: Button (20, 300, 100, 44) [登录]"));
    EXPECT_TRUE(pressed.empty());

    // A control that disables itself while its action runs, as a sign-in button does, was tapped while enabled.
    auto busy = button({20, 400, 100, 44}, "进入");
    // The helper added the recording action first, and this second one disables the control while
    // the tap runs; being enabled when touched, it gets no warning.
    busy->addAction(ui::ControlEvent::TouchUpInside, [](ui::Control& control) { control.setEnabled(false); });
    EXPECT_FALSE(has(ok("tap 进入"), "disabled"));
    EXPECT_EQ(pressed, std::vector<std::string>{"进入"});
}

TEST_F(InterpreterTest, AFingerWaitsWhileTheLoadingOverlayCoversTheScreen) {
    button({20, 300, 100, 44}, "租客未认证");
    auto overlay = add(std::make_shared<ui::View>(ui::Rect{0, 64, 375, 603}));
    // A view with kOverlayTag is the loading overlay: the finger waits for it to hide, 1.5 seconds
    // of virtual time here, then taps.
    overlay->setTag(JXSingleton::kOverlayTag);
    auto lifted = platform::RunLoop::main().after(1.5, [overlay] { overlay->setHidden(true); });
    ok("tap 租客未认证");
    EXPECT_EQ(pressed, std::vector<std::string>{"租客未认证"});

    // An overlay that stays (a request that never ends) is named after the wait.
    overlay->setHidden(false);
    // With no timer to lift it, the wait ends and the tap fails naming the overlay; pressed gains
    // nothing.
    const std::string covered = run("tap 租客未认证").error;
    EXPECT_TRUE(has(covered, "is covered by View (0, 64, 375, 603)")) << covered;
    EXPECT_EQ(pressed.size(), 1u);
}

// A screen that asks for its data, under the loading overlay, once its push has ended.
struct LoadingScreen : AbsViewController {
    // The overlay goes on the window, not on the screen's view, and only once the push has ended;
    // answer holds the timer that hides it one second later.
    void viewDidAppear(bool animated) override {
        AbsViewController::viewDidAppear(animated);
        auto overlay = std::make_shared<ui::View>(ui::Rect{0, 64, 375, 603});
        overlay->setTag(JXSingleton::kOverlayTag);
        view()->window()->addSubview(overlay);
        answer = platform::RunLoop::main().after(1, [overlay] { overlay->setHidden(true); });
    }
    platform::Timer answer;
};

// The tap comes while the push animates, so it has to wait for the push to end, then for the
// overlay that viewDidAppear puts up, before it reaches the row.
TEST_F(InterpreterTest, AFingerRightAfterAPushWaitsForTheOverlayTheNewScreenPutsUp) {
    auto first = std::make_shared<AbsViewController>();
    auto stack = std::make_shared<AbsNavigationController>(first);
    window->setRootViewController(stack);
    ui::Application::shared().layoutIfNeeded();
    auto loading = std::make_shared<LoadingScreen>();
    bool tapped = false;
    auto row = std::make_shared<ui::Button>(ui::Rect{20, 200, 200, 44});
    row->setTitle("我的钱包");
    row->addAction(ui::ControlEvent::TouchUpInside, [&](ui::Control&) { tapped = true; });
    loading->view()->addSubview(row);
    stack->pushViewController(loading, true);
    ASSERT_TRUE(ui::isAnimating());

    ok("tap 我的钱包");
    EXPECT_TRUE(tapped);
}

TEST_F(InterpreterTest, AWordDrawnInAPictureIsNamedWithThePictureAndThePointToTap) {
    // The guide's button draws its "我知道了" in its picture: no view has it as a text.
    auto gotIt = add(std::make_shared<ui::Button>(ui::Rect{127, 547, 120, 40}));
    // The title exists only in the picture, so no text of any view matches it.
    gotIt->setBackgroundImage(ui::imageNamed("pushGuide_ok"));
    gotIt->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { pressed.push_back("pushGuide_ok"); });

    // The point offered is the button's centre: 127 + 120 / 2 = 187 and 547 + 40 / 2 = 567.
    EXPECT_EQ(run("tap 我知道了").error,
              "tap: no view shows \"我知道了\" as a text; the picture \"pushGuide_ok\" of Button (127, 547, 120, 40) "
              "draws it: tap @187,567 taps it");
    EXPECT_TRUE(pressed.empty());
    // where agrees with tap; alert names it too, when no alert came.
    EXPECT_EQ(ok("where 我知道了"), "   no view shows \"我知道了\" as a text; the picture \"pushGuide_ok\" of Button "
                                    "(127, 547, 120, 40) draws it: tap @187,567 taps it\n");
    // where, just before, listed the picture with blanks in place of a number since no text
    // matches; alert with none up points at the same picture.
    EXPECT_EQ(run("alert 我知道了").error,
              "alert: none is up; \"我知道了\" is on the screen: the picture \"pushGuide_ok\" of Button "
              "(127, 547, 120, 40) draws it: tap @187,567 taps it");
    EXPECT_TRUE(pressed.empty());
    // Tapping the point the message gives presses the button.
    ok("tap @187,567");
    EXPECT_EQ(pressed, std::vector<std::string>{"pushGuide_ok"});
    // With no picture drawing the text, the plain error is given.
    EXPECT_EQ(run("tap 我不知道").error, "tap: no view shows \"我不知道\"");
    EXPECT_EQ(run("where 我不知道").error, "where: no view shows \"我不知道\"");
}

TEST_F(InterpreterTest, TypeFillsTheFieldWithThePlaceholderCharacterByCharacter) {
    auto phone = add(std::make_shared<ui::TextField>(ui::Rect{20, 100, 300, 40}));
    phone->setPlaceholder("请输入手机号");
    int changes = 0;
    phone->addAction(ui::ControlEvent::EditingChanged, [&](ui::Control&) { ++changes; });
    auto note = add(std::make_shared<PlaceholderTextView>(ui::Rect{20, 200, 300, 100}));
    note->setPlaceholder("请输入您的意见");

    // Typing goes one character at a time: the 13 characters of the text, blanks included, fire
    // EditingChanged 13 times.
    ok("type 请输入手机号 138 0000 0001");
    EXPECT_EQ(phone->text(), "138 0000 0001");
    EXPECT_EQ(changes, 13);
    // Typing into a field that already holds text appends to it, and the output tells the old text
    // and the result.
    EXPECT_EQ(ok("type 请输入手机号 2"),
              "typed after the text the field held, \"138 0000 0001\" (clear FIELD empties it first); it holds "
              "\"138 0000 00012\"");
    // A quoted placeholder works the same, and a PlaceholderTextView is found by its placeholder
    // like a field.
    ok("type \"请输入您的意见\" 车很好，下次再租");
    EXPECT_EQ(note->text(), "车很好，下次再租");

    // A field that is not on screen, or a missing TEXT, gives an error without typing anything.
    EXPECT_EQ(run("type 请输入密码 secret").error, "type: no field has the placeholder, row label or text \"请输入密码\" (where lists the fields)");
    EXPECT_EQ(run("type 请输入手机号").error, "usage: type FIELD TEXT");
}

// A phone-number field as the login screen has one: digits only, eleven at most. It notes every change it is asked.
struct PhoneRules : ui::TextFieldDelegate {
    // Refuses any replacement holding a non-digit, and any that would leave more than 11 UTF-16
    // units: a text of 10 takes one more digit, then every digit is refused. Each range asked is
    // kept in asked, clears counts the clear button's questions, and allowClear is the answer to
    // them.
    bool textField(ui::TextField& field, ui::Range range, const std::string& replacement) override {
        asked.push_back(range);
        if (replacement.find_first_not_of("0123456789") != std::string::npos) return false;
        return utf16::length(field.text()) - range.length + utf16::length(replacement) <= 11;
    }
    bool textFieldShouldClear(ui::TextField&) override {
        ++clears;
        return allowClear;
    }
    std::vector<ui::Range> asked;
    int clears = 0;
    bool allowClear = true;
};

TEST_F(InterpreterTest, TypeAppendsAndClearEmptiesAsAKeyboardDoes) {
    auto phone = add(std::make_shared<ui::TextField>(ui::Rect{20, 100, 300, 40}));
    phone->setPlaceholder("请输入手机号");
    auto rules = std::make_shared<PhoneRules>();
    phone->setDelegate(rules);
    phone->setText("138");

    // The caret goes to the end of what is there, and the shell says that the text went after it; letters and the
    // twelfth digit are dropped, and the shell says so too.
    EXPECT_EQ(ok("type 请输入手机号 0000a0001999"),
              "typed after the text the field held, \"138\" (clear FIELD empties it first); it holds \"13800000001\"\n"
              "the field took 8 of 12 characters (4 dropped by its own rules)");
    // From "138", typing the 12 characters "0000a0001999": the a is refused, the next 8 digits
    // fill the field to 11, and the last 3 digits are refused, so 8 are taken and 4 dropped.
    EXPECT_EQ(phone->text(), "13800000001");
    // The first question is an insertion at UTF-16 offset 3 with length 0: the caret starts at the
    // end of the text already held.
    EXPECT_EQ(rules->asked.front(), (ui::Range{3, 0}));
    // The field is full, so the single digit is refused.
    EXPECT_TRUE(ok("type 请输入手机号 5").ends_with("\nthe field took 0 of 1 characters (1 dropped by its own rules)"));

    // Select all and delete: one change over the whole text, which the field is asked about.
    rules->asked.clear();
    // clear replaces the whole text in one change, which the field is asked about as the range 0
    // to 11.
    ok("clear 请输入手机号");
    EXPECT_EQ(phone->text(), "");
    EXPECT_EQ(rules->asked, (std::vector<ui::Range>{{0, 11}}));
    // Typing into an empty field that takes every character prints nothing.
    EXPECT_EQ(ok("type 请输入手机号 13800000002"), "");
    EXPECT_EQ(phone->text(), "13800000002");

    // With its clear button showing, the field is asked through that button, and may refuse.
    phone->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    // With the clear button showing while editing, clear asks textFieldShouldClear; a refusal
    // keeps the text and fails the line, and the two clears counted are the refused one and the
    // allowed one.
    rules->allowClear = false;
    const std::string refused = run("clear 请输入手机号").error;
    EXPECT_TRUE(refused.starts_with("clear: the field refused to be emptied: TextField")) << refused;
    EXPECT_EQ(phone->text(), "13800000002");
    rules->allowClear = true;
    ok("clear 请输入手机号");
    EXPECT_EQ(rules->clears, 2);
    EXPECT_EQ(phone->text(), "");
    // Clearing an empty field is not an error.
    ok("clear 请输入手机号");  // already empty

    // When the client moves the keyboard on (a full phone number goes on to the password), the rest is not typed.
    auto password = add(std::make_shared<ui::TextField>(ui::Rect{20, 160, 300, 40}));
    // When the eleventh digit lands, this handler moves focus to the password field, and type
    // stops there instead of typing the last 2 characters into the other field.
    phone->addAction(ui::ControlEvent::EditingChanged, [&](ui::Control&) {
        if (utf16::length(phone->text()) == 11) password->becomeFirstResponder();
    });
    EXPECT_EQ(ok("type 请输入手机号 1380000000123"),
              "the field took 11 of 13 characters (2 not typed: the field stopped editing, the client moved the "
              "keyboard on)");
    EXPECT_EQ(password->text(), "");

    EXPECT_EQ(run("clear 请输入密码").error, "clear: no field has the placeholder, row label or text \"请输入密码\" (where lists the fields)");
    EXPECT_EQ(run("clear").error, "usage: clear FIELD");
    EXPECT_EQ(run("clear 请输入手机号 now").error, "usage: clear FIELD");
}

// `enter` presses the return key of a text view too: a line break, which the view's owner may take as its Done key.
TEST_F(InterpreterTest, EnterPressesTheReturnKeyOfAFieldOrATextView) {
    // enter needs a field or text view that is being edited.
    EXPECT_EQ(run("enter").error, "enter: no field is being edited");
    struct DoneKey : ui::TextViewDelegate {
        bool textView(ui::TextView& view, ui::Range, const std::string& replacement) override {
            // Refuses only the line break and ends editing, as a Done key would; any other change
            // is allowed.
            if (replacement != "\n") return true;
            view.resignFirstResponder();
            return false;
        }
    };
    auto done = std::make_shared<DoneKey>();
    auto notes = add(std::make_shared<ui::TextView>(ui::Rect{20, 100, 300, 80}));
    ASSERT_TRUE(notes->becomeFirstResponder());
    // Without a delegate the return key inserts a line break.
    ok("enter");
    EXPECT_EQ(notes->text(), "\n");
    notes->setDelegate(done);
    // With DoneKey set, the second break is refused, the text stays one line break, and editing
    // ends, so the next enter fails.
    ok("enter");
    EXPECT_EQ(notes->text(), "\n");
    EXPECT_FALSE(notes->isEditing());
    EXPECT_EQ(run("enter").error, "enter: no field is being edited");
}

TEST_F(InterpreterTest, TapNumbersAlikeViewsInReadingOrderAndWhereListsThem) {
    // Three "预订" buttons, added out of reading order; the third inside a panel lower down.
    std::vector<std::string> booked;
    // Each button records its car, not its title, so booked shows which of the alike buttons a
    // number reached.
    auto book = [&](const std::shared_ptr<ui::View>& parent, const ui::Rect& frame, const std::string& car) {
        auto b = std::make_shared<ui::Button>(frame);
        b->setTitle("预订");
        b->addAction(ui::ControlEvent::TouchUpInside, [&booked, car](ui::Control&) { booked.push_back(car); });
        parent->addSubview(b);
        return b;
    };
    auto panel = add(std::make_shared<ui::View>(ui::Rect{0, 400, 375, 200}));
    book(panel, {10, 20, 100, 44}, "third");
    book(root, {200, 200, 100, 44}, "second");
    book(root, {20, 200, 100, 44}, "first");

    // Numbers follow reading order by position on screen, not the order the buttons were added:
    // first at (20, 200), second at (200, 200), third at (10, 420) inside the panel at y 400;
    // without a number the first is tapped.
    ok("tap 预订#2");
    ok("tap 预订#3");
    ok("tap 预订");
    EXPECT_EQ(booked, (std::vector<std::string>{"second", "third", "first"}));
    // #4 is past the three buttons; #0 is no number, so the whole word is looked for as a text.
    EXPECT_EQ(run("tap 预订#4").error, "tap: 3 views showing \"预订\" can be tapped, not 4 (where lists them)");
    EXPECT_EQ(run("tap 预订#0").error, "tap: no view shows \"预订#0\"");

    // Each tap point is a button's centre on screen: 20 + 50 = 70 and 200 + 22 = 222 for the
    // first, and for the panel's button 10 + 50 = 60 and 400 + 20 + 22 = 442.
    EXPECT_EQ(ok("where 预订"),
              "#1 Button (20, 200, 100, 44) [预订]: tap @70,222\n"
              "#2 Button (200, 200, 100, 44) [预订]: tap @250,222\n"
              "#3 Button (10, 420, 100, 44) [预订]: tap @60,442\n");
    EXPECT_EQ(ok("where 预订#3"), "#3 Button (10, 420, 100, 44) [预订]: tap @60,442\n");
    // The outline gives the same frames on screen with --absolute, in the parent's coordinates without.
    EXPECT_TRUE(has(ok("screen --absolute"), "    Button (10, 420, 100, 44) [预订]\n"));
    EXPECT_TRUE(has(ok("screen"), "    Button (10, 20, 100, 44) [预订]\n"));
    EXPECT_EQ(run("screen now").error, "usage: screen [--absolute]");

    // A covered one keeps its place in the list but not a number: the numbers are what a tap can reach.
    add(std::make_shared<ui::View>(ui::Rect{0, 190, 150, 60}));
    // The view just added spans x 0 to 150 and y 190 to 250 and covers the first button, which is
    // listed without a number; the numbers shift, so #1 now taps the second.
    const std::string listed = ok("where 预订");
    EXPECT_TRUE(listed.starts_with("   Button (20, 200, 100, 44) [预订]: cannot be tapped (Button (20, 200, 100, 44) "
                                   "[预订] is covered by View (0, 190, 150, 60))\n#1 Button (200, 200"))
        << listed;
    booked.clear();
    ok("tap 预订#1");
    EXPECT_EQ(booked, std::vector<std::string>{"second"});
    EXPECT_EQ(run("where 取消").error, "where: no view shows \"取消\"");
}

TEST_F(InterpreterTest, ATrailingStarMatchesTheStartOfATextThatChanges) {
    auto skip = button({300, 30, 60, 30}, "跳过 3s");
    auto count = add(std::make_shared<ui::Label>(ui::Rect{20, 100, 200, 30}));
    count->setText("共3辆车");

    // Without a star a name must match the whole text, so a part of the title fails.
    EXPECT_EQ(run("tap 跳过").error, "tap: no view shows \"跳过\"");
    skip->setTitle("跳过 2s");
    // The title changed since the button was made, but pressed holds the title the helper
    // captured.
    ok("tap 跳过*");
    EXPECT_EQ(pressed, std::vector<std::string>{"跳过 3s"});
    // "跳过 1" does not begin the title, and a quoted star is a plain character.
    EXPECT_EQ(run("tap 跳过 1*").error, "tap: no view shows a text beginning with \"跳过 1\"");
    EXPECT_EQ(run("tap \"跳过*\"").error, "tap: no view shows \"跳过*\"");
    EXPECT_TRUE(ok("where 跳过*").starts_with("#1 Button (300, 30, 60, 30) [跳过 2s]"));

    // expect looks for a text that holds TEXT, or with TEXT* one that begins with it.
    ok("expect 3辆");
    // expect without a star matches any text holding TEXT, unlike tap; with a star the text must
    // begin with it, and no text begins with 3辆.
    ok("expect 共3*");
    ok("expect-not 3辆*");
}

TEST_F(InterpreterTest, ScreenAndAFingerWaitForAPushOrAPopUnderWayToEnd) {
    auto first = std::make_shared<AbsViewController>();
    first->setTitle("首页");
    auto stack = std::make_shared<AbsNavigationController>(first);
    window->setRootViewController(stack);
    ui::Application::shared().layoutIfNeeded();
    auto second = std::make_shared<AbsViewController>();
    second->setTitle("设置");
    stack->pushViewController(second, true);
    ASSERT_TRUE(ui::isAnimating());
    // While the push animates, both screens are on the window and in the display.
    ASSERT_TRUE(has(Interpreter::display(), "\"首页\"")) << "half-way, both screens are on the window";

    const double before = harness.now();
    // screen first lets the transition run out on the virtual clock, so at least its duration,
    // less a small margin for rounding, passes.
    const std::string screen = ok("screen");
    EXPECT_GE(harness.now() - before, ui::kTransitionDuration - 0.01);
    EXPECT_FALSE(ui::isAnimating());
    EXPECT_TRUE(has(screen, "\"设置\"")) << screen;
    EXPECT_FALSE(has(screen, "\"首页\"")) << screen;

    // A finger waits for a pop under way too: half-way, the leaving screen still covers the one coming back.
    bool tapped = false;
    auto row = std::make_shared<ui::Button>(ui::Rect{20, 200, 200, 44});
    row->setTitle("头像");
    row->addAction(ui::ControlEvent::TouchUpInside, [&](ui::Control&) { tapped = true; });
    first->view()->addSubview(row);
    // Half-way through the pop the leaving screen still covers the row, so the tap waits until the
    // pop ends.
    stack->popViewControllerAnimated(true);
    ASSERT_TRUE(ui::isAnimating());
    ok("tap 头像");
    EXPECT_TRUE(tapped);
}

TEST_F(InterpreterTest, AlertPressesTheTopAlertOrTheTopPopupsButton) {
    const double before = harness.now();
    // With nothing up, alert waits as expect does, at least 5 seconds, before failing.
    EXPECT_EQ(run("alert 确定").error, "alert: none is up");
    EXPECT_GE(harness.now() - before, 5) << "it waited for one to come, as expect waits";

    // The client's own popup on its alert-level window.
    auto popup = std::make_shared<JXCoverWindow>(ui::Application::shared().screenBounds());
    // A JXCoverWindow counts as the popup on top; its button is added after show and is still
    // found.
    auto know = std::make_shared<ui::Button>(ui::Rect{40, 300, 295, 44});
    know->setTitle("我知道了");
    int known = 0;
    know->addAction(ui::ControlEvent::TouchUpInside, [&](ui::Control&) {
        ++known;
        popup->hide();
    });
    popup->show();
    popup->addSubview(know);
    // A button name the popup lacks fails with the popup named.
    EXPECT_EQ(run("alert 取消").error, "alert: the popup on top has no button \"取消\"");
    ok("alert 我知道了");
    EXPECT_EQ(known, 1);

    struct Delegate : ui::AlertViewDelegate {
        void alertView(ui::AlertView&, long index) override { pressed.push_back(index); }
        std::vector<long> pressed;
    };
    auto delegate = std::make_shared<Delegate>();
    // The index given to the delegate counts the cancel button: 更新, the first of the other
    // buttons, comes as 1, and the pressed alert is no longer visible.
    auto alert = std::make_shared<ui::AlertView>("提示", "有新版本", delegate, "取消", std::vector<std::string>{"更新"});
    alert->show();
    EXPECT_EQ(run("alert 好的").error, "alert \"提示\": no button \"好的\"");
    ok("alert 更新");
    EXPECT_EQ(delegate->pressed, std::vector<long>{1});
    EXPECT_FALSE(alert->isVisible());

    // A script may begin with the alert that comes seconds after launch (the pre-prompt): alert waits for it.
    auto later = std::make_shared<ui::AlertView>("提示", "需要定位", delegate, "我知道了", std::vector<std::string>{});
    // The alert shows 3 seconds later; alert waits for it and presses it, so about 3 seconds pass.
    auto shown = platform::RunLoop::main().after(3, [later] { later->show(); });
    const double start = harness.now();
    ok("alert 我知道了");
    EXPECT_NEAR(harness.now() - start, 3, 0.1);
    EXPECT_FALSE(later->isVisible());
}

TEST_F(InterpreterTest, BackPressesTheNavigationBarsBackButton) {
    auto first = std::make_shared<AbsViewController>();
    first->setTitle("首页");
    auto stack = std::make_shared<AbsNavigationController>(first);
    window->setRootViewController(stack);
    ui::Application::shared().layoutIfNeeded();
    // With the custom bar's left button hidden, back has nothing to press.
    first->mCustomBar()->leftButton->setHidden(true);
    EXPECT_EQ(run("back").error, "back: the screen shows no back button");

    auto second = std::make_shared<AbsViewController>();
    second->setTitle("设置");
    // Pushed without animation, the new screen still becomes the top one only on the run loop, so
    // the test waits for it.
    stack->pushViewController(second, false);
    ASSERT_TRUE(harness.waitFor([&] { return test::topScreen() == second; }));
    ok("back");
    // The pop runs on the run loop; one second lets it finish before the stack is checked.
    harness.advance(1);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_EQ(test::topScreen(), first);
}

TEST_F(InterpreterTest, SwipeMovesTheScrollViewUnderTheCentreByAPageOrAScreen) {
    EXPECT_EQ(run("swipe left").error, "swipe: no scroll view under the centre of the screen");
    auto pages = add(std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 375, 667}));
    // Paging content of 3 by 3 pages: each swipe moves one page of 375 or 667 points, left and up
    // forward, right and down back.
    pages->setContentSize({375 * 3, 667 * 3});
    pages->setPagingEnabled(true);
    ok("swipe left");
    EXPECT_EQ(pages->contentOffset(), (ui::Point{375, 0}));
    ok("swipe up");
    EXPECT_EQ(pages->contentOffset(), (ui::Point{375, 667}));
    ok("swipe right");
    ok("swipe down");
    EXPECT_EQ(pages->contentOffset(), (ui::Point{0, 0}));

    // A list that does not page moves by the screen's height, within its content.
    pages->setPagingEnabled(false);
    // Without paging the list moves by the screen's height, 667, but stops at the content's end:
    // 1000 - 667 = 333.
    pages->setContentSize({375, 1000});
    ok("swipe up");
    EXPECT_EQ(pages->contentOffset(), (ui::Point{0, 333}));

    // From a named view: the scroll view under it moves, not the one under the centre.
    auto strip = add(std::make_shared<ui::ScrollView>(ui::Rect{0, 20, 375, 60}));
    strip->setContentSize({375 * 3, 60});
    auto label = std::make_shared<ui::Label>(ui::Rect{10, 10, 100, 30});
    label->setText("出租时间：12-15");
    strip->addSubview(label);
    // With a text, the scroll view under that view moves, and the star lets the time after the
    // colon change; the other scroll view keeps its offset.
    ok("swipe left 出租时间：*");
    EXPECT_EQ(strip->contentOffset(), (ui::Point{375, 0}));
    EXPECT_EQ(pages->contentOffset(), (ui::Point{0, 333}));
    // Only the start of this error is fixed.
    EXPECT_EQ(run("swipe left 闲置时长").error.rfind("swipe: ", 0), 0u);

    EXPECT_EQ(run("swipe sideways").error, "usage: swipe left|right|up|down [TEXT [POINTS]]");
    EXPECT_EQ(run("swipe").error, "usage: swipe left|right|up|down [TEXT [POINTS]]");
}

// Hours 00 to 23 and the quarters; like a date wheel with an earliest time, the hours column springs back to 06.
class ClockWheel : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
    long numberOfRowsInComponent(ui::PickerView&, long column) override { return column == 0 ? 24 : 4; }
    // Hours show the row number and quarters the row times 15, both with two digits, so row 2 of
    // the second column shows "30".
    std::optional<std::string> titleForRow(ui::PickerView&, long row, long column) override {
        char text[8];
        std::snprintf(text, sizeof text, "%02ld", column == 0 ? row : row * 15);
        return text;
    }
    // An hour row below 6 makes the wheel turn itself back to row 6; selections counts the calls.
    void didSelectRow(ui::PickerView& picker, long row, long column) override {
        if (column == 0 && row < 6) picker.selectRow(6, 0, true);
        ++selections;
    }
    int selections = 0;
};

TEST_F(InterpreterTest, PickTurnsEachColumnToTheRowShowingTheTextAsTapsDo) {
    EXPECT_EQ(run("pick 08").error, "pick: no picker on screen");
    auto wheel = std::make_shared<ClockWheel>();
    auto picker = add(std::make_shared<ui::PickerView>(ui::Rect{0, 451, 375, 216}));
    picker->setDataSource(wheel);
    picker->setDelegate(wheel);
    picker->reloadAllComponents();
    picker->selectRow(12, 0, false);

    // Down to a row out of sight, then across the middle of the wheel and up again; "-" leaves a column.
    ok("pick 08 30");
    // 08 turned the hours to row 8, and 30 the quarters to row 2, since 2 × 15 = 30.
    EXPECT_EQ(picker->selectedRowInComponent(0), 8);
    EXPECT_EQ(picker->selectedRowInComponent(1), 2);
    ok("pick 21");
    EXPECT_EQ(picker->selectedRowInComponent(0), 21);
    // "-" leaves the hours where they stand; 45 is quarter row 3.
    ok("pick - 45");
    EXPECT_EQ(picker->selectedRowInComponent(0), 21);
    EXPECT_EQ(picker->selectedRowInComponent(1), 3);
    EXPECT_GT(wheel->selections, 0);

    // Rows the wheel does not let one settle on, rows it lacks, and more columns than it has.
    EXPECT_EQ(run("pick 05").error, "pick: the row 05 of column 1 did not stay chosen");
    // 05 exists, but the wheel springs back to 6 after the turn, so the pick fails and the hours
    // end at row 6.
    EXPECT_EQ(picker->selectedRowInComponent(0), 6);
    EXPECT_EQ(run("pick 02").error, "pick: no row of column 1 shows 02");
    // Quarters show only multiples of 15, so none shows 20.
    EXPECT_EQ(run("pick - 20").error, "pick: no row of column 2 shows 20");
    EXPECT_EQ(run("pick 08 00 00").error, "pick: the picker has 2 columns");

    // "+N" and "-N" count rows from where a column stands, whatever they show.
    ok("pick -3 -2");
    // Steps count from the current row whatever it shows: the quarters at row 3 go back 2 to row
    // 1.
    EXPECT_EQ(picker->selectedRowInComponent(0), 20);
    EXPECT_EQ(picker->selectedRowInComponent(1), 1);
    // From hour row 20, +20 would be row 40, past the 24 rows.
    EXPECT_EQ(run("pick +20").error, "pick: column 1 has no row +20 from its own");
    EXPECT_EQ(run("pick \"+1\"").error, "pick: no row of column 1 shows +1");  // quoted: the text itself
    EXPECT_EQ(run("pick").error, "usage: pick TEXT [TEXT ...]");
}

TEST_F(InterpreterTest, WaitAndExpectLetTheClientRun) {
    auto late = add(std::make_shared<ui::Label>(ui::Rect{20, 100, 200, 30}));
    late->setHidden(true);
    late->setText("订单已提交，请等待车主确认");
    // The label shows after 2 seconds of virtual time, and expect waits until then.
    auto timer = platform::RunLoop::main().after(2, [&] { late->setHidden(false); });
    const double start = harness.now();

    ok("expect 请等待车主");
    EXPECT_NEAR(harness.now() - start, 2, 0.1);
    // expect-not waits its full 5 seconds for the text to go before failing; expect fails the same
    // way for a text that never comes.
    EXPECT_EQ(run("expect-not 订单已提交").error, "expect-not: \"订单已提交\" still shows within 5 seconds");
    EXPECT_EQ(run("expect 支付成功").error, "expect: \"支付成功\" did not show within 5 seconds");
    // Removing the label after a second lets expect-not pass within its wait.
    timer = platform::RunLoop::main().after(1, [&] { late->removeFromSuperview(); });
    ok("expect-not 订单已提交");

    // A text scrolled out of its clipping scroll view is not on screen.
    auto pages = add(std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 375, 300}));
    // At x 400 the label lies past the scroll view's 375-point width and is clipped away, so it is
    // not on screen.
    auto next = std::make_shared<ui::Label>(ui::Rect{400, 10, 100, 30});
    next->setText("第二页");
    pages->addSubview(next);
    ok("expect-not 第二页");

    const double before = harness.now();
    // wait moves the virtual clock by exactly the seconds given.
    ok("wait 1.5");
    EXPECT_DOUBLE_EQ(harness.now() - before, 1.5);
    // A missing value, a negative, a word, one too large, NaN and an extra argument all give the
    // usage error.
    for (const char* bad : {"wait", "wait -1", "wait soon", "wait 1e9", "wait nan", "wait 1 2"}) {
        EXPECT_EQ(run(bad).error, "usage: wait SECONDS (0 to 3600)") << bad;
    }
    EXPECT_EQ(run("expect").error, "usage: expect TEXT");
}

TEST_F(InterpreterTest, PushOpenAndLocationGoThroughThePhonesServices) {
    // Before any receiver is set the client counts as not registered, and push fails.
    EXPECT_EQ(run("push {\"aps\":{\"alert\":\"您有新的订单\"}}").error,
              "push: the client has not registered for push messages yet");
    auto receiver = std::make_shared<test::RecordingPushReceiver>();
    platform::SimulatedPushService::installed().setReceiver(receiver);
    // The JSON is taken from the raw rest of the line, so the "#12" inside a quoted string
    // survives and reaches the receiver.
    ok("push {\"aps\": {\"alert\": \"您有新的订单 #12\"}, \"actionType\": \"100\"}");
    ASSERT_EQ(receiver->payloads.size(), 1u);
    EXPECT_EQ(receiver->payloads[0]["aps"]["alert"], "您有新的订单 #12");
    EXPECT_EQ(receiver->payloads[0]["actionType"], "100");
    // An array, broken JSON and a bare word are refused: push needs an object.
    for (const char* bad : {"push", "push [1, 2]", "push {\"aps\":", "push hello"}) {
        EXPECT_EQ(run(bad).error, "usage: push JSON (an object, as the push service sends it)") << bad;
    }

    auto& share = platform::SimulatedShareService::installed();
    // The microblog key set here is the one in the scheme of the URL opened next, so that URL is
    // handled and open prints nothing.
    share.setPlatformKeys(platform::SocialPlatform::Microblog, {"60817325", "", ""});
    EXPECT_EQ(ok("open wb60817325://response?id=1"), "");
    // Only the configured platforms' schemes come back to the client.
    EXPECT_EQ(run("open weibo://unknown").error, "open: no part of the client handles weibo://unknown");
    // Once the share service stops handling URLs, even the configured scheme fails; openedUrls
    // still records every URL offered, handled or not.
    share.handlesUrls = false;
    EXPECT_EQ(run("open wb60817325://response").error,
              "open: no part of the client handles wb60817325://response");
    EXPECT_EQ(share.openedUrls, (std::vector<std::string>{"wb60817325://response?id=1", "weibo://unknown",
                                                          "wb60817325://response"}));
    EXPECT_EQ(run("open").error, "usage: open URL");

    struct Listener : platform::LocationManagerDelegate {
        void didUpdateToLocation(platform::LocationManager&, const platform::Location& fix,
                                 const std::optional<platform::Location>&) override {
            fixes.push_back(fix.coordinate);
        }
        std::vector<platform::Coordinate> fixes;
    };
    auto& location = platform::SimulatedLocationService::installed();
    location.setAuthorizationStatus(platform::AuthorizationStatus::AuthorizedWhenInUse);
    auto listener = std::make_shared<Listener>();
    auto manager = std::make_shared<platform::LocationManager>();
    manager->setDelegate(listener);
    manager->startUpdatingLocation();
    // The location command moves the simulated phone; a tenth of a second lets the manager deliver
    // the fix to its delegate.
    ok("location 30.2741 120.1551");
    harness.advance(0.1);
    ASSERT_FALSE(listener->fixes.empty());
    EXPECT_DOUBLE_EQ(listener->fixes.back().latitude, 30.2741);
    EXPECT_DOUBLE_EQ(listener->fixes.back().longitude, 120.1551);
    ASSERT_TRUE(location.position);
    EXPECT_DOUBLE_EQ(location.position->longitude, 120.1551);
    // The phone's reverse geocoding names the nearest big city within 60 km, else fails.
    auto& maps = platform::SimulatedMapServices::installed();
    // Moving the phone also sets the reverse geocoding result in the simulated map services.
    ASSERT_TRUE(maps.address);
    EXPECT_EQ(maps.address->addressComponent.city, "杭州市");
    struct Place {
        const char* command;
        const char* province;
        const char* city;
    };
    // Some results carry a province with an empty city, so province and city are checked apart.
    for (const Place& p : {Place{"location 31.4 121.6", "上海市", ""}, Place{"location 32.06 118.8", "江苏省", "南京市"},
                           Place{"location 39.99 116.48", "北京市", "北京市"}}) {
        ok(p.command);
        ASSERT_TRUE(maps.address) << p.command;
        EXPECT_EQ(maps.address->addressComponent.province, p.province);
        EXPECT_EQ(maps.address->addressComponent.city, p.city);
    }
    ok("location 36.07 120.38");  // Qingdao: no city of the table within reach
    EXPECT_FALSE(maps.address);
    // A missing or single coordinate, a latitude past 90, a longitude past 180 and words all give
    // the usage error.
    for (const char* bad : {"location", "location 30", "location 91 0", "location 0 181", "location north east"}) {
        EXPECT_EQ(run(bad).error, "usage: location LATITUDE LONGITUDE (degrees, as in location 30.27 120.15)") << bad;
    }
}

TEST_F(InterpreterTest, CameraTakesThePhonesCamerasAwayAndGivesThemBack) {
    // camera off takes away only the camera, not the photo library; camera on gives both the rear
    // and the front camera back.
    ok("camera off");
    EXPECT_FALSE(JImagePickerController::isCameraAvailable());
    EXPECT_TRUE(JImagePickerController::isPhotoLibraryAvailable());
    ok("camera on");
    EXPECT_TRUE(JImagePickerController::isRearCameraAvailable());
    EXPECT_TRUE(JImagePickerController::isFrontCameraAvailable());
    for (const char* bad : {"camera", "camera maybe", "camera on off"}) EXPECT_EQ(run(bad).error, "usage: camera on|off");
}

TEST_F(InterpreterTest, ShotWritesAPictureOfTheScreen) {
    button({20, 300, 100, 44}, "登录");
    const auto file = harness.home() / "login.svg";
    // shot writes an SVG of the screen, with the button title as text, and prints the path it
    // wrote.
    EXPECT_EQ(ok("shot " + file.string()), "wrote " + file.string());
    auto svg = platform::files::read(file);
    ASSERT_TRUE(svg);
    EXPECT_TRUE(svg->starts_with("<svg "));
    EXPECT_TRUE(has(*svg, ">登录</tspan>"));
    // A name without .svg is refused as usage; a path below the file just written cannot be
    // created, so writing there fails.
    EXPECT_EQ(run("shot login.png").error, "usage: shot FILE.svg");
    // A folder that cannot be: below a file.
    EXPECT_EQ(run("shot " + (file / "x.svg").string()).error, "shot: could not write " + (file / "x.svg").string());
}

TEST_F(InterpreterTest, DayNamesAreTheDayOfTheMonthInBeijingTimeFromNow) {
    // The virtual clock starts at 2023-11-14 22:13:20 UTC, already the 15th in Beijing.
    ASSERT_DOUBLE_EQ(harness.now(), 1'700'000'000.0);
    // $DAY+N is the day of the month N days on, wrapping to 1 at the month's end as +16 shows;
    // $DAY+Nh counts hours, and from this start 17 hours stay on the same day while 18 reach the
    // next. A #N after it is kept, a blank after +, a minus or letters leave the text as written,
    // and every $DAY in a line is expanded.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tap $DAY+0", "tap 15"},          {"tap $DAY+1", "tap 16"},          {"tap $DAY+16", "tap 1"},
        {"tap $DAY+17h", "tap 15"},        {"tap $DAY+18h", "tap 16"},        {"tap $DAY+1#2", "tap 16#2"},
        {"tap $DAY+ 1", "tap $DAY+ 1"},    {"tap $DAY-1", "tap $DAY-1"},      {"tap $DAYS", "tap $DAYS"},
        {"tap $DAY+1 $DAY+2", "tap 16 17"},
    };
    for (const auto& [line, expanded] : cases) EXPECT_EQ(Interpreter::expandAddresses(line), expanded) << line;

    // Hours count from the sandbox's demo "now", its start rounded up to the quarter hour: started at 20:50 on the
    // 15th, its 21:00 and 27 hours are the 17th at 00:00, where 27 hours from 20:50 would still be the 16th. Days
    // count from now, as the calendar does.
    const double sandboxStart = 1'700'000'000.0 + (14 * 60 + 36) * 60 + 40;
    // The second argument is the sandbox's start, 14 × 3600 + 36 × 60 + 40 = 52,600 seconds after
    // the virtual clock's start; hours count from it rounded up to the quarter hour, while days
    // count from the clock, so $DAY+1 still gives 16.
    EXPECT_EQ(Interpreter::expandAddresses("tap $DAY+27h", sandboxStart), "tap 17");
    EXPECT_EQ(Interpreter::expandAddresses("tap $DAY+26h", sandboxStart), "tap 16");
    EXPECT_EQ(Interpreter::expandAddresses("tap $DAY+1", sandboxStart), "tap 16");
}

TEST_F(InterpreterTest, TmpIsTheFolderForTemporaryFiles) {
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    ::setenv("TMPDIR", "/run/e2e.1/tmp/", 1);
    // The trailing slash of TMPDIR is dropped when joined, so no double slash appears; without
    // TMPDIR, /tmp is used.
    EXPECT_EQ(Interpreter::expandAddresses("shot $TMP/home.svg"), "shot /run/e2e.1/tmp/home.svg");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(Interpreter::expandAddresses("shot $TMP/home.svg"), "shot /tmp/home.svg");
    // Only a TMPDIR that was set before is put back.
    if (before) ::setenv("TMPDIR", kept.c_str(), 1);
}

TEST_F(InterpreterTest, BadLinesGetAOneLineErrorAndNothingElseHappens) {
    button({20, 300, 100, 44}, "登录");
    const std::string before = test::screenOutline();
    // Each case fails before anything on screen changes: unknown commands (case counts), an open
    // quote, missing arguments, malformed points, and restart with no callback.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"bogus", "unknown command \"bogus\" (help lists the commands)"},
        {"TAP 登录", "unknown command \"TAP\" (help lists the commands)"},
        {"tap \"登录", "a quote is not closed"},
        {"tap", "usage: tap TEXT | tap @X,Y"},
        {"type 手机号", "usage: type FIELD TEXT"},
        {"tap @12", "tap: a point is written @X,Y, as in @187,300"},
        {"tap @x,y", "tap: a point is written @X,Y, as in @187,300"},
        {"alert", "usage: alert BUTTON"},
        {"restart", "restart: not available here"},
        {"restart now", "usage: restart"},
        {"sign-in 13800000001", "usage: sign-in PHONE PASSWORD"},
    };
    for (const auto& [line, error] : cases) {
        Reply reply = run(line);
        EXPECT_EQ(reply.error, error) << line;
        // Every error is one line, and none asks to quit.
        EXPECT_EQ(reply.error.find('\n'), std::string::npos);
        EXPECT_FALSE(reply.quit);
    }
    EXPECT_TRUE(pressed.empty());
    // The outline is unchanged, so no bad line moved or changed a view.
    EXPECT_EQ(test::screenOutline(), before);

    // Empty and comment lines succeed and do nothing; only quit sets quit.
    EXPECT_EQ(run("").error, "");
    EXPECT_EQ(run("# nothing to do").error, "");
    EXPECT_TRUE(run("quit").quit);
    const std::string help = ok("help");
    for (const char* command : {"screen", "tap", "where", "type", "clear", "alert", "back", "swipe", "pick", "wait", "expect", "expect-not",
                                "push", "open", "location", "shot", "script", "sign-in", "restart", "quit"}) {
        // help lists each command at the start of a line, followed by a blank.
        EXPECT_TRUE(has(help, std::string("\n") + command + " ") || help.starts_with(std::string(command) + " "))
            << command;
    }
}

}  // namespace
}  // namespace mulan::shell

namespace mulan::shell {
namespace {

using test::has;

TEST_F(InterpreterTest, NamesIgnoreBlanksAtEitherEndAndMayNameTheStartTheEndOrAPart) {
    // Titles with blanks at the start, inside and at the end.
    button({20, 100, 150, 44}, " 联系车主");
    button({20, 200, 200, 44}, "27:06  立即响应");
    button({20, 300, 200, 44}, "取车地点：朝阳门 ");
    // Blanks at either end of a title are ignored, also when the name is quoted; *X matches a text
    // ending in X, X* one beginning with X, and *X* one holding X.
    const std::vector<std::pair<std::string, std::string>> taps = {
        {"tap 联系车主", " 联系车主"},
        {"tap \" 联系车主\"", " 联系车主"},
        {"tap *立即响应", "27:06  立即响应"},
        {"tap *朝阳*", "取车地点：朝阳门 "},
        {"tap 取车地点*", "取车地点：朝阳门 "},
        {"tap 取车地点：朝阳门", "取车地点：朝阳门 "},
    };
    for (const auto& [line, title] : taps) {
        pressed.clear();
        ok(line);
        EXPECT_EQ(pressed, std::vector<std::string>{title}) << line;
    }
    // 立即 lies inside the title, not at its end, and a quoted star is a plain character.
    EXPECT_EQ(run("tap *立即").error, "tap: no view shows a text ending with \"立即\"");
    EXPECT_EQ(run("tap *响应中*").error, "tap: no view shows a text holding \"响应中\"");
    EXPECT_EQ(run("tap \"*立即响应\"").error, "tap: no view shows \"*立即响应\"");
    EXPECT_TRUE(ok("where *车*").starts_with("#1 Button (20, 100, 150, 44)"));
    ok("expect *立即响应");
    ok("expect 取车*");
    // No text ends with 朝阳, so expect-not passes.
    ok("expect-not *朝阳");
}

// A form as the personal centre and the price screens draw one: fields without placeholders, named by their rows.
// With the keyboard up: `where` gives a point of a button in the strip of it that shows above the keyboard, which
// `tap @X,Y` reaches; a field under the keyboard is named with what hides it; what a number pad has no key for is
// counted apart from what the field's own rules drop.
TEST_F(InterpreterTest, WhereAndTypeSayWhatAFingerMeetsWhileTheKeyboardIsUp) {
    auto phone = add(std::make_shared<ui::TextField>(ui::Rect{20, 100, 335, 44}));
    phone->setPlaceholder("手机号");
    // The number pad limits what can be typed to the keys it has.
    phone->setKeyboardType(ui::KeyboardType::NumberPad);
    auto code = add(std::make_shared<ui::TextField>(ui::Rect{20, 520, 335, 44}));
    code->setPlaceholder("验证码");
    button({20, 437, 335, 44}, "登录");  // 14 points of it above the keyboard, which starts at 451
    // Tapping the field brings up the keyboard, 216 points high, from 667 - 216 = 451 down.
    ok("tap 手机号");

    const std::string where = ok("where 登录");
    EXPECT_TRUE(where.starts_with("#1 Button (20, 437, 335, 44)")) << where;
    const auto at = where.find("tap @");
    ASSERT_NE(at, std::string::npos) << where;
    double x = 0, y = 0;
    // The point where gives is read back, and it must lie in the 14-point strip of the button
    // above the keyboard.
    ASSERT_EQ(std::sscanf(where.c_str() + at, "tap @%lf,%lf", &x, &y), 2) << where;
    EXPECT_GE(y, 437);
    EXPECT_LT(y, 451);
    // Tapping that point presses the button, so the strip is reachable.
    ok("tap @" + ui::formatNumber(x) + "," + ui::formatNumber(y));
    EXPECT_EQ(pressed, std::vector<std::string>{"登录"});

    // The field at y 520 lies under the keyboard: type fails naming the keyboard and types
    // nothing.
    EXPECT_EQ(run("type 验证码 135790").error,
              "type: TextField (20, 520, 335, 44) placeholder=\"验证码\" is covered by Keyboard (0, 451, 375, 216)");
    EXPECT_EQ(code->text(), "");
    // Past the screen's edge.
    code->setFrame({20, 700, 335, 44});
    // Moved past the screen's bottom at 667, the field is reported as off the screen.
    EXPECT_EQ(run("type 验证码 135790").error,
              "type: off the screen, below its bottom edge: TextField (20, 700, 335, 44) placeholder=\"验证码\"");
    EXPECT_EQ(run("type 密码 1").error,
              "type: no field has the placeholder, row label or text \"密码\" (where lists the fields)");

    // Of the 9 characters only the 3 digits are on a number pad; the other 6 are counted as not on
    // the pad, apart from drops by the field's own rules.
    EXPECT_EQ(ok("type 手机号 王晓明abc138"), "the field took 3 of 9 characters (6 not on its number pad)");
    EXPECT_EQ(phone->text(), "138");
}

TEST_F(InterpreterTest, FieldsAreReachedByTheirRowsLabelTheirTextOrTheirNumber) {
    // A label beside a field, over its left part or above a text view names that field as its row.
    auto label = [&](const ui::Rect& frame, const std::string& text) {
        auto l = add(std::make_shared<ui::Label>(frame));
        l->setText(text);
    };
    label({10, 80, 300, 20}, "请填写你的备用号码或者紧急联系人号码");
    label({10, 100, 75, 44}, "手机号");
    auto phone = add(std::make_shared<ui::TextField>(ui::Rect{85, 100, 270, 44}));
    phone->setText("13900000000");
    // A price: the field is as wide as the row and its label lies over its left part, the unit over its right.
    auto price = add(std::make_shared<ui::TextField>(ui::Rect{10, 200, 355, 30}));
    price->setText("300");
    label({10, 200, 147, 30}, "平日价");
    label({217, 200, 60, 30}, "元/天");
    // A signature: the text view under the line that explains it.
    label({10, 300, 355, 45}, "好的签名让更多人了解你");
    auto signature = add(std::make_shared<PlaceholderTextView>(ui::Rect{20, 355, 335, 80}));
    signature->setText("周末自驾，说走就走");

    // The phone field is reached through the label left of it.
    ok("clear 手机号");
    ok("type 手机号 13700000000");
    EXPECT_EQ(phone->text(), "13700000000");
    // A field can also be named by the text it holds.
    ok("clear 300");
    // The label over the price field's left part names it; the unit over its right part names
    // nothing, as the last check shows.
    ok("type 平日价 350");
    EXPECT_EQ(price->text(), "350");
    ok("clear 好的签名*");
    // #3 is the third field in reading order, the signature view; *之人 then matches the text it now
    // ends with.
    ok("type #3 爱车之人");
    EXPECT_EQ(signature->text(), "爱车之人");
    ok("type *之人 ，常出游");
    EXPECT_EQ(signature->text(), "爱车之人，常出游");

    // where with no name lists the fields in order, with their rows and texts, and marks the one
    // being edited.
    EXPECT_EQ(ok("where"),
              "#1 TextField (85, 100, 270, 44) \"13700000000\": row \"手机号\", text \"13700000000\"\n"
              "#2 TextField (10, 200, 355, 30) \"350\": row \"平日价\", text \"350\"\n"
              "#3 PlaceholderTextView (20, 355, 335, 80) \"爱车之人，常出游\" editing: row \"好的签名让更多人了解你\", text "
              "\"爱车之人，常出游\"\n");
    EXPECT_EQ(run("type #4 1").error, "type: the screen shows 3 fields, not #4 (where lists them)");
    EXPECT_EQ(run("clear 元/天").error,
              "clear: no field has the placeholder, row label or text \"元/天\" (where lists the fields)");
}

TEST_F(InterpreterTest, ATapNeverMovesSilentlyFromTheFirstViewShowingTheText) {
    // A calendar: this month's 14 lies in a week that takes no touches, next month's 14 below takes them.
    auto pastWeek = add(std::make_shared<ui::View>(ui::Rect{0, 100, 375, 44}));
    // The past week takes no touches, so its 14, the first in reading order, cannot be tapped.
    pastWeek->setUserInteractionEnabled(false);
    auto past = std::make_shared<ui::Button>(ui::Rect{100, 0, 40, 40});
    past->setTitle("14");
    pastWeek->addSubview(past);
    button({100, 400, 40, 40}, "14");

    // The tap does not move on to another 14 by itself; the message names the reachable one as
    // 14#1, since only tappable views are numbered.
    const std::string refused = run("tap 14").error;
    EXPECT_TRUE(refused.starts_with("tap: the first view showing \"14\" takes no touch (inside a view that takes no "
                                    "touches: Button (100, 0, 40, 40) [14]); 14#1 taps Button (100, 400, 40, 40)"))
        << refused;
    EXPECT_TRUE(pressed.empty());
    ok("tap 14#1");
    EXPECT_EQ(pressed, std::vector<std::string>{"14"});
    // A 15 scrolled out of sight above is not the first a user reads: the one in sight is tapped.
    auto days = add(std::make_shared<ui::ScrollView>(ui::Rect{0, 150, 375, 200}));
    // The scroll view starts at y 150 with offset 300, so its button at content y 100 sits at 150
    // + 100 - 300 = -50, out of sight above, and the visible 15 counts as the first.
    days->setContentSize({375, 600});
    days->setContentOffset({0, 300});
    auto scrolledAway = std::make_shared<ui::Button>(ui::Rect{100, 100, 40, 40});
    scrolledAway->setTitle("15");
    days->addSubview(scrolledAway);
    button({200, 400, 40, 40}, "15");
    ok("tap 15");
    EXPECT_EQ(pressed, (std::vector<std::string>{"14", "15"}));
    pressed.clear();

    // A button drawn as the face of a row that takes its touches passes the tap to the row, and the shell says so.
    auto row = button({0, 500, 375, 44}, "");
    // The face inside the empty-titled row button takes no touch, so the hit goes to the row,
    // which records an empty title.
    auto face = std::make_shared<ui::Button>(ui::Rect{20, 5, 100, 34});
    face->setTitle("干净整洁");
    face->setUserInteractionEnabled(false);
    row->addSubview(face);
    // Frames in the message are on screen: the face at (20, 5) in a row at (0, 500) shows as (20,
    // 505).
    EXPECT_EQ(ok("tap 干净整洁"), "Button (20, 505, 100, 34) [干净整洁] takes no touch: the tap went to Button (0, 500, "
                                "375, 44)");
    EXPECT_EQ(pressed, std::vector<std::string>{""});
}

TEST_F(InterpreterTest, ACommentTagIsTappedByItsText) {
    auto tag = [](const std::string& id, const std::string& content) {
        OrderCommentTagModel model;
        model.id = id;
        model.content = content;
        return model;
    };
    // The tag button takes no touch; the tap reaches the view under it, which selects the tag with
    // id 9, and a second tap deselects it.
    auto tags = add(JXCommentTagView::create(ui::Rect{0, 300, 375, 120}, {tag("7", "车况很好"), tag("9", "干净整洁")}));
    tags->reloadData();
    const std::string said = ok("tap 干净整洁");
    EXPECT_TRUE(said.starts_with("Button (76, 300, 66, 26.8) [干净整洁] background=comment_tag_normal takes no touch: "
                                 "the tap went to View (76, 300, 66, 26.8)"))
        << said;
    EXPECT_EQ(tags->seletedTags(), std::vector<std::string>{"9"});
    ok("tap 干净整洁");
    EXPECT_TRUE(tags->seletedTags().empty());
}

// A ruler as the price screens have: marks drawn by views that take no touches, on a scroll view.
class RulerSegment : public ui::DrawingView {
public:
    using ui::DrawingView::DrawingView;
    // className gives the name that the outline and where print for this view.
    std::string className() const override { return "RulerSegment"; }
    std::string mark;

protected:
    // The mark is drawn in a 30 by 14 box at the view's top left, which is the box where reports.
    void drawRect(ui::GraphicsContext& context, const ui::Rect&) override {
        context.drawText(mark, {0, 0, 30, 14}, ui::Font::system(9));
    }
};

TEST_F(InterpreterTest, SwipeDragsFromADrawnMarkByAGivenDistance) {
    // Five segments 60 points apart from x 177.5 in a ruler at x 10, so the second, 3100, starts
    // at 10 + 177.5 + 60 = 247.5 on screen.
    auto ruler = add(std::make_shared<ui::ScrollView>(ui::Rect{10, 218, 355, 50}));
    ruler->setContentSize({3000, 50});
    for (int i = 0; i < 5; ++i) {
        auto segment = std::make_shared<RulerSegment>(ui::Rect{177.5 + 60.0 * i, 0, 60, 50});
        segment->mark = std::to_string(3000 + 100 * i);
        segment->setUserInteractionEnabled(false);
        ruler->addSubview(segment);
    }
    // A strip under it that does not scroll by hand.
    auto marks = add(std::make_shared<ui::ScrollView>(ui::Rect{10, 268, 355, 20}));
    // This strip does not scroll by hand, so a swipe from its label finds no scroll view.
    marks->setScrollEnabled(false);
    auto lowest = std::make_shared<ui::Label>(ui::Rect{160, 5, 40, 10});
    lowest->setText("最低2995");
    marks->addSubview(lowest);

    // A drawn mark is named with the box it is drawn in, and where says to swipe from it since it
    // takes no touch.
    EXPECT_EQ(ok("where 3100"), "   RulerSegment (247.5, 218, 60, 50) draws \"3100\" at (247.5, 218, 30, 14): swipe from it\n");
    // Distances are in points: left by 120 gives offset 120, and right by 60 brings it back to 60;
    // quoting the mark keeps it a text.
    ok("swipe left 3100 120");
    EXPECT_EQ(ruler->contentOffset(), (ui::Point{120, 0}));
    ok("swipe right \"3200\" 60");
    EXPECT_EQ(ruler->contentOffset(), (ui::Point{60, 0}));
    // Drawn text counts for expect.
    ok("expect 3300");
    EXPECT_EQ(run("swipe left 最低2995 120").error, "swipe: no scroll view under 最低2995 120");
    EXPECT_EQ(run("swipe left 9999 120").error, "swipe: no view shows \"9999\"");
    // A distance of 0 is refused as usage.
    EXPECT_EQ(run("swipe left 3100 0").error, "usage: swipe left|right|up|down [TEXT [POINTS]]");
}

TEST_F(InterpreterTest, SwipeByPointsAloneDragsFromTheCentre) {
    auto list = add(std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 375, 667}));
    list->setContentSize({375, 2000});
    // A number alone is a distance, dragged from the centre: up 300 gives offset 300, and down
    // 120.5 leaves 179.5.
    ok("swipe up 300");
    EXPECT_EQ(list->contentOffset(), (ui::Point{0, 300}));
    ok("swipe down 120.5");
    EXPECT_EQ(list->contentOffset(), (ui::Point{0, 179.5}));
    // A text that is a number is quoted: it names a view again.
    EXPECT_EQ(run("swipe up \"300\"").error, "swipe: no view shows \"300\"");
    // Quoted, a number names a view again, and none shows it; a distance of 0 is refused as usage.
    EXPECT_EQ(run("swipe up 0").error, "usage: swipe left|right|up|down [TEXT [POINTS]]");
}

// A slower build stretches every wait by MULAN_WAIT_SCALE; what is no number from 1 to 20 leaves them as they are.
TEST_F(InterpreterTest, TheWaitsStretchByTheGivenScale) {
    // The default expect wait is 5 seconds; a scale from 1 to 20 multiplies it, so 3 gives 15 and
    // 1.5 gives 7.5, while 0.5, a word, 100 or no variable keep 5.
    struct Case {
        const char* scale;
        double seconds;
    } cases[] = {{"3", 15}, {"1.5", 7.5}, {"0.5", 5}, {"fast", 5}, {"100", 5}, {nullptr, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale ? c.scale : "unset");
        if (c.scale) ::setenv("MULAN_WAIT_SCALE", c.scale, 1);
        else ::unsetenv("MULAN_WAIT_SCALE");
        EXPECT_EQ(Interpreter::expectSeconds(), c.seconds);
        const double start = harness.now();
        char said[80];
        std::snprintf(said, sizeof said, "expect: \"支付成功\" did not show within %g seconds", c.seconds);
        // %g prints the seconds as the error does, as 15, 7.5 or 5.
        EXPECT_EQ(run("expect 支付成功").error, said);
        EXPECT_NEAR(harness.now() - start, c.seconds, 0.2);
    }
    ::unsetenv("MULAN_WAIT_SCALE");
    auto late = add(std::make_shared<ui::Label>(ui::Rect{20, 100, 200, 30}));
    late->setHidden(true);
    late->setText("车主订单");
    ::setenv("MULAN_WAIT_SCALE", "4", 1);
    // With scale 4 the wait is 20 seconds, so the label showing after 12 is found, which the
    // default 5 would miss.
    auto timer = platform::RunLoop::main().after(12, [&] { late->setHidden(false); });
    ok("expect 车主订单");
    ::unsetenv("MULAN_WAIT_SCALE");
}

TEST_F(InterpreterTest, AlertReachesAPopupTheClientLaysOnTheWindow) {
    // root is removed so that the only screen is the view controller's.
    root->removeFromSuperview();
    auto screen = std::make_shared<ui::ViewController>();
    window->setRootViewController(screen);
    auto later = std::make_shared<ui::Button>(ui::Rect{60, 300, 120, 44});
    later->setTitle("以后再说");
    screen->view()->addSubview(later);
    auto overlay = std::make_shared<ui::View>(ui::Rect{0, 64, 375, 603});
    overlay->setTag(JXSingleton::kOverlayTag);
    window->addSubview(overlay);
    // Neither a button of the screen nor the loading overlay counts as an alert.
    EXPECT_EQ(run("alert 以后再说").error, "alert: none is up") << "neither the screen's button nor the loading overlay";
    overlay->removeFromSuperview();

    // The version popup: a card laid straight on the window, over the screen.
    auto card = std::make_shared<ui::View>(ui::Rect{37, 200, 300, 260});
    // A view added straight to the window over the screen is taken as a popup, and the tip shown
    // after it does not hide it from alert.
    window->addSubview(card);
    auto update = std::make_shared<ui::Button>(ui::Rect{160, 200, 120, 44});
    update->setTitle("立即更新");
    int updates = 0;
    update->addAction(ui::ControlEvent::TouchUpInside, [&](ui::Control&) { ++updates; });
    card->addSubview(update);
    JXProgressHUD::getProgressHUDInstance()->showMessageTip("正在检查", window);
    ok("alert 立即更新");
    EXPECT_EQ(updates, 1);
    // Once a popup is on top, alert looks only at it, not at the screen's button below.
    EXPECT_EQ(run("alert 以后再说").error, "alert: the popup on top has no button \"以后再说\"");
}

TEST_F(InterpreterTest, ExpectCountsATitleOnlyWhereItIsDrawnOnScreen) {
    // The owner's quick-receive control slid out to the right but for its icon.
    auto quick = button({345, 500, 160, 44}, "一键接单");
    // From x 345 the 160-point button runs past the 375-point screen; only its start with the icon
    // is in sight, so its title is not counted.
    quick->setImage(ui::imageNamed("home_quick_receive"));
    ok("expect-not 一键接单");
    EXPECT_EQ(run("expect 一键接单").error, "expect: \"一键接单\" did not show within 5 seconds");
    // Moved to x 215 it ends at 375, and its title is drawn on screen.
    quick->setFrame({215, 500, 160, 44});
    ok("expect 一键接单");
}

TEST_F(InterpreterTest, AFailureShowsTheNearestTextsOnScreen) {
    button({20, 100, 100, 44}, "登录");
    button({20, 200, 100, 44}, "注册");
    button({20, 300, 100, 44}, "无密码登录");
    // The hint is separate from the error and names only the likest texts; a failing command with
    // no text to match lists all texts, and a line that never ran has no hint.
    Reply reply = run("tap 登陆");
    EXPECT_EQ(reply.error, "tap: no view shows \"登陆\"");
    EXPECT_EQ(reply.hint, "texts on screen nearest to it: \"登录\" \"无密码登录\" (screen prints them all)");
    EXPECT_EQ(run("push {}").hint, "texts on screen: \"登录\" \"注册\" \"无密码登录\" (screen prints them all)");
    EXPECT_EQ(run("bogus").hint, "") << "a line that does not run has nothing to look at";
}

TEST_F(InterpreterTest, CheckTellsALineThatWouldNotRunWithoutRunningIt) {
    button({20, 100, 100, 44}, "登录");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tap 登录", ""},
        {"# a comment", ""},
        {"where", ""},
        {"swipe left 3100 120", ""},
        {"tapp 登录", "unknown command \"tapp\" (help lists the commands)"},
        {"wait", "usage: wait SECONDS (0 to 3600)"},
        {"location 91 0", "usage: location LATITUDE LONGITUDE (degrees, as in location 30.27 120.15)"},
        {"map 0", "usage: map LATITUDE LONGITUDE (degrees, as in map 39.99 116.48)"},
        {"push [1]", "usage: push JSON (an object, as the push service sends it)"},
        {"camera maybe", "usage: camera on|off"},
        {"enter now", "usage: enter"},
        {"back now", "usage: back"},
        {"shot a.png", "usage: shot FILE.svg"},
        {"expect \"登录", "a quote is not closed"},
    };
    // check parses and validates only, so the tap it accepts presses nothing; map is checked too,
    // with its own usage text.
    for (const auto& [line, error] : cases) EXPECT_EQ(Interpreter::check(line), error) << line;
    EXPECT_TRUE(pressed.empty());
}

}  // namespace
}  // namespace mulan::shell
