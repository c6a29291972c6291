/*
 * Installs the image loaders before launching the delegate, so images loaded during launch have
 * them.
 */
#include "app/ApplicationMain.h"

#include "app/AppDelegate.h"
#include "platform/ui/ImageLoading.h"

namespace mulan {

bool applicationMain(const nlohmann::json& launchOptions) {
    ui::installImageLoaders();
    return AppDelegate::shared().didFinishLaunchingWithOptions(launchOptions);
}

}  // namespace mulan
