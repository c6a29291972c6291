/*
 * Makes, places and reads QR codes. encode asks the ZXing writer for a QR bit matrix and paints it
 * as opaque black and white pixels. pictureWithCode copies a code bitmap, clipped, onto a white
 * canvas. decode clamps a region to the picture and hands ZXing a view of those pixels, searching
 * only for QR codes.
 */
#include "platform/image/QrCodes.h"

#include <algorithm>
#include <vector>

// Results give their text as UTF-8.
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

namespace mulan::platform::qr {

namespace {
// This quiet zone is passed to the writer as its margin.
constexpr int kQuietZone = 4;
}  // namespace

Image encode(const std::string& text, int side) {
    if (side <= 0 || text.empty()) return nullptr;
    ZXing::BitMatrix matrix;
    try {
        // The writer throws when the text is too long for any version of the code.
        matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                     .setEncoding(ZXing::CharacterSet::UTF8)
                     .setMargin(kQuietZone)
                     .encode(text, side, side);
    } catch (...) {
        return nullptr;
    }
    // The bitmap is sized from the matrix the writer returned.
    auto bitmap = std::make_shared<Bitmap>(matrix.width(), matrix.height());
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            auto* pixel = bitmap->pixel(x, y);
            // Set modules become black and the rest white, and every pixel is fully opaque.
            const std::uint8_t shade = matrix.get(x, y) ? 0 : 255;
            pixel[0] = pixel[1] = pixel[2] = shade;
            pixel[3] = 255;
        }
    }
    return bitmap;
}

Image pictureWithCode(const Image& code, int width, int height, int x, int y) {
    if (width <= 0 || height <= 0) return nullptr;
    auto bitmap = std::make_shared<Bitmap>(width, height);
    // Setting every byte to 255, alpha included, gives opaque white.
    std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), std::uint8_t{255});
    if (!code) return bitmap;
    for (int row = 0; row < code->pixelHeight; ++row) {
        for (int column = 0; column < code->pixelWidth; ++column) {
            const int tx = x + column, ty = y + row;
            // Pixels are clipped one at a time and copied as they are, with no blending. For
            // example, x = -5 drops the code's first five columns.
            if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
            std::copy_n(code->pixel(column, row), 4, bitmap->pixel(tx, ty));
        }
    }
    return bitmap;
}

std::optional<std::string> decode(const Image& picture) {
    if (!picture || picture->empty()) return std::nullopt;
    return decode(picture, {0, 0, picture->pixelWidth, picture->pixelHeight});
}

std::optional<std::string> decode(const Image& picture, const PixelRect& region) {
    if (!picture || picture->empty()) return std::nullopt;
    // A region that hangs off the picture is clamped. On a 30-pixel-wide picture, x = -10 with
    // width 50 gives left 0 and right 30.
    const int left = std::clamp(region.x, 0, picture->pixelWidth);
    const int top = std::clamp(region.y, 0, picture->pixelHeight);
    const int right = std::clamp(region.x + region.width, 0, picture->pixelWidth);
    const int bottom = std::clamp(region.y + region.height, 0, picture->pixelHeight);
    if (right <= left || bottom <= top) return std::nullopt;
    // The view starts at the region's corner but keeps the whole picture's row stride, so each row
    // of the sub-rectangle lines up. RGBX makes the reader ignore the alpha byte.
    const ZXing::ImageView view(picture->pixel(left, top), right - left, bottom - top, ZXing::ImageFormat::RGBX,
                                picture->pixelWidth * 4);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // The reader searches more thoroughly, at a cost in speed.
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return std::nullopt;
    return result.text();
}

}  // namespace mulan::platform::qr
