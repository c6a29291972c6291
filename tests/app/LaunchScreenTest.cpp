/*
 * Tests the launch screen's advertisement. A stored boot page is shown only inside its time window
 * and only when its picture file exists. The tests cover the skip countdown, opening the
 * advertisement page on tap, refreshing the stored page from the server, the first location fix
 * and its city, location errors, and the request for home scenes. The fixture routes two picture
 * URLs: one answers a 30x50 PNG and the other answers 404. The stored picture is 20 wide by
 * default, so pixelWidth shows whether a picture was downloaded or is the stored one.
 */
#include <gtest/gtest.h>

#include "app/LaunchImageViewController.h"
#include "platform/image/ImageCodec.h"
#include "platform/outside/Location.h"
#include "platform/outside/Maps.h"
#include "platform/outside/UrlOpener.h"
#include "platform/ui/AlertView.h"
#include "StartupFixture.h"
#include "support/Answers.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using test::okAnswer;
using namespace platform;
using test::Reply;

// Dereferences the optional result of encodePng, so the encoding must succeed.
std::string pngOf(int width, int height) { return *encodePng(Bitmap(width, height)); }

class LaunchScreenTest : public test::StartupFixture {
protected:
    LaunchScreenTest() {
        server.route("GET", "/boot/new.png", Reply{200, pngOf(30, 50), "image/png", {}});
        server.route("GET", "/boot/gone.png", Reply::text("", 404));
    }

    // Converts the harness clock from seconds to milliseconds, because boot page times are stored
    // as millisecond strings.
    double nowMs() { return harness.now() * 1000; }
    // The cast truncates toward zero, so 1500.9 becomes "1500".
    static std::string ms(double value) { return std::to_string(static_cast<long long>(value)); }

    // Defaults: a wait of 3 seconds, isIgnore "1", which leaves the skip button usable, and type
    // "0", which does not open a page on tap.
    ListBootPageModel page(std::string id, double up, double down) {
        ListBootPageModel p;
        p.id = std::move(id);
        p.upTime = ms(up);
        p.downTime = ms(down);
        p.waitTime = "3";
        p.isIgnore = "1";
        p.type = "0";
        p.image = "/boot/old.png";
        return p;
    }
    void storePicture(int width = 20, int height = 40) {
        ASSERT_TRUE(files::writeAtomically(picture(), pngOf(width, height)));
    }
    std::filesystem::path picture() { return harness.home() / "Documents" / "adsPic.png"; }
    // Builds a fresh controller and window each time, so every case reads its stored page and
    // picture anew. jumpClick only counts the calls.
    std::shared_ptr<LaunchImageViewController> show() {
        screen = std::make_shared<LaunchImageViewController>();
        screen->jumpClick = [this] { ++jumps; };
        window = test::showInWindow(screen);
        return screen;
    }
    // A single record goes in json::array({...}): GCC makes a braced single json an array, clang copies it.
    void answerBootPages(nlohmann::json pages) {
        server.route("POST", kBootPages, okAnswer({{"bootPageList", std::move(pages)}}));
    }

    std::shared_ptr<LaunchImageViewController> screen;
    std::shared_ptr<ui::Window> window;
    int jumps = 0;
};

