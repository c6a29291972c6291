#include "home/HomeImages.h"

#include <memory>

#include "Utils/RemoteImage.h"
#include "platform/Services.h"
#include "platform/base/Config.h"
#include "platform/base/WeakBind.h"

namespace mulan::home {

namespace {
// The key under which a tile keeps the address it is loading.
const char kTileURLKey = 0;
}  // namespace

std::string webAddress(const std::optional<std::string>& path) {
    return "https://" + platform::Services::current().config().string("webHost") + path.value_or("");
}

void loadTileImage(ui::Button& button, const std::optional<std::string>& path) {
    button.setBackgroundImage(ui::imageNamed("default-carImage"));
    const std::string url = webAddress(path);
    button.setAssociatedObject(&kTileURLKey, std::make_shared<std::string>(url));
    auto loader = ui::ImageLoaders::shared().remote;
    if (!loader || path.value_or("").empty()) return;
    loader(url, bindWeak(button, [url](ui::Button& tile, ui::Image image) {
        if (!image) return;
        // A row filled again before the picture came shows its new scene's picture.
        auto current = std::static_pointer_cast<std::string>(tile.associatedObject(&kTileURLKey));
        if (current && *current == url) tile.setBackgroundImage(image);
    }));
}

void showBuiltInTile(ui::Button& button, const char* builtIn) {
    button.setAssociatedObject(&kTileURLKey, nullptr);
    button.setBackgroundImage(builtIn ? ui::imageNamed(builtIn) : nullptr);
}

void loadImage(ui::ImageView& imageView, const std::optional<std::string>& path, const char* placeholder) {
    remoteImage::setImageWithURL(path, imageView, placeholder);
}

}  // namespace mulan::home
