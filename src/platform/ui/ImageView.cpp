/*
 * Holds the image loaders facility, the bundle image lookup and the image view. setImage and
 * setImageWithURL both reset the URL and the awaiting flag. A later setImage therefore makes a
 * pending remote answer be dropped, because the answer checks that the view's URL is still the one
 * it asked for.
 */
#include "platform/ui/ImageView.h"

#include "platform/Services.h"

namespace mulan::ui {

ImageLoaders& ImageLoaders::shared() {
    return platform::Services::current().get<ImageLoaders>([] { return std::make_shared<ImageLoaders>(); });
}

Image imageNamed(std::string_view name) {
    // The loaders are asked only when services are installed; otherwise, or when the loader finds
    // nothing, the name goes on an empty placeholder.
    if (platform::Services::isInstalled()) {
        if (auto& named = ImageLoaders::shared().named) {
            if (auto image = named(name)) return image;
        }
    }
    auto placeholder = std::make_shared<platform::Bitmap>();
    placeholder->name = std::string(name);
    return placeholder;
}

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(Image image) : ImageView(Rect{}) {
    setImage(std::move(image));
    sizeToFit();
}

std::string ImageView::outlineDescription() const {
    std::string text;
    if (image_ && !image_->name.empty()) text = "image=" + image_->name;
    if (!url_.empty()) text += (text.empty() ? "" : " ") + std::string("url=") + url_;
    if (animating_) text += (text.empty() ? "" : " ") + std::string("animating");
    return text;
}

void ImageView::setImage(Image image) {
    image_ = std::move(image);
    url_.clear();
    awaitingRemote_ = false;
}

void ImageView::setImageWithURL(const std::string& url, Image placeholder, std::function<void(Image)> completion) {
    image_ = std::move(placeholder);
    url_ = url;
    awaitingRemote_ = false;
    // With no URL, no services or no remote loader, the placeholder stays and the completion is
    // never called.
    if (url.empty() || !platform::Services::isInstalled() || !ImageLoaders::shared().remote) return;
    awaitingRemote_ = true;
    std::weak_ptr<View> weak = weak_from_this();
    ImageLoaders::shared().remote(url, [weak, url, completion = std::move(completion)](Image loaded) {
        auto self = std::static_pointer_cast<ImageView>(weak.lock());
        if (self && self->url_ == url) {
            self->awaitingRemote_ = false;
            // A failed load keeps the placeholder, and the completion still runs even when the
            // view is gone or has moved on.
            if (loaded) self->image_ = loaded;
        }
        if (completion) completion(loaded);
    });
}

Size ImageView::sizeThatFits(Size) const {
    if (!image_) return {};
    return {image_->width(), image_->height()};
}

}  // namespace mulan::ui
