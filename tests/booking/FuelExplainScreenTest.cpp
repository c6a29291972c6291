#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "booking/FuelExplainViewController.h"
#include "controls/CommonNoDataView.h"
#include "platform/ui/NavigationController.h"
#include "screen/AbsNavigationController.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan::test {
namespace {

constexpr const char* kFuelPage = "/agreement/new/OilDescription.html";

// The fuel page from the web host, which is the test server. The failure page, its reload and cancelled loads are
// the in-app web pages' own, tested with them.
class FuelExplainScreenTest : public ::testing::Test {
protected:
    FuelExplainScreenTest() : harness(options()) {
        navigation = std::make_shared<AbsNavigationController>(std::make_shared<AbsViewController>());
        window = showInWindow(navigation);
    }
    AppHarness::Options options() {
        AppHarness::Options o;
        o.config = server.clientConfig();
        o.config["webHost"] = server.host();
        return o;
    }
    void settle() {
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
    std::shared_ptr<FuelExplainViewController> fuel = std::make_shared<FuelExplainViewController>();
};

TEST_F(FuelExplainScreenTest, AMissingPageReadsNoResultsUntilTheSiteHasItAgain) {
    server.route("GET", kFuelPage, Reply::text("<title>gone</title>", 404, "text/html"));
    navigation->pushViewController(fuel, true);
    harness.advance(ui::kTransitionDuration);
    settle();
    EXPECT_EQ(fuel->mCustomBar()->titleLabel->text(), "油费说明");
    ASSERT_TRUE(fuel->urlRequest);
    EXPECT_EQ(fuel->urlRequest->url, "https://" + server.host() + kFuelPage);
    EXPECT_TRUE(showsNoData());
    EXPECT_FALSE(viewsWithText("暂无结果").empty());

    server.route("GET", kFuelPage, Reply::text("<title>油费说明</title><p>按实际油耗结算</p>", 200, "text/html"));
    fuel->commonWebView->loadRequest(*fuel->urlRequest);
    settle();
    EXPECT_FALSE(showsNoData());
    EXPECT_EQ(fuel->commonWebView->documentURL(), "https://" + server.host() + kFuelPage);
}

}  // namespace
}  // namespace mulan::test
