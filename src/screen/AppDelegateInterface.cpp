/*
 * Keeps one process-wide maker, and the platform services build the delegate from it on first
 * request.
 */
#include "screen/AppDelegateInterface.h"

#include "platform/Services.h"

namespace mulan {

namespace {

AppDelegateInterface::Maker& installedMaker() {
    static AppDelegateInterface::Maker maker;
    return maker;
}

}  // namespace

AppDelegateInterface& AppDelegateInterface::current() {
    return platform::Services::current().get<AppDelegateInterface>([] {
        // An empty maker, which is the default, yields a plain AppDelegateInterface instead.
        if (const auto& make = installedMaker()) return make();
        return std::make_shared<AppDelegateInterface>();
    });
}

bool AppDelegateInterface::installMaker(Maker maker) {
    installedMaker() = std::move(maker);
    return true;
}

}  // namespace mulan
