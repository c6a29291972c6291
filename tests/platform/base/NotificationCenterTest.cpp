/*
 * Checks the shared notification center: a post reaches only the observers registered under its
 * name, carrying the posted object and user info. An observer registered with a shared_ptr owner
 * goes away when that owner is released. One registered with a raw pointer stays until
 * removeObserver is called for that pointer. One removed while a delivery is running is not called
 * by that delivery.
 */
#include <gtest/gtest.h>

#include "support/AppHarness.h"

namespace mulan::platform {
namespace {

TEST(NotificationCenterTest, DeliversToObserversOfTheNameWithObjectAndUserInfo) {
    test::AppHarness app;
    auto& center = NotificationCenter::defaultCenter();
    auto owner = std::make_shared<int>(0);
    std::string city;
    nlohmann::json info;
    center.addObserver(owner, "LaunchImageNotification", [&](const Notification& note) {
        // std::any_cast throws std::bad_any_cast unless the object holds exactly std::string, so
        // the post below wraps the literal in std::string rather than passing a const char*.
        city = std::any_cast<std::string>(note.object);
    });
    center.addObserver(owner, "AlipayResult", [&](const Notification& note) { info = note.userInfo; });

    center.post("LaunchImageNotification", std::string("杭州"));
    center.post("AlipayResult", {}, {{"code", "9000"}});
    // No observer listens for this name, so neither city nor info may change.
    center.post("Unrelated");

    EXPECT_EQ(city, "杭州");
    EXPECT_EQ(info["code"], "9000");
}

TEST(NotificationCenterTest, ObserversGoAwayWithTheirOwnerOrOnRemoval) {
    test::AppHarness app;
    auto& center = NotificationCenter::defaultCenter();
    int calls = 0;
    auto owner = std::make_shared<int>(0);
    center.addObserver(owner, "ReloadOrder", [&](const Notification&) { ++calls; });
    int explicitOwner = 0;
    center.addObserver(&explicitOwner, "ReloadOrder", [&](const Notification&) { ++calls; });
    center.post("ReloadOrder");
    EXPECT_EQ(calls, 2);

    // Releasing the last shared_ptr drops the first observer without any removeObserver call, so
    // the next post raises calls only from 2 to 3.
    owner.reset();
    center.post("ReloadOrder");
    EXPECT_EQ(calls, 3);

    center.removeObserver(&explicitOwner);
    center.post("ReloadOrder");
    EXPECT_EQ(calls, 3);
    // A count of 0 shows both entries are gone from the center, not just silenced.
    EXPECT_EQ(center.observerCount("ReloadOrder"), 0u);
}

TEST(NotificationCenterTest, AnObserverRemovedDuringDeliveryIsNotCalled) {
    test::AppHarness app;
    auto& center = NotificationCenter::defaultCenter();
    int first = 0, second = 0;
    int a = 0, b = 0;
    center.addObserver(&a, "RefreshValidate", [&](const Notification&) {
        ++first;
        // b is removed while a's observer is running, and second must stay 0, so each post has to
        // check that an observer is still registered before calling it.
        center.removeObserver(&b);
    });
    center.addObserver(&b, "RefreshValidate", [&](const Notification&) { ++second; });
    center.post("RefreshValidate");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

}  // namespace
}  // namespace mulan::platform
