#include "home/HomeImages.h"

#include "Utils/RemoteImage.h"
#include "platform/Services.h"
#include "platform/base/Config.h"

namespace mulan::home {

std::string webAddress(const std::optional<std::string>& path) {
    return "https://" + platform::Services::current().config().string("webHost") + path.value_or("");
}

void loadTileImage(ui::Button& button, const std::optional<std::string>& path) {
    // A row filled again before the picture came shows its new scene's picture: the button drops the late one.
    const std::string url = path.value_or("").empty() ? std::string() : webAddress(path);
    button.setBackgroundImageWithURL(url, ui::imageNamed("default-carImage"));
}

void showBuiltInTile(ui::Button& button, const char* builtIn) {
    button.setBackgroundImage(builtIn ? ui::imageNamed(builtIn) : nullptr);
}

void loadImage(ui::ImageView& imageView, const std::optional<std::string>& path, const char* placeholder) {
    remoteImage::setImageWithURL(path, imageView, placeholder);
}

}  // namespace mulan::home
