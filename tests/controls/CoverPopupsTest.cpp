/*
 * Tests the JXActiveMenu and JXActiveView popups, which each show on their own JXCoverWindow at
 * alert level and become the key window. The tests cover layout sums, the button strip, modality,
 * delegate callbacks, stacking and lifetime, along with the JXCover overlays placed on the key
 * window. The fixture's show() puts a counted button on the app's screen, so a failed or uncounted
 * tap proves the screen below is blocked. popupsOnScreen looks only in cover windows, so a popup
 * counts as shown only while one of them holds it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/JXActiveMenu.h"
#include "controls/JXActiveView.h"
#include "controls/JXCoverWindow.h"
#include "controls/JXSize.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

// Writes down the taps it is told about; answers what a test sets.
class MenuDelegate : public JXActiveMenuDelegate {
public:
    // Each answer is whatever the test put in the matching field; the optional ones are empty by
    // default.
    std::optional<double> heightForHeaderImageViewInActiveMenu(JXActiveMenu&) override { return headerHeight; }
    std::optional<ui::Color> colorForCancelButtonTitleInActiveMenu(JXActiveMenu&) override { return cancelColor; }
    void activeMenuDidClickCancelButton(JXActiveMenu&) override { taps.push_back("cancel"); }
    void activeMenuDidClickDestructiveButton(JXActiveMenu&) override { taps.push_back("destructive"); }
    std::shared_ptr<ui::View> headerMessageViewForActiveMenu(JXActiveMenu&) override { return custom; }

    std::optional<double> headerHeight;
    std::optional<ui::Color> cancelColor;
    std::shared_ptr<ui::View> custom;
    std::vector<std::string> taps;
};

class CardDelegate : public JXActiveViewDelegate {
public:
    std::shared_ptr<ui::View> headerViewForActiveView(JXActiveView&) override { return header; }
    std::optional<ui::Color> backgroundColorForDestructiveButtonInActiveView(JXActiveView&) override {
        return ui::Color::rgb(255, 102, 0);
    }
    void activeViewDidClickCancelButton(JXActiveView&) override { taps.push_back("cancel"); }
    void activeViewDidClickDestructiveButton(JXActiveView&) override { taps.push_back("destructive"); }

    // The header is only 10 wide; the card is expected to stretch it to its own 310-point width.
    std::shared_ptr<ui::View> header = std::make_shared<ui::View>(ui::Rect{0, 0, 10, 180});
    std::vector<std::string> taps;
};

// The application's window with a screen holding one button.
class CoverPopupsTest : public ::testing::Test {
protected:
    void show(double width = 375) {
        ui::Application::shared().setScreenSize({width, width == 320 ? 568.0 : 667.0});
        screen = std::make_shared<ui::ViewController>();
        button = std::make_shared<ui::Button>(ui::Rect{20, 300, 100, 44});
        button->setTitle("下一步");
        button->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { ++screenTaps; });
        screen->view()->addSubview(button);
        appWindow = test::showInWindow(screen);
    }
    // The popups of a type lying on a visible cover window.
    template <class T>
    std::vector<std::shared_ptr<T>> popupsOnScreen() {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& window : ui::Application::shared().windows()) {
            // Windows other than cover windows are skipped, so views on the app window never count
            // as popups.
            if (dynamic_cast<JXCoverWindow*>(window.get()) == nullptr) continue;
            for (const auto& popup : ui::subviewsOfType<T>(*window)) found.push_back(popup);
        }
        return found;
    }

    test::AppHarness harness;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::Window> appWindow;
    int screenTaps = 0;
};

TEST_F(CoverPopupsTest, BothPopupsAreEightTenthsOfTheWindowPlusTen) {
    // The popup width is 0.8 × window width + 10: 266 for 320, 310 for 375 and 341.2 for 414,
    // which is why the comparison is a double one.
    for (const auto& [width, card] : std::vector<std::pair<double, double>>{{320, 266}, {375, 310}, {414, 341.2}}) {
        show(width);
        JXActiveMenu menu(std::nullopt, "提示", "内容", {}, std::nullopt, "确定");
        JXActiveView view({}, "取消", std::nullopt);
        EXPECT_DOUBLE_EQ(menu.frame().width(), card) << width;
        EXPECT_DOUBLE_EQ(view.frame().width(), card) << width;
        EXPECT_EQ(menu.cornerRadius(), 10);
        EXPECT_TRUE(menu.clipsToBounds());
    }
}

TEST_F(CoverPopupsTest, MenuLayoutAddsUpWithAndWithoutHeaderImageAndCustomView) {
    show();
    const std::string message = "为了给您提供更好的服务，请允许沐岚租车使用您的位置和通知。我们不会向任何人透露您的位置。";
    // The message is measured at the popup width minus 15-point margins on both sides, 310 − 30 =
    // 280.
    const double h = JXSize::heightForFont(message, ui::Font::system(15), 310 - 30);
    ASSERT_GT(h, 18.0 * 2);  // the message wraps

    auto plain = std::make_shared<JXActiveMenu>(std::nullopt, "温馨提示", message, std::weak_ptr<MenuDelegate>{},
                                                std::nullopt, "我知道了");
    plain->show();
    // Without a header image the title runs from 4 to 48, the message from 54 to 54 + h, and the
    // strip from 70 + h, so the total is 70 + h + 44 = 114 + h.
    EXPECT_EQ(plain->titleLabel->frame(), (ui::Rect{0, 4, 310, 44}));
    EXPECT_EQ(plain->messageLabel->frame(), (ui::Rect{15, 54, 280, h}));
    EXPECT_EQ(plain->bottomView->frame(), (ui::Rect{0, 70 + h, 310, 44}));
    EXPECT_DOUBLE_EQ(plain->frame().height(), 114 + h);
    EXPECT_FALSE(plain->headerImageView);
    // The popup is centred in its own cover window.
    EXPECT_EQ(plain->center(), plain->coverWindow->bounds().center());
    // The separator lies one point above the strip.
    bool separatorFound = false;
    for (const auto& sub : plain->subviews()) {
        separatorFound |= sub->frame() == ui::Rect{0, 69 + h, 310, 1} && sub->backgroundColor() == JXPopupCard::separatorColor();
    }
    EXPECT_TRUE(separatorFound);
    // Takes the cover window down so the next menu starts with no popup showing.
    plain->removeWindow();

    auto delegate = std::make_shared<MenuDelegate>();
    JXActiveMenu header("common_permission", "温馨提示", message, delegate, "取消", "确定");
    // A 100-point header image moves the title from 4 to 103 and the strip end to 213 + h, 99
    // points lower than the plain menu.
    EXPECT_EQ(header.headerImageView->frame(), (ui::Rect{0, 0, 310, 100}));
    EXPECT_EQ(header.headerImageView->image()->name, "common_permission");
    EXPECT_EQ(header.titleLabel->frame().y(), 103);
    EXPECT_EQ(header.bottomView->frame().maxY(), 213 + h);

    // A header height from the delegate and a custom view are used in place of the defaults.
    delegate->headerHeight = 60;
    delegate->custom = std::make_shared<ui::View>(ui::Rect{0, 0, 100, 30});
    JXActiveMenu custom("common_permission", "", message, delegate, "取消", std::nullopt);
    EXPECT_FALSE(custom.titleLabel);                                             // an empty title shows none
    EXPECT_EQ(custom.headerMessageView->frame(), (ui::Rect{15, 75, 280, 43}));  // 60 + 15; 30 + 13 high
    EXPECT_EQ(delegate->custom->frame().width(), 280);
    // The message follows the custom view, at 75 + 43 = 118.
    EXPECT_EQ(custom.messageLabel->frame().y(), 118);
}

TEST_F(CoverPopupsTest, OneButtonFillsTheStripTwoShareItWithASeparator) {
    show(320);
    auto delegate = std::make_shared<MenuDelegate>();
    delegate->cancelColor = ui::Color::rgb(153, 153, 153);
    JXActiveMenu one(std::nullopt, "提示", "消息", delegate, std::nullopt, "我知道了");
    ASSERT_EQ(one.bottomView->subviews().size(), 1u);
    // A lone button fills the whole 266-point strip.
    EXPECT_EQ(one.destructiveButton()->frame(), (ui::Rect{0, 0, 266, 44}));
    EXPECT_EQ(one.destructiveButton()->currentTitleColor(), ui::Color::rgb(4, 111, 220));
    EXPECT_EQ(one.destructiveButton()->titleLabel()->font(), ui::Font::system(18));

    JXActiveMenu two(std::nullopt, "请确认提现账户", "消息", delegate, "取消", "确认无误");
    const auto& strip = two.bottomView->subviews();
    ASSERT_EQ(strip.size(), 3u);
    EXPECT_EQ(strip[0], two.cancelButton());
    // Two buttons split 266 as 132, a 1-point separator, then 133, and the cancel title takes the
    // delegate's colour.
    EXPECT_EQ(two.cancelButton()->frame(), (ui::Rect{0, 0, 132, 44}));
    EXPECT_EQ(two.cancelButton()->currentTitle(), "取消");
    EXPECT_EQ(two.cancelButton()->currentTitleColor(), ui::Color::rgb(153, 153, 153));
    EXPECT_EQ(strip[1]->frame(), (ui::Rect{132, 0, 1, 44}));
    EXPECT_EQ(two.destructiveButton()->frame(), (ui::Rect{133, 0, 133, 44}));
    EXPECT_EQ(two.destructiveButton()->currentTitle(), "确认无误");
}

TEST_F(CoverPopupsTest, APopupIsModalAndAnyButtonClosesItWhetherOrNotTheDelegateAnswers) {
    show();
    struct Case {
        bool withDelegate;
        std::string button;
        std::vector<std::string> told;
    };
    for (const auto& c : std::vector<Case>{{true, "取消", {"cancel"}},
                                           {true, "确定", {"destructive"}},
                                           {false, "取消", {}},
                                           {false, "确定", {}}}) {
        SCOPED_TRACE(c.button + (c.withDelegate ? " with delegate" : " without delegate"));
        auto delegate = std::make_shared<MenuDelegate>();
        // Only a weak pointer survives the block, so anything keeping the menu alive after show()
        // belongs to the popup machinery, not the test.
        std::weak_ptr<JXActiveMenu> weak;
        {
            auto menu = std::make_shared<JXActiveMenu>(std::nullopt, "提示", "确定要取消订单吗？",
                                                       c.withDelegate ? delegate : nullptr, "取消", "确定");
            menu->show();
            weak = menu;
        }  // the caller lets go right after show()
        ASSERT_FALSE(weak.expired());
        // While the popup is up, its cover window is the key window at alert level.
        EXPECT_EQ(ui::Application::shared().keyWindow(), weak.lock()->coverWindow);
        EXPECT_EQ(weak.lock()->coverWindow->windowLevel(), ui::WindowLevel::Alert);
        EXPECT_FALSE(test::tap(button));  // the screen under the popup takes no touch
        EXPECT_EQ(screenTaps, 0);

        ASSERT_TRUE(test::tapText(c.button));
        // Either button closes the popup; a delegate, if present, gets only the matching callback.
        EXPECT_EQ(delegate->taps, c.told);
        EXPECT_TRUE(popupsOnScreen<JXActiveMenu>().empty());
        EXPECT_EQ(ui::Application::shared().keyWindow(), appWindow);
        // The menu and its cover window are freed only once the run loop goes idle, not at the
        // moment of the tap.
        harness.runLoop().runUntilIdle();
        EXPECT_TRUE(weak.expired());  // and with it its cover window
        ASSERT_TRUE(test::tap(button));
        EXPECT_EQ(screenTaps, 1);
        // Resets the count so the next case starts from zero.
        screenTaps = 0;
    }
}

TEST_F(CoverPopupsTest, TheCardShowsTheDelegatesViewAboveColouredButtonsAndHidesWithoutTellingIt) {
    show();
    auto delegate = std::make_shared<CardDelegate>();
    auto card = std::make_shared<JXActiveView>(delegate, "立即拍照", "相册照片");
    card->setDelegate(delegate);
    // The delegate's header is widened to 310, and the strip starts right below its 180-point
    // height.
    EXPECT_EQ(delegate->header->frame(), (ui::Rect{0, 0, 310, 180}));
    EXPECT_EQ(card->bottomView->frame(), (ui::Rect{0, 180, 310, 44}));
    const auto& strip = card->bottomView->subviews();
    ASSERT_EQ(strip.size(), 4u);
    EXPECT_EQ(strip[0]->frame(), (ui::Rect{0, 0, 310, 1}));  // the line under the buttons
    EXPECT_EQ(card->cancelButton()->currentTitleColor(), ui::Color::whiteColor());
    EXPECT_EQ(card->cancelButton()->backgroundColor(), ui::Color::rgb(0, 74, 156));
    EXPECT_EQ(card->destructiveButton()->backgroundColor(), ui::Color::rgb(255, 102, 0));

    card->show();
    // The height is 180 + 44 = 224, and the card is centred on the 375 by 667 screen.
    EXPECT_DOUBLE_EQ(card->frame().height(), 224);
    EXPECT_EQ(card->center(), (ui::Point{187.5, 333.5}));
    // hide() removes the card without any delegate callback.
    card->hide();
    EXPECT_TRUE(popupsOnScreen<JXActiveView>().empty());
    EXPECT_TRUE(delegate->taps.empty());

    card->show();
    ASSERT_TRUE(test::tapText("相册照片"));
    // The destructive title given to the constructor is the one that reports destructive.
    EXPECT_EQ(delegate->taps, std::vector<std::string>{"destructive"});
    ASSERT_TRUE(test::tap(button));  // the held card's closed window takes no touches

    // Without a delegate the card is its button strip alone.
    JXActiveView bare({}, std::nullopt, "前往认证租客");
    // With no delegate there is no header, so the strip starts at 0.
    EXPECT_EQ(bare.bottomView->frame(), (ui::Rect{0, 0, 310, 44}));
}

TEST_F(CoverPopupsTest, PopupsStackOnTheirOwnWindows) {
    show();
    auto delegate = std::make_shared<CardDelegate>();
    auto first = std::make_shared<JXActiveView>(delegate, "取消", std::nullopt);
    first->show();
    auto second = std::make_shared<JXActiveMenu>(std::nullopt, "提示", "第二个", std::weak_ptr<MenuDelegate>{},
                                                 std::nullopt, "好的");
    second->show();
    // Each popup gets its own cover window, and the newest one is key and covers the first.
    EXPECT_NE(first->coverWindow, second->coverWindow);
    EXPECT_EQ(ui::Application::shared().keyWindow(), second->coverWindow);
    EXPECT_FALSE(test::tap(first->cancelButton()));  // under the second popup

    ASSERT_TRUE(test::tapText("好的"));
    EXPECT_EQ(popupsOnScreen<JXActiveView>().size(), 1u);
    // Closing the second popup makes the first one's window key again, and closing that one
    // returns the key window to the app window.
    EXPECT_EQ(ui::Application::shared().keyWindow(), first->coverWindow);
    ASSERT_TRUE(test::tap(first->cancelButton()));
    EXPECT_EQ(delegate->taps, std::vector<std::string>{"cancel"});
    EXPECT_EQ(ui::Application::shared().keyWindow(), appWindow);
}

TEST_F(CoverPopupsTest, CoversPileUpOnTheKeyWindowAndGoTogether) {
    show();
    // Each call adds another full-screen cover to the key window, and one hide() removes every
    // cover.
    JXCover::show();
    JXCover::show();
    auto covers = ui::subviewsOfType<JXCover>(*appWindow);
    ASSERT_EQ(covers.size(), 2u);
    EXPECT_EQ(covers[0]->frame(), ui::Application::shared().screenBounds());
    EXPECT_EQ(covers[0]->backgroundColor(), ui::Color::pattern("common_bg_black"));
    EXPECT_FALSE(test::tap(button));
    JXCover::hide();
    EXPECT_TRUE(ui::subviewsOfType<JXCover>(*appWindow).empty());
    EXPECT_TRUE(test::tap(button));
}

}  // namespace
}  // namespace mulan

namespace mulan {
namespace {

// The harness goes out of scope while the menu is still showing; the menu and its cover window
// must both be freed with it.
TEST(CoverPopupLifetimeTest, APopupStillUpWhenThePlatformClosesIsFreedWithItsWindow) {
    std::weak_ptr<JXActiveMenu> menu;
    std::weak_ptr<ui::View> window;
    {
        test::AppHarness harness;
        test::showInWindow(std::make_shared<ui::ViewController>());
        auto shown = std::make_shared<JXActiveMenu>(std::nullopt, "提示", "确定要取消订单吗？",
                                                    std::shared_ptr<JXActiveMenuDelegate>(), "取消", "确定");
        shown->show();
        menu = shown;
        window = shown->coverWindow;
    }
    EXPECT_TRUE(menu.expired());
    EXPECT_TRUE(window.expired());
}

}  // namespace
}  // namespace mulan
