/*
 * Tests the paged introduction screen and the coach-mark overlay. Setting the scroll offset drives
 * the background cross-fade, the page control and the current photo index. A drag must settle on a
 * single page, and each page is checked for the layout of its title and text. JXPushGuideView is
 * shown, delegates its next button, closes, and steps through a home tour chosen by flags in the
 * shared JXSingleton global. That global is changed by the last test and is not restored.
 */
#include <gtest/gtest.h>

#include "Services/Singleton/JXSingleton.h"
#include "app/GuideViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoading.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

class GuideTest : public ::testing::Test {
protected:
    // Image loaders are installed before the controller is built, because later checks read
    // background pictures back by their names.
    void SetUp() override {
        ui::installImageLoaders();
        guide = std::make_shared<GuideViewController>();
        window = test::showInWindow(guide);
    }
    // The alphas come back in viewsArray order. Every comparison uses four values, so exactly four
    // backgrounds are expected.
    std::vector<double> alphas() const {
        std::vector<double> values;
        for (const auto& view : guide->guideView->viewsArray) values.push_back(view->alpha());
        return values;
    }
    // Sets the offset directly, with no animation and y held at 0. The checks that follow read
    // alpha and page at once, so both must update synchronously from the offset.
    void scrollTo(double x) { guide->guideView->scrollView->setContentOffset({x, 0}); }

    test::AppHarness harness;
    std::shared_ptr<GuideViewController> guide;
    std::shared_ptr<ui::Window> window;
};

// The page width is 375, so 187.5 is exactly halfway and both neighbours are at 0.5. The page
// control still shows 0 there and shows 1 only at 188.5, strictly past the middle. Past the last
// page, 3*375+30 gives alpha 1-30/375 = 0.92 for the fourth background, and the index stops at 3.
TEST_F(GuideTest, BackgroundsCrossFadeAndThePageControlSwitchesJustAfterTheMiddle) {
    const double w = 375;
    EXPECT_EQ(alphas(), (std::vector<double>{1, 0, 0, 0}));
    EXPECT_EQ(guide->guideView->pageControl->numberOfPages(), 4);
    EXPECT_TRUE(guide->prefersStatusBarHidden());

    scrollTo(w / 2);
    EXPECT_EQ(alphas(), (std::vector<double>{0.5, 0.5, 0, 0}));
    EXPECT_EQ(guide->guideView->pageControl->currentPage(), 0);
    scrollTo(w / 2 + 1);
    EXPECT_EQ(guide->guideView->pageControl->currentPage(), 1);

    scrollTo(-20);  // bouncing left of the first page
    // These are inequalities because an overshoot to the left may push the values beyond 1 and 0
    // rather than clamp them.
    EXPECT_GE(alphas()[0], 1);
    EXPECT_LE(alphas()[1], 0);
    EXPECT_EQ(guide->guideView->currentPhotoNum, 0);

    scrollTo(3 * w + 30);  // beyond the last page: no fifth background
    EXPECT_EQ(guide->guideView->currentPhotoNum, 3);
    EXPECT_NEAR(alphas()[3], 1 - 30 / w, 1e-9);
    EXPECT_EQ(alphas()[0] + alphas()[1] + alphas()[2], 0);
}

// The drag moves 240 points to the left. Once the run loop is idle, the scroll view rests at
// exactly one page width, 375.
TEST_F(GuideTest, ASwipeTurnsOnePageAndTheStartButtonRidesOnTheLastPage) {
    ASSERT_TRUE(test::drag({{300, 300}, {250, 300}, {150, 300}, {60, 300}}));
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(guide->guideView->scrollView->contentOffset().x, 375);
    EXPECT_EQ(guide->guideView->pageControl->currentPage(), 1);
    EXPECT_EQ(alphas(), (std::vector<double>{0, 1, 0, 0}));

    const ui::Rect start = guide->startButton->frame();
    // x = 3*375 + (375-200)/2 = 1212.5, which centres a 200-wide button on the fourth page. y =
    // 667-100 = 567.
    EXPECT_EQ(start, (ui::Rect{3 * 375 + (375 - 200) / 2.0, 667 - 100, 200, 44}));
    // The button is parented to the scroll view, not the controller view, so it scrolls with the
    // last page.
    EXPECT_EQ(guide->startButton->superview(), guide->guideView->scrollView.get());
}

