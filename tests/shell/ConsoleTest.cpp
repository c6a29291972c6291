/*
 * Tests what the console adds around the Interpreter: Feedback, which decides what to print after
 * each command or when the screen changes between prompts, and runScript, which runs a file of
 * shell lines. Each test has an AppHarness with its virtual clock, a key window of 375 by 667
 * points and a shell. Feedback compares texts from Interpreter::display() with a string holding
 * the screen as last printed, which the calls take by reference. runScript writes results to one
 * stream and failures to the other, and returns an exit code.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "controls/JXProgressHUD.h"
#include "mulan/Console.h"
#include "mulan/Feedback.h"
#include "mulan/Interpreter.h"
#include "platform/base/Files.h"
#include "platform/outside/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"

namespace mulan::shell {
namespace {

class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() { window->makeKeyAndVisible(); }

    test::AppHarness harness;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 375, 667});
    Interpreter shell;
};

TEST_F(ConsoleTest, EveryCommandAtThePromptSaysWhatHappened) {
    auto call = std::make_shared<ui::Button>(ui::Rect{20, 300, 200, 44});
    call->setTitle("联系客服");
    call->addAction(ui::ControlEvent::TouchUpInside,
                    [](ui::Control&) { platform::UrlOpener::shared().openURL("tel://4008001234"); });
    window->addSubview(call);
    // The tip comes from the client's HUD singleton and is shown on this window; it goes away on
    // its own within the 3 seconds the harness advances later.
    auto tip = [this] { JXProgressHUD::getProgressHUDInstance()->showMessageTip("网络不给力", window); };

    Feedback feedback;
    std::string shown = Interpreter::display();
    // shown is captured by reference, so every call compares with the screen as Feedback last
    // printed it.
    auto after = [&](const std::string& line) {
        Reply reply = shell.execute(line);
        return feedback.afterCommand(reply, Interpreter::display(), shown);
    };

    // A wait with nothing going on prints "(no change)"; the tap that follows opens a URL, a
    // phone-side effect that Feedback names although the display stays the same.
    EXPECT_EQ(after("wait 0.1"), "(no change)\n");
    // What the phone was asked comes first; the screen itself did not change.
    EXPECT_EQ(after("tap 联系客服"), "phone: opened tel://4008001234 (a phone call)\n");
    EXPECT_EQ(after(""), "(no change)\n");

    // A tip changes the screen, which is printed with it; when it comes again after it went, with the screen as it
    // was printed last, the tip is told again.
    tip();
    // The first tip makes the display differ from shown, so the whole screen is printed, ending
    // with the tip line.
    const std::string withTip = after("wait 0.5");
    EXPECT_TRUE(withTip.starts_with("Window (0, 0, 375, 667)")) << withTip;
    EXPECT_TRUE(withTip.ends_with("tip: 网络不给力\n")) << withTip;
    harness.advance(3);
    // Makes sure the tip is gone before it is shown again.
    ASSERT_EQ(Interpreter::display().find("tip:"), std::string::npos);
    tip();
    // Without the tip the screen equals the one printed last, so only the returning tip is told.
    EXPECT_EQ(after("wait 0.5"), "tip: 网络不给力\n");

    // A command that printed something or failed has said enough.
    EXPECT_EQ(after("help"), "");
    EXPECT_EQ(after("tap 登录"), "");
}

TEST_F(ConsoleTest, AScriptEndsWithASummaryOrTheLineThatFailed) {
    const auto script = harness.home() / "steps.txt";
    ASSERT_TRUE(platform::files::writeAtomically(script, "# nothing yet\nwait 0.1\n\nexpect-not 登录\nhelp\n"));
    std::ostringstream out;
    std::ostringstream err;
    // runScript returns 0 on success, 1 when a line fails or is refused, and 2 when the file
    // cannot be read; comment and blank lines are not counted, so the five lines make 3 commands.
    EXPECT_EQ(runScript(shell, script, out, err), 0);
    // The summary is the last line of out, after the help text, with the elapsed time in seconds
    // to one decimal.
    EXPECT_TRUE(std::regex_search(out.str(), std::regex("\nsteps\\.txt: 3 commands in [0-9]+\\.[0-9] s\n$"))) << out.str();
    EXPECT_EQ(err.str(), "");

    // A failure names the line and the few texts on screen likest to what was looked for, not the whole screen.
    for (const auto& [text, y] : {std::pair{"注册", 100.0}, std::pair{"登录密码", 200.0}, std::pair{"忘记密码", 300.0}}) {
        auto label = std::make_shared<ui::Label>(ui::Rect{20, y, 200, 30});
        label->setText(text);
        window->addSubview(label);
    }
    // Of the labels added above, only the one likest the missing text is named in the hint.
    ASSERT_TRUE(platform::files::writeAtomically(script, "wait 0.1\ntap 登录\nwait 0.1\n"));
    out.str("");
    // The failing second line stops the run; out stays empty, so no summary follows a failure, and
    // err holds the path, the line number, the error and then the hint.
    EXPECT_EQ(runScript(shell, script, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), script.string() + ":2: tap: no view shows \"登录\"\n"
                         "texts on screen nearest to it: \"登录密码\" (screen prints them all)\n");

    EXPECT_EQ(runScript(shell, harness.home() / "missing.txt", out, err), 2);
}

// Each case starts with a valid tap, and the taps counter proves that checking the later bad line
// stopped the run before the first line ran; line numbers count blank lines, as the :4: of the
// first case shows.
TEST_F(ConsoleTest, AScriptIsCheckedWholeBeforeItsFirstLineRuns) {
    int taps = 0;
    auto book = std::make_shared<ui::Button>(ui::Rect{20, 300, 200, 44});
    book->setTitle("立即预订");
    book->addAction(ui::ControlEvent::TouchUpInside, [&](ui::Control&) { ++taps; });
    window->addSubview(book);
    const auto script = harness.home() / "steps.txt";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tap 立即预订\nwait 1\n\ntapp 确定\n", ":4: unknown command \"tapp\" (help lists the commands)"},
        {"tap 立即预订\nwait soon\n", ":2: usage: wait SECONDS (0 to 3600)"},
        {"tap 立即预订\nswipe sideways\n", ":2: usage: swipe left|right|up|down [TEXT [POINTS]]"},
        {"tap 立即预订\nexpect \"支付\n", ":2: a quote is not closed"},
        {"tap 立即预订\ntap @1,\n", ":2: tap: a point is written @X,Y, as in @187,300"},
    };
    for (const auto& [steps, error] : cases) {
        ASSERT_TRUE(platform::files::writeAtomically(script, steps));
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runScript(shell, script, out, err), 1) << steps;
        EXPECT_EQ(err.str(), script.string() + error + "\n") << steps;
        EXPECT_EQ(out.str(), "");
    }
    EXPECT_EQ(taps, 0) << "no line ran";
}

TEST_F(ConsoleTest, WhileNobodyTypesAnotherScreenComingUpIsPrinted) {
    auto screen = [](const std::string& title) {
        auto shown = std::make_shared<ui::ViewController>();
        auto label = std::make_shared<ui::Label>(ui::Rect{20, 100, 200, 30});
        label->setText(title);
        shown->view()->addSubview(label);
        return shown;
    };
    window->setRootViewController(screen("启动页"));
    Feedback feedback;
    std::string shown = Interpreter::display();
    // Marks the current screen as printed, so the first unprompted call has nothing new to say.
    feedback.screensPrinted();
    // unprompted asks this callable for the settled display; here it is simply the current
    // display, and what it returns is what to print.
    auto settled = [] { return Interpreter::display(); };

    EXPECT_EQ(feedback.unprompted(settled, shown), "");
    // A tip that comes and goes waits for the next command.
    JXProgressHUD::getProgressHUDInstance()->showMessageTip("网络不给力", window);
    // A tip alone is not printed between prompts; it waits for the next command's feedback.
    EXPECT_EQ(feedback.unprompted(settled, shown), "");
    // Lets the tip go before the screen changes.
    harness.advance(3);

    // The guide replacing the launch screen is printed once, before the next prompt.
    window->setRootViewController(screen("引导页"));
    const std::string printed = feedback.unprompted(settled, shown);
    EXPECT_TRUE(printed.find("\"引导页\"") != std::string::npos) << printed;
    // shown now holds what was printed, so the same screen is not printed a second time.
    EXPECT_EQ(printed, shown);
    EXPECT_EQ(feedback.unprompted(settled, shown), "");
}

}  // namespace
}  // namespace mulan::shell
