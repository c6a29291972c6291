#pragma once

#include <optional>
#include <string>

#include "platform/image/Bitmap.h"

namespace mulan::platform::qr {

// A rectangle of pixels of a picture.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A QR code of `text` (UTF-8), black modules on white with a quiet zone, `side` pixels square. Empty when the text
// does not fit a QR code.
Image encode(const std::string& text, int side);

// `code` drawn into a white picture of the given size with its top left corner at (x, y); pixels of the code that
// fall outside are dropped.
Image pictureWithCode(const Image& code, int width, int height, int x, int y);

// The text of the first QR code found in the picture, or in a region of it; none when there is none (or the
// region lies outside the picture).
std::optional<std::string> decode(const Image& picture);
std::optional<std::string> decode(const Image& picture, const PixelRect& region);

}  // namespace mulan::platform::qr
