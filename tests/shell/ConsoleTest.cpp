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
    auto tip = [this] { JXProgressHUD::getProgressHUDInstance()->showMessageTip("网络不给力", window); };

    Feedback feedback;
    std::string shown = Interpreter::display();
    auto after = [&](const std::string& line) {
        Reply reply = shell.execute(line);
        return feedback.afterCommand(reply, Interpreter::display(), shown);
    };

    EXPECT_EQ(after("wait 0.1"), "(no change)\n");
    // What the phone was asked comes first; the screen itself did not change.
    EXPECT_EQ(after("tap 联系客服"), "phone: opened tel://4008001234 (a phone call)\n");
    EXPECT_EQ(after(""), "(no change)\n");

    // A tip changes the screen, which is printed with it; when it comes again after it went, with the screen as it
    // was printed last, the tip is told again.
    tip();
    const std::string withTip = after("wait 0.5");
    EXPECT_TRUE(withTip.starts_with("Window (0, 0, 375, 667)")) << withTip;
    EXPECT_TRUE(withTip.ends_with("tip: 网络不给力\n")) << withTip;
    harness.advance(3);
    ASSERT_EQ(Interpreter::display().find("tip:"), std::string::npos);
    tip();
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
    EXPECT_EQ(runScript(shell, script, out, err), 0);
    EXPECT_TRUE(std::regex_search(out.str(), std::regex("\nsteps\\.txt: 3 commands in [0-9]+\\.[0-9] s\n$"))) << out.str();
    EXPECT_EQ(err.str(), "");

    ASSERT_TRUE(platform::files::writeAtomically(script, "wait 0.1\ntap 登录\nwait 0.1\n"));
    out.str("");
    EXPECT_EQ(runScript(shell, script, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(err.str().starts_with(script.string() + ":2: tap: no view shows \"登录\"\nThe screen:\nWindow")) << err.str();

    EXPECT_EQ(runScript(shell, harness.home() / "missing.txt", out, err), 2);
}

}  // namespace
}  // namespace mulan::shell