// Every title is centred at (187.5, 100) on the 375-wide page. The text starts 15 points below the
// title's bottom edge, keeps within a 20-point margin on each side, and stays centred.
TEST_F(GuideTest, EachPageShowsItsTitleAndTextUnderIt) {
    std::vector<std::string> titles;
    for (const auto& page : ui::subviewsOfType<GuideFrontView>(*guide->guideView->scrollView)) {
        titles.push_back(page->titleLabel->text());
        EXPECT_EQ(page->titleLabel->center().x, 187.5);
        EXPECT_EQ(page->titleLabel->center().y, 100);
        const ui::Rect title = page->titleLabel->frame();
        const ui::Rect text = page->textLabel->frame();
        EXPECT_EQ(text.origin.y, title.origin.y + title.size.height + 15);
        EXPECT_LE(text.size.width, 375 - 40);
        EXPECT_NEAR(text.origin.x + text.size.width / 2, 187.5, 1e-9);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"全新首页", "一键租车", "百万保障", "更多体验"}));
    EXPECT_EQ(guide->guideView->viewsArray[2]->image()->name, "guid03.jpg");
    // The third background uses the third picture name and is in motion.
    EXPECT_TRUE(guide->guideView->viewsArray[2]->isMoving());
}

// Only counts presses and never closes the overlay, so the test can check that closing is left to
// the delegate.
struct NextRecorder : JXPushGuideViewDelegate {
    int presses = 0;
    void pushGuideView(JXPushGuideView&, ui::Button&) override { ++presses; }
};

TEST_F(GuideTest, ACoachMarkCoversTheWindowUntilItsButtonCloses) {
    auto covered = std::make_shared<ui::Button>(ui::Rect{20, 300, 100, 40});
    covered->setTitle("下面的按钮");
    guide->view()->addSubview(covered);
    auto recorder = std::make_shared<NextRecorder>();
    auto overlay = JXPushGuideView::show();
    overlay->delegate = recorder;
    // The last argument places the next button: its bottom edge ends 100 points above the bottom
    // of the 667-high window.
    overlay->updateBGImage("pushGuide_calculator", "pushGuide_ok", 100);
    EXPECT_EQ(overlay->frame(), window->bounds());
    EXPECT_TRUE(overlay->skipButton->isHidden());
    EXPECT_EQ(overlay->pushBGImageView->image()->name, "pushGuide_calculator");
    const ui::Rect button = overlay->nextButton->frame();
    EXPECT_EQ(button.origin.y + button.size.height, 667 - 100);
    EXPECT_FALSE(test::tap(covered));  // the overlay takes every touch

    ASSERT_TRUE(test::tap(overlay->nextButton));
    EXPECT_EQ(recorder->presses, 1);
    EXPECT_TRUE(overlay->superview());  // the delegate decides
    JXPushGuideView::close();
    EXPECT_FALSE(overlay->superview());
    EXPECT_TRUE(test::tap(covered));
}

// The number of tour pictures depends on two flags. With both set there are four pictures, with
// one-key rent only there are three, and with owner only there are two. A carownerType of "4"
// counts as an owner and "0" does not. The six-press cap ends the loop even if the overlay never
// closes. The press after the last picture removes the overlay, so only pictures seen while it is
// still attached are recorded.
TEST_F(GuideTest, TheHomeTourStepsByTheButtonsTagForWhatTheUserCanDo) {
    struct Case {
        bool oneKeyRent, owner;
        std::vector<std::string> pictures;
    };
    const Case cases[] = {
        {true, true, {"pushGuide_home_search", "pushGuide_home_sence", "pushGuide_home_oneRent", "pushGuide_home_buy"}},
        {true, false, {"pushGuide_home_search", "pushGuide_home_sence", "pushGuide_home_oneRent"}},
        {false, true, {"pushGuide_home_search", "pushGuide_home_sence"}},
    };
    auto& global = JXSingleton::shareInstance().global;
    for (const auto& c : cases) {
        global.isAkeyRentByCity = c.oneKeyRent;
        global.userModel.carownerType = c.owner ? "4" : "0";
        auto overlay = JXPushGuideView::show();
        overlay->pushOnHomePage = true;
        std::vector<std::string> seen;
        for (int press = 0; press < 6 && overlay->superview(); ++press) {
            overlay->clickNextBtn();
            if (overlay->superview()) seen.push_back(overlay->pushBGImageView->image()->name);
        }
        EXPECT_EQ(seen, c.pictures);
        EXPECT_FALSE(overlay->superview());
        EXPECT_FALSE(overlay->skipButton->isHidden());
    }
}

}  // namespace
}  // namespace mulan
