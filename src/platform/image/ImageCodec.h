#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/image/Bitmap.h"

namespace mulan::platform {

// Largest image the decoders accept: a side of at most kMaxImageSide pixels and at most kMaxImagePixels pixels in
// all (a 12-megapixel photo fits easily). Larger or damaged data decodes to nullptr instead of a huge allocation.
inline constexpr int kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 25;

bool isAcceptableImageSize(std::int64_t width, std::int64_t height);

struct PixelSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};
// The size a PNG or JPEG declares in its header, read without decoding any pixel; none when there is no readable
// header. Callers that must bound what decoding costs check it before decoding.
std::optional<PixelSize> declaredImageSize(std::string_view data);

// PNG with straight alpha; nullopt for an empty bitmap.
std::optional<std::string> encodePng(const Bitmap& bitmap);
// Baseline JPEG at `quality` 0…1 (clamped). JPEG has no alpha: pixels are composed over black first.
std::optional<std::string> encodeJpeg(const Bitmap& bitmap, double quality);

// Decoders of outside data: nullptr for anything damaged, truncated, of another format or too large. The bitmap
// is the caller's own, with scale 1.
std::shared_ptr<Bitmap> decodePng(std::string_view data);
std::shared_ptr<Bitmap> decodeJpeg(std::string_view data);
// PNG or JPEG, told apart by their signatures.
std::shared_ptr<Bitmap> decodeImage(std::string_view data);

}  // namespace mulan::platform
