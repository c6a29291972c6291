/*
 * Builds web-host addresses for server image paths, optionally with a size suffix chosen from the
 * view's width, and hands them to image views together with a placeholder. The setImageWithURL
 * overloads chain down to two that call the view: the placeholder-name one, which never sends a
 * size, and the placeholder-image one, which does when autoSize holds. An absent path becomes an
 * empty address, so the view is still asked to load, with that empty address and the placeholder.
 */
#include "Utils/RemoteImage.h"

#include <cmath>

#include "platform/Services.h"
#include "platform/ui/ImageView.h"

namespace mulan::remoteImage {

namespace {

constexpr const char* kDefaultCarImage = "default-carImage";

}  // namespace

std::optional<std::string> imageURLWithPath(const std::optional<std::string>& path,
                                                                      std::optional<unsigned long> size) {
    if (!path || path->empty()) return std::nullopt;
    // A path that does not begin with "/" would otherwise run into the host name.
    std::string relative = path->front() == '/' ? *path : "/" + *path;
    std::string extension;
    const std::size_t slash = relative.rfind('/');
    const std::size_t dot = relative.rfind('.');
    // The dot must lie after the first character of the last path segment, so "/a.b/c" and
    // "/.hidden" get no extension; "/upload/car/12.jpg" with size 128 becomes
    // "/upload/car/12_128.jpg" on the host.
    if (dot != std::string::npos && dot > slash + 1) {
        extension = relative.substr(dot);
        relative.resize(dot);
    }
    std::string url = "https://" + platform::Services::current().config().string("webHost") + relative;
    if (size) url += "_" + std::to_string(*size);
    return url + extension;
}

unsigned long imageSizeForWidth(double width) {
    // The width is cut to whole points before doubling: 50.7 gives 100 and size 128, and 200 gives
    // 400 and size 512.
    const double twice = 2.0 * std::trunc(width);
    for (const unsigned long size : {64ul, 128ul, 256ul}) {
        if (static_cast<double>(size) >= twice) return size;
    }
    return 512;
}

void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView,
                                               const std::string& placeholder) {
    setImageWithURL(path, imageView, placeholder, true);
}

void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView,
                                               const std::string& placeholder, bool autoSize) {
    setImageWithURL(path, imageView, placeholder, autoSize, nullptr);
}

void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView,
                                               const std::string& placeholder, bool /*autoSize*/,
                                               ImageCompletion completed) {
    // The placeholder is looked up by name, and the address has no size suffix whatever autoSize
    // says.
    imageView.setImageWithURL(imageURLWithPath(path).value_or(""), ui::imageNamed(placeholder), std::move(completed));
}

void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView,
                                               const platform::Image& placeholderImage, bool autoSize,
                                               ImageCompletion completed) {
    std::optional<unsigned long> size;
    // The size comes from the frame as it is now, so a view of width 0 gets the 64 variant.
    if (autoSize) size = imageSizeForWidth(imageView.frame().width());
    imageView.setImageWithURL(imageURLWithPath(path, size).value_or(""), placeholderImage, std::move(completed));
}

void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView) {
    setImageWithURL(path, imageView, kDefaultCarImage);
}

void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView,
                                               ui::ContentMode contentMode) {
    imageView.setContentMode(contentMode);
    // Clipping keeps an aspect-fill image from drawing beyond the view's bounds.
    imageView.setClipsToBounds(true);
    setImageWithURL(path, imageView);
}

std::shared_ptr<ui::ImageView> loadImageViewWithURL(const std::optional<std::string>& path,
                                                                             const ui::Rect& imageViewFrame,
                                                                             ui::View& superView) {
    return loadImageViewWithURL(path, imageViewFrame, superView, ui::ContentMode::AspectFill);
}

std::shared_ptr<ui::ImageView> loadImageViewWithURL(const std::optional<std::string>& path,
                                                                             const ui::Rect& imageViewFrame,
                                                                             ui::View& superView,
                                                                             ui::ContentMode contentMode) {
    // The view is set up and already loading before it joins superView.
    auto imageView = std::make_shared<ui::ImageView>(imageViewFrame);
    setImageWithURL(path, *imageView, contentMode);
    superView.addSubview(imageView);
    return imageView;
}

}  // namespace mulan::remoteImage
