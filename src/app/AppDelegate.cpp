#include "app/AppDelegate.h"

#include "platform/Services.h"

namespace mulan {

AppDelegate& AppDelegate::shared() {
    return platform::Services::current().get<AppDelegate>([] { return std::make_shared<AppDelegate>(); });
}

}  // namespace mulan
