#pragma once

#include <cstdint>
#include <memory>

#include "Services/Singleton/GlobalModel.h"
#include "platform/base/RunLoop.h"

namespace mulan {

class SqliteDatabase;

namespace platform {
class HttpEngine;
}
namespace ui {
class View;
class ImageView;
}

// The one object of a run of the client: the global state, the HTTP engine bound to the API host, the public
// database, and the counted full-screen loading overlay with its two-frame animation. Made on first use; one per
// run of the platform services (a restart of the client makes a new one).
class JXSingleton {
public:
    static constexpr double kFrameInterval = 0.2;   // seconds between animation frames
    static constexpr double kOverlayTop = 64;       // the navigation bar above the overlay stays usable
    static constexpr double kBoxSize = 100;
    static constexpr int kOverlayTag = 10000;

    JXSingleton();
    ~JXSingleton();
    JXSingleton(const JXSingleton&) = delete;
    JXSingleton& operator=(const JXSingleton&) = delete;

    // The instance of the running client, made on the first call (safe from any thread).
    static JXSingleton& shareInstance();

    GlobalModel global;
    // The engine every request runs through.
    platform::HttpEngine& networkEngine();
    // The public database, checked against the shipped one and opened when the singleton is made.
    std::shared_ptr<SqliteDatabase> publicDB();

    // Overlay state.
    std::uint64_t loadingCount = 0;
    std::shared_ptr<ui::View> progressView;
    std::shared_ptr<ui::ImageView> imageView1;  // "common_loading_01"
    std::shared_ptr<ui::ImageView> imageView2;  // "common_loading_02"
    std::int32_t TimeNum = 0;                   // animation steps so far; never reset
    platform::Timer timer;

    // Raises the count and shows the overlay on the application window (whichever view is given).
    void startLoading();
    void startLoadingInView(const std::shared_ptr<ui::View>& view);
    // Lowers the count; at zero hides the overlay and stops the animation (and the network-activity indicator,
    // unless a request is still in flight).
    void stopLoading();

    // Requests in flight, counted like the overlay: the status bar's network-activity indicator shows while there
    // is one.
    std::uint64_t networkActivityCount = 0;
    void networkActivityStarted();
    void networkActivityEnded();
    // One animation step: the two frames take turns.
    void handleTimer();

private:
    void buildOverlay();
};

}  // namespace mulan