// Both ends of the window count. A page ending now or starting now is shown, but one millisecond
// outside either end is not. A page inside its window but with no picture falls back to the
// built-in image, shows no skip button, and still reports a wait of 3.
TEST_F(LaunchScreenTest, TheAdvertisementShowsOnlyWithinItsWindowAndWithItsPicture) {
    struct Case {
        const char* name;
        double up, down;  // relative to now, in milliseconds
        bool picture;
        bool shown;
    };
    const Case cases[] = {
        {"EndsNow", -1000, 0, true, true},      {"EndedAMillisecondAgo", -1000, -1, true, false},
        {"StartsNow", 0, 1000, true, true},     {"StartsInAMillisecond", 1, 1000, true, false},
        {"NoPicture", -1000, 1000, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case stores its own page and removes the picture first, so no case inherits the
        // previous one's file.
        BootPageStore::saveListBootPageModel(page("7", nowMs() + c.up, nowMs() + c.down));
        std::filesystem::remove(picture());
        if (c.picture) storePicture();
        show();
        EXPECT_EQ(screen->showsAdvertisement, c.shown);
        if (c.shown) {
            EXPECT_EQ(screen->adImageView->image()->pixelWidth, 20);
            ASSERT_TRUE(screen->timeButton);
            EXPECT_EQ(screen->waitTime, 3);
        } else {
            EXPECT_EQ(screen->adImageView->image()->name, "launch_ads");
            EXPECT_FALSE(screen->timeButton);
            EXPECT_EQ(screen->waitTime, 3);
        }
        EXPECT_EQ(screen->adImageView->alpha(), 1);  // faded in
        EXPECT_TRUE(screen->prefersStatusBarHidden());
        EXPECT_TRUE(screen->mCustomBar()->isHidden());
    }
}

// The built-in picture ignores the stored 9 seconds and ends by the fourth tick, with no skip
// button. With 3 seconds, the title reads 3 at load and again after the first tick, then 2 and 1,
// and the jump comes one tick later. A wait of zero or a negative wait ends after one tick. A
// missing waitTime counts down from 5.
TEST_F(LaunchScreenTest, TheCountdownShowsTheSecondsLeftAndEndsOneTickAfterZero) {
    struct Case {
        const char* name;
        std::optional<std::string> waitTime;
        bool picture;
        double jumpAfter;
        std::vector<std::string> titles;  // the skip button at the load and after each tick before the jump
    };
    const Case cases[] = {
        {"BuiltInPicture", "9", false, 4, {}},
        {"ThreeSeconds", "3", true, 4, {"跳过 3s", "跳过 3s", "跳过 2s", "跳过 1s"}},
        {"Zero", "0", true, 1, {"跳过 0s"}},
        {"Negative", "-2", true, 1, {"跳过 -2s"}},
        {"NoDisplayTime", std::nullopt, true, 6, {"跳过 5s", "跳过 5s", "跳过 4s", "跳过 3s", "跳过 2s", "跳过 1s"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = page("7", nowMs() - 1, nowMs() + 100000);
        p.waitTime = c.waitTime;
        BootPageStore::saveListBootPageModel(p);
        std::filesystem::remove(picture());
        if (c.picture) storePicture();
        jumps = 0;
        show();
        std::vector<std::string> titles;
        // The title is recorded before each one-second advance. The loop stops at the first jump,
        // or after 10 ticks if there is none.
        for (int tick = 0; jumps == 0 && tick < 10; ++tick) {
            if (screen->timeButton) titles.push_back(screen->timeButton->currentTitle());
            harness.advance(1);
            if (jumps == 0) {
                EXPECT_LT(tick + 1, c.jumpAfter);
            }
        }
        EXPECT_EQ(jumps, 1);
        EXPECT_EQ(titles, c.titles);
        // Ten more seconds with no second jump show that the timer was stopped.
        harness.advance(10);
        EXPECT_EQ(jumps, 1);  // the timer stopped
    }
}

// Tapping the skip button jumps at once, and only once. With isIgnore "0" the button is hidden and
// cannot be tapped.
TEST_F(LaunchScreenTest, TheSkipButtonEndsAtOnceUnlessThePageMayNotBeSkipped) {
    BootPageStore::saveListBootPageModel(page("7", nowMs() - 1, nowMs() + 100000));
    storePicture();
    show();
    harness.advance(1);
    ASSERT_TRUE(test::tap(screen->timeButton));
    EXPECT_EQ(jumps, 1);
    harness.advance(10);
    EXPECT_EQ(jumps, 1);

    auto p = page("7", nowMs() - 1, nowMs() + 100000);
    p.isIgnore = "0";
    BootPageStore::saveListBootPageModel(p);
    show();
    EXPECT_TRUE(screen->timeButton->isHidden());
    EXPECT_FALSE(test::tap(screen->timeButton));
}

// Only a type "1" page over a downloaded picture opens the advertisement page. The countdown does
// not fire while that page is on top. The page title comes from the HTML title element. Its back
// button jumps once and removes the page.
TEST_F(LaunchScreenTest, ATapOpensThePageOfATypeOneAdvertisementAndItsBackButtonEndsTheLaunchScreen) {
    server.route("GET", "/ad.html", Reply::text("<html><title>春节活动</title></html>", 200, "text/html"));
    struct Case {
        const char* name;
        std::string type;
        bool picture;
        bool opens;
    };
    for (const auto& c : {Case{"TypeOne", "1", true, true}, Case{"OtherType", "2", true, false},
                          Case{"TypeOneUnderTheBuiltInPicture", "1", false, false}}) {
        SCOPED_TRACE(c.name);
        auto p = page("7", nowMs() - 1, nowMs() + 100000);
        p.type = c.type;
        p.url = server.url("/ad.html");
        BootPageStore::saveListBootPageModel(p);
        std::filesystem::remove(picture());
        if (c.picture) storePicture();
        jumps = 0;
        show();
        ASSERT_TRUE(test::tap(screen->adImageView));
        // Casting the top screen gives null when something other than the advertisement page is on
        // top.
        auto ads = std::dynamic_pointer_cast<LaunchAdsViewController>(test::topScreen());
        EXPECT_EQ(ads != nullptr, c.opens);
        if (!c.opens) continue;
        EXPECT_EQ(ads->urlString, server.url("/ad.html"));
        harness.advance(10);
        EXPECT_EQ(jumps, 0);  // the countdown does not go on under the page
        ASSERT_TRUE(harness.waitFor([&] { return !ads->webView->isLoading(); }));
        harness.runLoop().runUntilIdle();
        EXPECT_EQ(ads->mCustomBar()->titleLabel->text(), "春节活动");
        ASSERT_TRUE(test::tap(ads->mCustomBar()->leftButton));
        EXPECT_EQ(jumps, 1);
        EXPECT_FALSE(ads->view()->superview());
    }
}

TEST_F(LaunchScreenTest, TheAdvertisementPageShowsTheFailurePageForAFailureButNotForACancelledLoad) {
    auto ads = std::make_shared<LaunchAdsViewController>();
    // Port 1 on the loopback address is expected to refuse the connection, which produces a load
    // failure.
    ads->urlString = "https://127.0.0.1:1/ad.html";
    window = test::showInWindow(ads);
    ASSERT_TRUE(settle());
    EXPECT_EQ(test::viewsWithText("网络不给力哟!").size(), 1u);
    // The web view starts below the 64-point bar and fills the rest of the 667-high window, 603
    // points.
    EXPECT_EQ(ads->webView->frame(), (ui::Rect{0, 64, 375, 603}));

    // A cancelled load must not add a second failure page.
    ads->didFailLoadWithError(*ads->webView, {ui::WebError::kCancelled, "", ""});
    EXPECT_EQ(test::viewsWithText("网络不给力哟!").size(), 1u);
    ads->onLeftButtonAction();  // without a return block: nothing
    EXPECT_TRUE(ads->view()->superview());
}

// A refresh keeps the stored page when the id is unchanged, and keeps a new page only if its
// picture downloads or it has no picture. When the list has several pages, it takes the last one.
// An expired page or an empty list clears the stored page and the picture. A failed or rejected
// answer leaves everything as it was.
TEST_F(LaunchScreenTest, ARefreshKeepsTheNewestPageWithItsPictureForTheNextLaunch) {
    const double now = nowMs();
    auto stored = page("1", now - 10, now + 100000);
    BootPageStore::saveListBootPageModel(stored);
    storePicture(20, 40);
    show();  // keeps page "1"

    auto fresh = [&](std::string id, std::string image, double down) {
        return nlohmann::json{{"id", id},   {"isIgnore", "1"}, {"waitTime", "4"},   {"image", image},
                              {"type", "1"}, {"url", "u"},      {"city", "上海"},   {"upTime", ms(now)},
                              {"downTime", ms(down)}};
    };
    auto refresh = [&] {
        // The city passed in is sent as the request's form value.
        screen->getLaunchImage("上海");
        ASSERT_TRUE(settle());
    };

    // The same id changes nothing, even when the rest differs.
    answerBootPages(nlohmann::json::array({fresh("1", "/boot/new.png", now + 5)}));
    refresh();
    EXPECT_EQ(BootPageStore::getListBootPageModel().downTime, stored.downTime);
    EXPECT_EQ(decodeImage(*files::read(picture()))->pixelWidth, 20);
    EXPECT_EQ(server.lastRequest()->formValue("city"), "上海");

    // A new page whose picture cannot be had is not kept: the old page stays with its own picture.
    answerBootPages(nlohmann::json::array({fresh("2", "/boot/gone.png", now + 5000)}));
    refresh();
    EXPECT_EQ(BootPageStore::getListBootPageModel().id, "1");
    EXPECT_EQ(decodeImage(*files::read(picture()))->pixelWidth, 20);

    // The last page of the list is taken; it is kept once its picture is saved.
    answerBootPages({fresh("3", "/boot/gone.png", now + 5000), fresh("4", "/boot/new.png", now + 5000)});
    refresh();
    EXPECT_EQ(BootPageStore::getListBootPageModel().id, "4");
    EXPECT_EQ(BootPageStore::getListBootPageModel().waitTime, "4");
    EXPECT_EQ(decodeImage(*files::read(picture()))->pixelWidth, 30);

    // A new page without a picture is kept and the picture goes.
    answerBootPages(nlohmann::json::array({fresh("5", "", now + 5000)}));
    refresh();
    EXPECT_EQ(BootPageStore::getListBootPageModel().id, "5");
    EXPECT_FALSE(std::filesystem::exists(picture()));

    // An expired page or an empty list removes the page and the picture.
    for (const auto& pages : {nlohmann::json::array({fresh("6", "/boot/new.png", now - 1)}), nlohmann::json::array()}) {
        BootPageStore::saveListBootPageModel(stored);
        storePicture();
        answerBootPages(pages);
        refresh();
        // An empty id shows that no page remains stored. The defaults check confirms that its
        // downTime key was removed as well.
        EXPECT_FALSE(BootPageStore::getListBootPageModel().id);
        EXPECT_FALSE(harness.defaults().contains("downTime"));
        EXPECT_FALSE(std::filesystem::exists(picture()));
    }

    // A failed request changes nothing, nor does an answer nested 100,000 levels deep, which is refused whole.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const auto& reply :
         {Reply::json({{"code", "500"}, {"msg", "x"}}),
          Reply::text(R"({"code":"200","data":{"bootPageList":)" + deep + "}}", 200, "application/json")}) {
        BootPageStore::saveListBootPageModel(stored);
        storePicture();
        server.route("POST", kBootPages, reply);
        refresh();
        EXPECT_EQ(BootPageStore::getListBootPageModel().id, "1");
        EXPECT_TRUE(std::filesystem::exists(picture()));
    }
}

// One location fix is enough, and updates stop after it. Coordinates are written with six
// decimals. A city ending in the suffix loses it. An empty city falls back to the province, and a
// city without the suffix is kept as it is. Reverse geocoding asks for a radius of 1000 and no
// extension. The city goes to the global state, to the defaults, and to the boot-page request.
TEST_F(LaunchScreenTest, TheFirstFixGivesThePositionAndTheCityCutAtItsSuffix) {
    auto& location = SimulatedLocationService::installed();
    location.position = Coordinate{31.2304, 121.4737};
    auto& maps = SimulatedMapServices::installed();
    struct Case {
        std::string city, province, expected;
    };
    for (const auto& c : {Case{"上海市", "上海市", "上海"}, Case{"", "北京市", "北京"}, Case{"拉萨", "西藏自治区", "拉萨"}}) {
        SCOPED_TRACE(c.expected);
        maps.address = ReGeocode{"", {c.province, c.city, "", "", "", ""}};
        show();
        screen->downImg();
        ASSERT_TRUE(settle());
        EXPECT_EQ(location.updatingCount(), 0u);  // one fix is enough
        EXPECT_EQ(global().currentLocation["longitude"], "121.473700");
        EXPECT_EQ(global().currentLocation["latitude"], "31.230400");
        EXPECT_EQ(global().locationCityName, c.expected);
        EXPECT_EQ(harness.defaults().string("locationCityName"), c.expected);
        EXPECT_EQ(server.lastRequest()->formValue("city"), c.expected);
        ASSERT_FALSE(maps.reGeocodeRequests.empty());
        EXPECT_EQ(maps.reGeocodeRequests.back().radius, 1000);
        EXPECT_FALSE(maps.reGeocodeRequests.back().requireExtension);
    }

    // Location services off: the stored page and its picture go.
    location.enabled = false;
    BootPageStore::saveListBootPageModel(page("1", nowMs() - 1, nowMs() + 1000));
    storePicture();
    screen->downImg();
    EXPECT_FALSE(harness.defaults().contains("id"));
    EXPECT_FALSE(std::filesystem::exists(picture()));
}

// Any location failure shows an error alert. A denied client gets an alert whose first button
// opens the location settings URL.
TEST_F(LaunchScreenTest, ALocationFailureAlertsAndADeniedClientIsOfferedTheSettings) {
    auto& location = SimulatedLocationService::installed();
    show();
    screen->downImg();
    location.fail({LocationError::LocationUnknown, ""});
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->title(), "定位出错");
    ASSERT_TRUE(test::pressAlertButton("确定"));

    location.setAuthorizationStatus(AuthorizationStatus::Denied);
    screen->downImg();
    harness.runLoop().runUntilIdle();  // the denied manager fails
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->title(), "打开“定位服务”来允许“沐岚租车”确定您的位置");
    EXPECT_EQ(test::topAlert()->buttonTitleAtIndex(0), "设置");
    ASSERT_TRUE(test::pressAlertButton("设置"));
    ASSERT_FALSE(UrlOpener::shared().requests().empty());
    EXPECT_EQ(UrlOpener::shared().requests().back().url, "prefs:root=LOCATION_SERVICES");
}

