#include "Services/Singleton/JXSingleton.h"

#include <mutex>

#include "platform/Services.h"
#include "platform/net/HttpEngine.h"

namespace mulan {

JXSingleton::JXSingleton() { buildOverlay(); }

JXSingleton::~JXSingleton() { timer.cancel(); }

JXSingleton& JXSingleton::shareInstance() {
    static std::mutex creation;
    std::lock_guard lock(creation);
    return platform::Services::current().get<JXSingleton>([] { return std::make_shared<JXSingleton>(); });
}

platform::HttpEngine& JXSingleton::networkEngine() { return platform::HttpEngine::shared(); }

void JXSingleton::buildOverlay() {}

void JXSingleton::startLoading() { startLoadingInView(nullptr); }

void JXSingleton::startLoadingInView(const std::shared_ptr<ui::View>& /*view*/) {
    loadingCount += 1;
    if (!timer.isValid()) {
        timer = platform::RunLoop::main().every(kFrameInterval, [this] { handleTimer(); });
        timer.fire();
    }
}

void JXSingleton::handleTimer() { TimeNum += 1; }

void JXSingleton::stopLoading() {
    if (loadingCount > 0) {
        loadingCount -= 1;
        if (loadingCount > 0) return;
    }
    timer.cancel();
    timer = {};
}

}  // namespace mulan
