/*
 * Checks the failure page laid over a web view: where its picture, title, hint and reload button
 * sit around the web view's centre, and how a reload clears pages and loads again. The free
 * JXExtension functions stack a new page for each failure. One reload removes every stacked page,
 * and also views the host added straight onto the web view, but keeps what lies inside the scroll
 * view. A JXWebView instead keeps one hidden page of its own, shows it on failure and hides it on
 * reload. SetUp shows a fresh screen in a window, and each test places its web view on it.
 */
#include <gtest/gtest.h>

#include "controls/WebFailurePage.h"
#include "platform/ui/ImageLoading.h"
#include "platform/ui/ViewController.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

class WebFailurePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Image loaders go in first so the picture and button backgrounds load as named images,
        // which the first test compares by name and by size.
        ui::installImageLoaders();
        window = test::showInWindow(screen);
    }
    // Adds the new view to the shown screen's root view before any failure page is laid on it, so
    // it lies in a window the taps can reach.
    template <class T>
    std::shared_ptr<T> place(ui::Rect frame) {
        auto view = std::make_shared<T>(frame);
        screen->view()->addSubview(view);
        return view;
    }
    // Matches the exact title text among the web view's labels; with visibleOnly false hidden
    // titles count as well, which tells a page that exists but is hidden apart from no page at
    // all.
    static std::size_t countTitles(const ui::View& webView, bool visibleOnly) {
        std::size_t n = 0;
        for (const auto& label : ui::subviewsOfType<ui::Label>(webView)) {
            if (label->text() == "网络不给力哟!" && (!visibleOnly || !label->isHidden())) ++n;
        }
        return n;
    }

    test::AppHarness harness;
    std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Window> window;
};

TEST_F(WebFailurePageTest, ThePageIsCentredOnTheWebViewWithLabelsAsWideAsTheScreen) {
    auto webView = place<ui::WebView>({50, 64, 200, 400});
    JXExtension::showDidFailLoadViewWithRequest(*webView, {"https://m.example/help"});
    auto labels = ui::subviewsOfType<ui::Label>(*webView);
    ASSERT_EQ(labels.size(), 2u);
    const ui::Rect title = labels[0]->frame();
    const ui::Rect hint = labels[1]->frame();
    // Worked numbers: the 200 by 400 web view has its own centre at (100, 200); a 375-wide label
    // centred there starts at 100 − 187.5, and the 18-high title's top is 10 plus half its height
    // above that centre.
    EXPECT_EQ(title, (ui::Rect{100 - 187.5, 200 - 10 - 9, 375, 18}));
    EXPECT_EQ(labels[0]->font().size, 18);
    EXPECT_EQ(labels[1]->text(), "请检查您的网络设置");
    // The hint starts 10 points below the title's bottom, 18 + 10 past the title's top.
    EXPECT_EQ(hint, (ui::Rect{100 - 187.5, title.origin.y + 18 + 10, 375, 12}));
    auto picture = ui::subviewsOfType<ui::ImageView>(*webView).at(0);
    EXPECT_EQ(picture->image()->name, "webView_WiFi");
    EXPECT_EQ(picture->frame().origin.y + picture->frame().size.height, title.origin.y - 32);
    EXPECT_EQ(picture->center().x, 100);
    auto reload = ui::subviewsOfType<ui::Button>(*webView).at(0);
    // The button's top lies 28 points below the bottom of the 12-high hint.
    EXPECT_EQ(reload->frame().origin.y, hint.origin.y + 12 + 28);
    EXPECT_EQ(reload->center().x, 100);
    const auto background = reload->backgroundImageForState(ui::ControlState::Normal);
    ASSERT_TRUE(background);
    EXPECT_EQ(reload->frame().size, (ui::Size{background->width(), background->height()}));  // its normal background's
    EXPECT_EQ(reload->backgroundImageForState(ui::ControlState::Highlighted)->name, "webView_loadBtn_highlighted");
}

TEST_F(WebFailurePageTest, OneReloadRemovesEveryPageAndWhatTheHostLaidOnTheWebViewAndLoadsTheLastRequest) {
    auto webView = place<ui::WebView>({0, 64, 375, 603});
    auto content = std::make_shared<ui::View>(ui::Rect{0, 0, 10, 10});
    webView->scrollView()->addSubview(content);
    auto hostView = std::make_shared<ui::View>(ui::Rect{0, 0, 30, 30});
    webView->addSubview(hostView);

    JXExtension::showDidFailLoadViewWithRequest(*webView, {"https://127.0.0.1:1/first"});
    JXExtension::showDidFailLoadViewWithRequest(*webView, {"https://127.0.0.1:1/second"});
    // A second failure stacks a second full page at the same places rather than replacing the
    // first, and the stored custom request becomes the later one.
    EXPECT_EQ(countTitles(*webView, true), 2u);  // two sets at the same places
    EXPECT_EQ(JXExtension::customRequest(*webView)->url, "https://127.0.0.1:1/second");

    ASSERT_TRUE(test::tap(ui::subviewsOfType<ui::Button>(*webView).back()));
    // After one tap only the scroll view is left as a direct subview: both pages and hostView are
    // gone, while content stays inside the scroll view.
    ASSERT_EQ(webView->subviews().size(), 1u);
    EXPECT_EQ(webView->subviews()[0], webView->scrollView());
    EXPECT_EQ(content->superview(), webView->scrollView().get());
    ASSERT_TRUE(webView->request());
    EXPECT_EQ(webView->request()->url, "https://127.0.0.1:1/second");
}

TEST_F(WebFailurePageTest, AJXWebViewShowsItsOnePageAndHidesItAtTheReload) {
    auto webView = place<JXWebView>({0, 64, 375, 603});
    // A JXWebView builds its page when it is created and keeps it hidden, so one title exists but
    // none shows.
    EXPECT_EQ(countTitles(*webView, false), 1u);
    EXPECT_EQ(countTitles(*webView, true), 0u);
    webView->showFailPageWithRequest({"https://127.0.0.1:1/rules"});
    webView->showFailPageWithRequest({"https://127.0.0.1:1/rules2"});
    // Two failures reuse the one page instead of stacking another, and the later request is the
    // one reloaded.
    EXPECT_EQ(countTitles(*webView, false), 1u);
    EXPECT_EQ(countTitles(*webView, true), 1u);
    EXPECT_FALSE(webView->promptImageView->isHidden());

    ASSERT_TRUE(test::tap(webView->reloadButton));
    EXPECT_EQ(countTitles(*webView, true), 0u);
    EXPECT_TRUE(webView->reloadButton->isHidden());
    EXPECT_EQ(webView->request()->url, "https://127.0.0.1:1/rules2");
    EXPECT_FALSE(test::tap(webView->reloadButton));  // hidden until the next failure
}

}  // namespace
}  // namespace mulan
