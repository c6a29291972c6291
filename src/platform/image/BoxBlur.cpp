#include "platform/image/BoxBlur.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace mulan::platform {

namespace {

constexpr int kMaxBoxSide = 32767;

// Sums of `side` neighbours along one axis, with the edge value repeated beyond either end: out[i] is the sum of
// in[clamp(i - r)] … in[clamp(i + r)], r = side / 2. `in` and `out` are read and written with a stride so that the
// same routine serves rows and columns of four interleaved channels.
template <class In>
void runningSums(const In* in, std::uint64_t* out, int length, std::ptrdiff_t stride, int side) {
    const int radius = side / 2;
    const auto at = [&](int i) { return static_cast<std::uint64_t>(in[std::clamp(i, 0, length - 1) * stride]); };
    std::uint64_t sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += at(i);
    for (int i = 0; i < length; ++i) {
        out[i * stride] = sum;
        sum += at(i + radius + 1);
        sum -= at(i - radius);
    }
}

}  // namespace

Image boxBlurred(const Bitmap& image, int boxSide) {
    if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.pixelWidth) * image.pixelHeight * 4) {
        return nullptr;
    }
    auto result = std::make_shared<Bitmap>(image.pixelWidth, image.pixelHeight, image.scale);
    if (boxSide < 1) {
        result->pixels = image.pixels;
        return result;
    }
    const int side = std::min(boxSide % 2 == 0 ? boxSide + 1 : boxSide, kMaxBoxSide);
    const int width = image.pixelWidth;
    const int height = image.pixelHeight;
    const std::ptrdiff_t rowStride = static_cast<std::ptrdiff_t>(width) * 4;

    // Horizontal sums first, kept whole, then vertical sums of those: the mean of the square is exact.
    std::vector<std::uint64_t> rows(image.pixels.size());
    for (int y = 0; y < height; ++y) {
        for (int c = 0; c < 4; ++c) {
            runningSums(image.pixels.data() + y * rowStride + c, rows.data() + y * rowStride + c, width, 4, side);
        }
    }
    std::vector<std::uint64_t> squares(image.pixels.size());
    for (int x = 0; x < width; ++x) {
        for (int c = 0; c < 4; ++c) {
            runningSums(rows.data() + x * 4 + c, squares.data() + x * 4 + c, height, rowStride, side);
        }
    }
    const std::uint64_t area = static_cast<std::uint64_t>(side) * static_cast<std::uint64_t>(side);
    std::transform(squares.begin(), squares.end(), result->pixels.begin(),
                   [area](std::uint64_t sum) { return static_cast<std::uint8_t>((sum + area / 2) / area); });
    return result;
}

}  // namespace mulan::platform
