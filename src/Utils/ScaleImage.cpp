/*
 * Resizes images by redrawing them onto a new scale-1 bitmap. scaleImage fits an image by its
 * orientation, and imageByScalingToMaxSize brings the shorter side to 640 through the
 * cover-and-crop method. All three methods end in redraw, which returns null for a canvas over the
 * platform's size limit.
 */
#include "Utils/ScaleImage.h"

#include <cmath>

#include "platform/image/ImageCodec.h"
#include "platform/image/ImageOps.h"

namespace mulan {

namespace {

constexpr double kMaxShorterSide = 640;

// A new bitmap of canvasWidth × canvasHeight points at scale 1, with the image stretched over the rectangle.
platform::Image redraw(const platform::Bitmap& image, double canvasWidth, double canvasHeight, double x, double y,
                       double width, double height) {
    // Written as negated less-than tests, the check also refuses a NaN side.
    if (!(canvasWidth < platform::kMaxImageSide + 1.0) || !(canvasHeight < platform::kMaxImageSide + 1.0)) return nullptr;
    const int pixelWidth = static_cast<int>(std::lround(canvasWidth));
    const int pixelHeight = static_cast<int>(std::lround(canvasHeight));
    if (image.empty() || !platform::isAcceptableImageSize(pixelWidth, pixelHeight)) return nullptr;
    auto canvas = std::make_shared<platform::Bitmap>(pixelWidth, pixelHeight, 1.0);
    platform::drawImage(*canvas, image, x, y, width, height);
    return canvas;
}

// NaN, infinite and non-positive sides count as 0, and huge ones are capped before the cast to
// int.
int wholePoints(double side) { return std::isfinite(side) && side > 0 ? static_cast<int>(std::min(side, 1e9)) : 0; }

}  // namespace

platform::Image ScaleImage::scaleImage(const platform::Image& image, double width, double height) {
    if (!image) return image;
    const int w = wholePoints(image->width());
    const int h = wholePoints(image->height());
    if (h <= height && w <= width) return image;
    float newWidth, newHeight;
    // 700 × 700 into 600 × 800 is not landscape, so it gets height 800 and width 800; 1000 × 500
    // gets 600 × 300.
    if (h < w) {
        newWidth = static_cast<float>(width);
        newHeight = newWidth * (static_cast<float>(h) / static_cast<float>(w));
    } else {
        newHeight = static_cast<float>(height);
        newWidth = newHeight * (static_cast<float>(w) / static_cast<float>(h));
    }
    return redraw(*image, newWidth, newHeight, 0, 0, newWidth, newHeight);
}

platform::Image ScaleImage::imageByScalingToMaxSize(const platform::Image& image) {
    if (!image || image->width() < kMaxShorterSide) return image;
    const double w = image->width(), h = image->height();
    // 1280 × 960 becomes 853.3 × 640, the same ratio, so the crop that follows cuts nothing.
    if (w > h) return imageByScalingAndCroppingForSourceImage(image, w * kMaxShorterSide / h, kMaxShorterSide);
    return imageByScalingAndCroppingForSourceImage(image, kMaxShorterSide, h * kMaxShorterSide / w);
}

platform::Image ScaleImage::imageByScalingAndCroppingForSourceImage(const platform::Image& image, double width,
                                                                    double height) {
    if (!image) return image;
    const double w = image->width(), h = image->height();
    // An image already at the target size is still redrawn, giving it scale 1 like the other
    // results.
    if (w == width && h == height) return redraw(*image, width, height, 0, 0, width, height);
    if (!(w > 0) || !(h > 0)) return nullptr;
    const double widthFactor = width / w;
    const double heightFactor = height / h;
    const double factor = std::max(widthFactor, heightFactor);
    const double scaledWidth = w * factor, scaledHeight = h * factor;
    double x = 0, y = 0;
    // The larger factor covers the target, and the other side is centred by a negative offset: 800
    // × 600 into 400 × 400 uses 0.667 and draws 533.3 × 400 at x = -66.7.
    if (widthFactor > heightFactor) {
        y = (height - scaledHeight) / 2;
    } else if (widthFactor < heightFactor) {
        x = (width - scaledWidth) / 2;
    }
    return redraw(*image, width, height, x, y, scaledWidth, scaledHeight);
}

}  // namespace mulan
