#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/image/Bitmap.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace mulan::ui {
class ImageView;
}

// Remote images on the web host.
namespace mulan::remoteImage {

// The address of a server image path ("/upload/car/12.jpg"): the web host's base address, then the path, with
// "_<size>" before the extension for a size variant. Absent for an absent or empty path.
std::optional<std::string> imageURLWithPath(const std::optional<std::string>& path,
                                            std::optional<unsigned long> size = std::nullopt);
// The size variant for an image view `width` points wide: the first of 64, 128, 256 and 512 that is at least
// twice the whole width, else 512.
unsigned long imageSizeForWidth(double width);

using ImageCompletion = std::function<void(platform::Image)>;
// Shows the placeholder at once and loads the server image into the view. The variants with a placeholder
// name always ask for the plain image; the one with a placeholder image asks for the size variant that fits
// the view's width when `autoSize` holds.
void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView, const std::string& placeholder);
void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView, const std::string& placeholder,
                     bool autoSize);
void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView, const std::string& placeholder,
                     bool autoSize, ImageCompletion completed);
void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView,
                     const platform::Image& placeholderImage, bool autoSize, ImageCompletion completed);
// With the placeholder "default-carImage" (first setting the content mode, and clipping).
void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView);
void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView, ui::ContentMode contentMode);
// A new clipping image view with the frame (aspect-fill unless said), loaded and added to `superView`.
std::shared_ptr<ui::ImageView> loadImageViewWithURL(const std::optional<std::string>& path,
                                                    const ui::Rect& imageViewFrame, ui::View& superView);
std::shared_ptr<ui::ImageView> loadImageViewWithURL(const std::optional<std::string>& path,
                                                    const ui::Rect& imageViewFrame, ui::View& superView,
                                                    ui::ContentMode contentMode);

}  // namespace mulan::remoteImage
