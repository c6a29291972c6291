#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Services/Models/SearchModels.h"

namespace mulan {

namespace ui {
class PanGestureRecognizer;
class ViewController;
}  // namespace ui
class HomeViewController;

// The side menu as the home screen holds it: the menu's screen (its view lies over the home's) and its two moves.
struct HomeSideMenu {
    std::shared_ptr<ui::ViewController> screen;
    std::function<void()> showHideSidebar;
    std::function<void(ui::PanGestureRecognizer&)> panDetected;
};

// What the home screen needs of the application above it, installed by the application at start-up (an unset
// entry does nothing): the side menu made for a home screen, the Spotlight index of hot brands, and the push
// message kept until a home screen was up.
struct HomeFrame {
    std::function<HomeSideMenu(const std::shared_ptr<HomeViewController>& home)> makeSideMenu;
    std::function<void(const std::vector<CoreSpotlightModel>& brands)> saveHotBrands;
    std::function<void()> actOnPendingPush;
    // The application's last push message as "PushNotification" carries one ({"actionType", "paramId"}).
    std::function<nlohmann::json()> lastPushMessage;

    // The entries of the installed platform services.
    static HomeFrame& current();
    static void install(HomeFrame frame);
};

}  // namespace mulan