// Without a token, no scenes request is sent. With one, the request carries the selected city and
// its coordinates, and the answer fills homeSenceArray. A located position replaces the city's
// coordinates. When the position has no latitude, the request is still sent, with only the
// longitude, as the count of 3 shows.
TEST_F(LaunchScreenTest, ALoggedInUserGetsTheHomeScenesForTheSelectedCity) {
    server.route("POST", kScenes, okAnswer({{"scene", {{{"id", "s1"}, {"templateName", "热门"}}}}}));
    global().selectedCity = CityModel{};
    global().selectedCity->dicName = "杭州";
    global().selectedCity->latitude = "30.27";
    global().selectedCity->longitude = "120.15";
    show();  // no session: nothing asked
    ASSERT_TRUE(settle());
    EXPECT_EQ(served(kScenes), 0u);

    global().userModel.token = "tok";
    global().userModel.carownerType = "4";
    show();
    ASSERT_TRUE(settle());
    ASSERT_EQ(served(kScenes), 1u);
    auto sent = *server.lastRequest();
    EXPECT_EQ(sent.formValue("city"), "杭州");
    EXPECT_EQ(sent.formValue("latitude"), "30.27");
    EXPECT_EQ(sent.formValue("longitude"), "120.15");
    EXPECT_EQ(sent.formValue("loginType"), "1");
    ASSERT_TRUE(global().homeSenceArray);
    EXPECT_EQ(global().homeSenceArray->at(0).templateName, "热门");

    // A located position goes first; one that lost its latitude sends none rather than failing.
    global().currentLocation = {{"longitude", "121.47"}, {"latitude", "31.23"}};
    show();
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.lastRequest()->formValue("latitude"), "31.23");
    EXPECT_EQ(server.lastRequest()->formValue("longitude"), "121.47");
    global().currentLocation = {{"longitude", "121.47"}};
    show();
    ASSERT_TRUE(settle());
    ASSERT_EQ(served(kScenes), 3u);
    EXPECT_EQ(server.lastRequest()->formValue("longitude"), "121.47");
}

}  // namespace
}  // namespace mulan
