/*
 * Renders a view tree into a new RGBA bitmap in software. snapshotOfView checks the size and makes
 * the canvas. draw then walks the tree depth first, parents before children, and carries each
 * view's origin in bitmap points and the opacity multiplied down from its ancestors. For each
 * view, fill composes the background colour over the pixels below it. An image view's image is
 * then stretched over its bounds by the image library.
 */
#include "platform/ui/Snapshot.h"

#include <algorithm>
#include <cmath>

#include "platform/image/ImageOps.h"
#include "platform/ui/ImageView.h"

namespace mulan::ui {

namespace {

// 4096 × 4096 pixels is the largest canvas made; anything larger gives nullptr.
constexpr double kMaxPixels = 4096.0 * 4096.0;

// Maps a 0…1 channel to 0…255, clamped and rounded: 0.5 becomes 128.
std::uint8_t byteOf(double value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }

// Composes a flat colour over the pixels whose centres lie in the rectangle (in pixels), source over.
void fill(platform::Bitmap& canvas, const Rect& rect, const Color& color, double opacity) {
    const double alpha = std::clamp(color.alpha * opacity, 0.0, 1.0);
    // Transparent colours and pattern colours draw nothing.
    if (alpha <= 0 || !color.patternImage.empty()) return;
    // A pixel is covered when its centre x + 0.5 lies in [minX, maxX). Example: minX 2.3 and maxX
    // 5.5 give ceil(1.8) = 2 and ceil(5.0) = 5, so pixels 2, 3 and 4. The bounds are then cut to
    // the canvas.
    const int x0 = std::max(0, static_cast<int>(std::ceil(rect.minX() - 0.5)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(rect.minY() - 0.5)));
    const int x1 = std::min(canvas.pixelWidth, static_cast<int>(std::ceil(rect.maxX() - 0.5)));
    const int y1 = std::min(canvas.pixelHeight, static_cast<int>(std::ceil(rect.maxY() - 0.5)));
    const double source[3] = {color.red, color.green, color.blue};
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* p = canvas.pixel(x, y);
            const double below = p[3] / 255.0;
            // Non-premultiplied source over. Because alpha > 0 here, out is never zero. Example:
            // half-transparent red over opaque white gives out 1 and red 1, green and blue 0.5.
            const double out = alpha + below * (1 - alpha);
            for (int c = 0; c < 3; ++c) {
                p[c] = byteOf((source[c] * alpha + p[c] / 255.0 * below * (1 - alpha)) / out);
            }
            p[3] = byteOf(out);
        }
    }
}

// Draws `view`, whose bounds' origin lies at `origin` (points, in the bitmap's coordinates), and its subviews.
void draw(platform::Bitmap& canvas, const View& view, Point origin, double opacity, double scale) {
    // The check runs before the multiplication, so it looks at the view's own alpha, not the
    // product with its ancestors.
    if (view.isHidden() || view.alpha() < 0.01) return;
    opacity *= view.alpha();
    const Rect bounds{origin.x * scale, origin.y * scale, view.bounds().width() * scale,
                      view.bounds().height() * scale};
    fill(canvas, bounds, view.backgroundColor(), opacity);
    if (const auto* imageView = dynamic_cast<const ImageView*>(&view); imageView != nullptr && imageView->image()) {
        const auto& image = *imageView->image();
        if (!image.empty()) platform::drawImage(canvas, image, bounds.x(), bounds.y(), bounds.width(), bounds.height());
    }
    const Point scroll = view.bounds().origin;
    for (const auto& sub : view.subviews()) {
        // A child's frame is in its parent's bounds coordinates, so the parent's bounds origin is
        // subtracted; a scrolled view thereby shifts its content up by its offset.
        draw(canvas, *sub, origin + sub->frame().origin - scroll, opacity, scale);
    }
}

}  // namespace

platform::Image snapshotOfView(const View& view, double scale) {
    // Example: 100.4 points at scale 2 give 200.8, rounded to a 201-pixel width.
    const double width = std::round(view.bounds().width() * scale);
    const double height = std::round(view.bounds().height() * scale);
    // Written as !(scale > 0) so that a NaN scale fails as well as zero or negative ones.
    if (!(scale > 0) || width < 1 || height < 1 || width * height > kMaxPixels) return nullptr;
    auto canvas = std::make_shared<platform::Bitmap>(static_cast<int>(width), static_cast<int>(height), scale);
    draw(*canvas, view, {0, 0}, 1, scale);
    return canvas;
}

}  // namespace mulan::ui
