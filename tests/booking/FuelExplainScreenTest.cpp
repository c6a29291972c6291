/*
 * Checks the fuel explanation screen, which loads a fixed page path over https from the configured
 * web host into its web view. The fixture builds the app harness with that host pointed at the
 * test server or, for the offline subclass, at a closed local port. It pushes the screen with
 * open() and waits with settle() until the web view stops loading. A 404 page must show a no-data
 * view, a network failure a failure page with a reload button, and a load that a newer one cancels
 * neither.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "booking/FuelExplainViewController.h"
#include "controls/CommonNoDataView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "screen/AbsNavigationController.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan::test {
namespace {

constexpr const char* kFuelPage = "/agreement/new/OilDescription.html";

// The fuel page from the web host: the test server, or a port where nothing answers.
class FuelExplainScreenTest : public ::testing::Test {
protected:
    // The harness is built from the server's config, which works because the server is declared,
    // and so constructed, before the harness.
    explicit FuelExplainScreenTest(bool offline = false) : harness(options(offline)) {
        navigation = std::make_shared<AbsNavigationController>(std::make_shared<AbsViewController>());
        window = showInWindow(navigation);
    }
    AppHarness::Options options(bool offline) {
        AppHarness::Options o;
        o.config = server.clientConfig();
        o.config["webHost"] = offline ? std::string("127.0.0.1:1") : server.host();
        return o;
    }
    // Pushes animated, so the clock must pass a transition before the web view exists to wait on.
    void open() {
        navigation->pushViewController(fuel, true);
        harness.advance(ui::kTransitionDuration);
        settle();
    }
    // Returns the last button among the web view's subviews, or null when there is none.
    std::shared_ptr<ui::Button> reloadButton() {
        std::shared_ptr<ui::Button> found;
        for (const auto& view : fuel->commonWebView->subviews()) {
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) found = button;
        }
        return found;
    }
    void settle() {
        // A failed wait ends only this helper, not the test. Once loading stops, the run loop is
        // drained so load callbacks can add or remove views, and the clock is advanced for any
        // animation they start.
        ASSERT_TRUE(harness.waitFor([&] { return fuel->commonWebView && !fuel->commonWebView->isLoading(); }));
        harness.runLoop().runUntilIdle();
        harness.advance(ui::kTransitionDuration);
    }
    bool showsNoData() {
        for (const auto& view : fuel->commonWebView->subviews()) {
            if (dynamic_cast<CommonNoDataView*>(view.get())) return true;
        }
        return false;
    }

    TestServer server;
    AppHarness harness;
    std::shared_ptr<AbsNavigationController> navigation;
    std::shared_ptr<ui::Window> window;
    // Created with the fixture and pushed only by open().
    std::shared_ptr<FuelExplainViewController> fuel = std::make_shared<FuelExplainViewController>();
};

TEST_F(FuelExplainScreenTest, AMissingPageReadsNoResultsUntilTheSiteHasItAgain) {
    server.route("GET", kFuelPage, Reply::text("<title>gone</title>", 404, "text/html"));
    open();
    EXPECT_EQ(fuel->mCustomBar()->titleLabel->text(), "油费说明");
    ASSERT_TRUE(fuel->urlRequest);
    EXPECT_EQ(fuel->urlRequest->url, "https://" + server.host() + kFuelPage);
    // The 404 answer counts as a page with no content, shown both as the view and as its text.
    EXPECT_TRUE(showsNoData());
    EXPECT_FALSE(viewsWithText("暂无结果").empty());

    server.route("GET", kFuelPage, Reply::text("<title>油费说明</title><p>按实际油耗结算</p>", 200, "text/html"));
    // Reloading the same request after the page returns must take the no-data view away again.
    fuel->commonWebView->loadRequest(*fuel->urlRequest);
    settle();
    EXPECT_FALSE(showsNoData());
    EXPECT_EQ(fuel->commonWebView->documentURL(), "https://" + server.host() + kFuelPage);

    // A load cancelled by the next one shows nothing.
    fuel->commonWebView->loadRequest(*fuel->urlRequest);
    fuel->commonWebView->loadRequest(*fuel->urlRequest);
    settle();
    EXPECT_FALSE(reloadButton());
    EXPECT_TRUE(viewsWithText("网络不给力哟!").empty());
}

class FuelExplainOfflineTest : public FuelExplainScreenTest {
protected:
    FuelExplainOfflineTest() : FuelExplainScreenTest(true) {}
};

// A refused connection gives the failure page rather than the no-data view.
TEST_F(FuelExplainOfflineTest, WithoutNetworkTheFailurePageLoadsThePageAgain) {
    open();
    EXPECT_FALSE(showsNoData());
    ASSERT_FALSE(viewsWithText("网络不给力哟!").empty());
    auto reload = reloadButton();
    ASSERT_TRUE(reload);
    reload->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Reload starts loading at once with the same request.
    EXPECT_TRUE(fuel->commonWebView->isLoading()) << "the same page again";
    settle();
    // After the second failure there is still a single failure text, so the page is replaced, not
    // stacked.
    EXPECT_EQ(viewsWithText("网络不给力哟!").size(), 1u);
}

}  // namespace
}  // namespace mulan::test
