#include "Services/Singleton/JXSingleton.h"

#include <mutex>

#include "Services/AppHooks.h"
#include "Services/Database/LocalDatabases.h"
#include "platform/Services.h"
#include "platform/net/HttpEngine.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

namespace mulan {

JXSingleton::JXSingleton() {
    LocalDatabases::shared();  // copies or replaces the working file when needed and opens it
    buildOverlay();
}

JXSingleton::~JXSingleton() { timer.cancel(); }

JXSingleton& JXSingleton::shareInstance() {
    static std::mutex creation;
    std::lock_guard lock(creation);
    return platform::Services::current().get<JXSingleton>([] { return std::make_shared<JXSingleton>(); });
}

platform::HttpEngine& JXSingleton::networkEngine() { return platform::HttpEngine::shared(); }

std::shared_ptr<SqliteDatabase> JXSingleton::publicDB() { return LocalDatabases::shared().publicDB; }

// The overlay covers the screen below the navigation bar and takes its touches; a 100-point box in the screen's
// centre shows the two frames. It joins the application window when it is first shown, and stays there, hidden
// while not in use.
void JXSingleton::buildOverlay() {
    const auto screen = ui::Application::shared().screen().size;
    progressView = std::make_shared<ui::View>(ui::Rect{0, kOverlayTop, screen.width, screen.height - kOverlayTop});
    progressView->setTag(kOverlayTag);
    auto box = std::make_shared<ui::View>(ui::Rect{(screen.width - kBoxSize) / 2,
                                                   (screen.height - kBoxSize) / 2 - kOverlayTop, kBoxSize, kBoxSize});
    progressView->addSubview(box);
    imageView1 = std::make_shared<ui::ImageView>(ui::imageNamed("common_loading_01"));
    imageView2 = std::make_shared<ui::ImageView>(ui::imageNamed("common_loading_02"));
    for (const auto& frame : {imageView1, imageView2}) {
        frame->setFrame({0, 0, kBoxSize, kBoxSize});
        box->addSubview(frame);
    }
    imageView1->setHidden(true);
    progressView->setHidden(true);
}

void JXSingleton::startLoading() { startLoadingInView(nullptr); }

// The view is not used: the overlay always sits on the application window, in front of whatever root screen was
// put there since it was last shown.
void JXSingleton::startLoadingInView(const std::shared_ptr<ui::View>& /*view*/) {
    loadingCount += 1;
    if (auto window = AppHooks::window()) window->addSubview(progressView);
    progressView->setHidden(false);
    if (!timer.isValid()) {
        // The shared instance lives as long as the process, so the frame timer may hold it plainly.
        timer = platform::RunLoop::main().every(kFrameInterval, [this] { handleTimer(); });
        timer.fire();
    }
}

void JXSingleton::handleTimer() {
    const bool even = TimeNum % 2 == 0;
    imageView1->setHidden(even);
    imageView2->setHidden(!even);
    TimeNum += 1;
}

void JXSingleton::stopLoading() {
    if (loadingCount > 0) {
        loadingCount -= 1;
        if (loadingCount > 0) return;
    }
    progressView->setHidden(true);
    timer.cancel();
    timer = {};
    if (networkActivityCount > 0) return;
    if (auto* application = ui::Application::find()) application->setNetworkActivityIndicatorVisible(false);
}

void JXSingleton::networkActivityStarted() {
    networkActivityCount += 1;
    if (auto* application = ui::Application::find()) application->setNetworkActivityIndicatorVisible(true);
}

void JXSingleton::networkActivityEnded() {
    if (networkActivityCount > 0) networkActivityCount -= 1;
    if (networkActivityCount > 0) return;
    if (auto* application = ui::Application::find()) application->setNetworkActivityIndicatorVisible(false);
}

}  // namespace mulan
