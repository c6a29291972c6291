#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mulan::platform {

// An image in memory: straight (non-premultiplied) RGBA pixels, 8 bits a channel, rows top to bottom.
// Its size in points is the pixel size divided by `scale`. A named bundle image whose artwork is missing is a
// transparent placeholder of the right size with `name` set.
struct Bitmap {
    int pixelWidth = 0;
    int pixelHeight = 0;
    double scale = 1.0;
    std::vector<std::uint8_t> pixels;  // pixelWidth * pixelHeight * 4 bytes
    std::string name;                  // the bundle name it was loaded by, if any
    // Stretchable caps in points, as a phone's stretchable picture: drawn at another size, the parts left of the
    // one-point column at capLeft and right of it keep their width, and the parts above and below the one-point row
    // at capTop keep their height; only that column and row stretch. A cap of 0 scales that direction whole.
    double capLeft = 0;
    double capTop = 0;

    Bitmap() = default;
    Bitmap(int width, int height, double scaleFactor = 1.0)
        : pixelWidth(width), pixelHeight(height), scale(scaleFactor),
          pixels(static_cast<std::size_t>(width > 0 ? width : 0) * static_cast<std::size_t>(height > 0 ? height : 0) * 4) {}

    double width() const { return scale > 0 ? pixelWidth / scale : pixelWidth; }
    double height() const { return scale > 0 ? pixelHeight / scale : pixelHeight; }
    bool empty() const { return pixelWidth <= 0 || pixelHeight <= 0; }
    bool isStretchable() const { return capLeft > 0 || capTop > 0; }
    std::uint8_t* pixel(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * pixelWidth + x) * 4; }
    const std::uint8_t* pixel(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * pixelWidth + x) * 4;
    }
};

using Image = std::shared_ptr<const Bitmap>;

}  // namespace mulan::platform
