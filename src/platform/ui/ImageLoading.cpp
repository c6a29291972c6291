#include "platform/ui/ImageLoading.h"

#include "platform/image/ImageDownloader.h"
#include "platform/image/NamedImages.h"
#include "platform/ui/ImageView.h"

namespace mulan::ui {

// Fills the shared image loaders, taking named images from platform::imageNamed and remote ones
// from the shared image downloader, which gets the callback as it is.
void installImageLoaders() {
    auto& loaders = ImageLoaders::shared();
    loaders.named = [](std::string_view name) { return platform::imageNamed(name); };
    loaders.remote = [](const std::string& url, std::function<void(Image)> done) {
        platform::ImageDownloader::shared().download(url, std::move(done));
    };
}

}  // namespace mulan::ui
