#include "platform/image/ImageOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/image/ImageCodec.h"

namespace mulan::platform {

namespace {

// The source pixels that make up one output pixel along one axis, with their weights (summing to 1).
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

// Output positions [begin, end) of an axis along which `sourceLength` pixels are stretched over `extent` output
// pixels starting at `offset`. A triangle filter, widened by the reduction factor when reducing.
std::vector<Taps> tapsFor(int sourceLength, double offset, double extent, int begin, int end) {
    const double ratio = sourceLength / extent;
    const double support = std::max(1.0, ratio);
    std::vector<Taps> result;
    result.reserve(static_cast<std::size_t>(std::max(0, end - begin)));
    for (int out = begin; out < end; ++out) {
        const double center = (out + 0.5 - offset) * ratio;
        const int low = std::clamp(static_cast<int>(std::floor(center - support)), 0, sourceLength - 1);
        const int high = std::clamp(static_cast<int>(std::ceil(center + support)), low + 1, sourceLength);
        Taps taps;
        taps.first = low;
        double total = 0;
        for (int j = low; j < high; ++j) {
            const double weight = std::max(0.0, 1.0 - std::abs(j + 0.5 - center) / support);
            taps.weights.push_back(static_cast<float>(weight));
            total += weight;
        }
        if (total <= 0) {  // the centre lies beyond the edge: repeat the edge pixel
            taps.weights.assign(taps.weights.size(), 0.0f);
            taps.weights[center < 0 ? 0 : taps.weights.size() - 1] = 1.0f;
        } else {
            for (float& weight : taps.weights) weight = static_cast<float>(weight / total);
        }
        result.push_back(std::move(taps));
    }
    return result;
}

// The output pixels whose centres lie in [offset, offset + extent), within [0, limit).
std::pair<int, int> coveredRange(double offset, double extent, int limit) {
    const double first = std::clamp(std::ceil(offset - 0.5), 0.0, static_cast<double>(limit));
    const double last = std::clamp(std::ceil(offset + extent - 0.5), 0.0, static_cast<double>(limit));
    return {static_cast<int>(first), static_cast<int>(last)};
}

// Resamples `image` stretched over (x, y, width, height) for the output columns and rows given, handing each
// output pixel to `put` as premultiplied colour and alpha, 0…255.
template <class Put>
void resample(const Bitmap& image, double x, double y, double width, double height, std::pair<int, int> columns,
              std::pair<int, int> rows, Put&& put) {
    if (columns.first >= columns.second || rows.first >= rows.second) return;
    const auto across = tapsFor(image.pixelWidth, x, width, columns.first, columns.second);
    const auto down = tapsFor(image.pixelHeight, y, height, rows.first, rows.second);
    const int sourceTop = down.front().first;
    const int sourceBottom = down.back().first + static_cast<int>(down.back().weights.size());
    const std::size_t outColumns = across.size();

    // Horizontal pass over the source rows the output rows need.
    std::vector<float> band(static_cast<std::size_t>(sourceBottom - sourceTop) * outColumns * 4, 0.0f);
    for (int row = sourceTop; row < sourceBottom; ++row) {
        float* out = band.data() + static_cast<std::size_t>(row - sourceTop) * outColumns * 4;
        for (std::size_t column = 0; column < outColumns; ++column, out += 4) {
            const Taps& taps = across[column];
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                const std::uint8_t* pixel = image.pixel(taps.first + static_cast<int>(k), row);
                const float alphaWeight = taps.weights[k] * pixel[3];
                out[0] += pixel[0] * alphaWeight / 255.0f;
                out[1] += pixel[1] * alphaWeight / 255.0f;
                out[2] += pixel[2] * alphaWeight / 255.0f;
                out[3] += alphaWeight;
            }
        }
    }
    // Vertical pass.
    for (std::size_t r = 0; r < down.size(); ++r) {
        const Taps& taps = down[r];
        for (std::size_t column = 0; column < outColumns; ++column) {
            float sum[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                const float* in = band.data() +
                                  (static_cast<std::size_t>(taps.first - sourceTop) + k) * outColumns * 4 + column * 4;
                for (int c = 0; c < 4; ++c) sum[c] += taps.weights[k] * in[c];
            }
            put(columns.first + static_cast<int>(column), rows.first + static_cast<int>(r), sum);
        }
    }
}

std::uint8_t toByte(float value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

bool hasPixels(const Bitmap& image) {
    return !image.empty() &&
           image.pixels.size() >= static_cast<std::size_t>(image.pixelWidth) * image.pixelHeight * 4;
}

}  // namespace

Image scaledImage(const Bitmap& image, int pixelWidth, int pixelHeight, double scale) {
    if (!hasPixels(image) || !isAcceptableImageSize(pixelWidth, pixelHeight)) return nullptr;
    auto result = std::make_shared<Bitmap>(pixelWidth, pixelHeight, scale > 0 ? scale : 1.0);
    drawImage(*result, image, 0, 0, pixelWidth, pixelHeight);
    return result;
}

Image croppedImage(const Bitmap& image, int x, int y, int width, int height) {
    if (!hasPixels(image) || width <= 0 || height <= 0) return nullptr;
    const long left = std::max<long>(x, 0), top = std::max<long>(y, 0);
    const long right = std::min<long>(static_cast<long>(x) + width, image.pixelWidth);
    const long bottom = std::min<long>(static_cast<long>(y) + height, image.pixelHeight);
    if (left >= right || top >= bottom) return nullptr;
    auto result = std::make_shared<Bitmap>(static_cast<int>(right - left), static_cast<int>(bottom - top), image.scale);
    const std::size_t rowBytes = static_cast<std::size_t>(right - left) * 4;
    for (long row = top; row < bottom; ++row) {
        std::memcpy(result->pixel(0, static_cast<int>(row - top)), image.pixel(static_cast<int>(left), static_cast<int>(row)),
                    rowBytes);
    }
    return result;
}

Image stretchableImage(const Image& image, double capLeft, double capTop) {
    if (!image) return nullptr;
    auto copy = std::make_shared<Bitmap>(*image);
    copy->capLeft = std::max(0.0, capLeft);
    copy->capTop = std::max(0.0, capTop);
    return copy;
}

namespace {

// One piece of a stretched direction: `length` source pixels from `from`, drawn over `size` target pixels at `at`.
struct StretchPiece {
    int from = 0;
    int length = 0;
    double at = 0;
    double size = 0;
};

// The pieces of one direction of `source` pixels drawn over `target` pixels with a cap of `cap` pixels: the whole
// scaled when there is no cap, else the part before the cap, the stretched pixel at the cap and the part after it.
std::vector<StretchPiece> stretchPieces(int source, double target, int cap) {
    if (cap <= 0 || source < 2) return {{0, source, 0, target}};
    cap = std::min(cap, source - 1);
    const int after = source - cap - 1;
    const double fixed = cap + after;
    const double shrink = fixed > target ? target / fixed : 1.0;
    const double middle = std::max(0.0, target - fixed);
    return {{0, cap, 0, cap * shrink},
            {cap, 1, cap * shrink, middle},
            {cap + 1, after, cap * shrink + middle, after * shrink}};
}

}  // namespace

Image stretchedImage(const Bitmap& image, int pixelWidth, int pixelHeight) {
    if (!image.isStretchable()) return scaledImage(image, pixelWidth, pixelHeight, image.scale);
    if (!hasPixels(image) || !isAcceptableImageSize(pixelWidth, pixelHeight)) return nullptr;
    auto result = std::make_shared<Bitmap>(pixelWidth, pixelHeight, image.scale);
    const auto columns = stretchPieces(image.pixelWidth, pixelWidth, static_cast<int>(std::lround(image.capLeft * image.scale)));
    const auto rows = stretchPieces(image.pixelHeight, pixelHeight, static_cast<int>(std::lround(image.capTop * image.scale)));
    for (const auto& row : rows) {
        for (const auto& column : columns) {
            if (row.length <= 0 || column.length <= 0 || !(row.size > 0) || !(column.size > 0)) continue;
            const auto piece = croppedImage(image, column.from, row.from, column.length, row.length);
            if (piece) drawImage(*result, *piece, column.at, row.at, column.size, row.size);
        }
    }
    result->capLeft = image.capLeft;
    result->capTop = image.capTop;
    result->name = image.name;
    return result;
}

void drawImage(Bitmap& canvas, const Bitmap& image, double x, double y, double width, double height) {
    if (!hasPixels(image) || !hasPixels(canvas)) return;
    if (!(width > 0) || !(height > 0) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) ||
        !std::isfinite(height)) {
        return;
    }
    const auto columns = coveredRange(x, width, canvas.pixelWidth);
    const auto rows = coveredRange(y, height, canvas.pixelHeight);
    resample(image, x, y, width, height, columns, rows, [&canvas](int px, int py, const float* source) {
        std::uint8_t* target = canvas.pixel(px, py);
        const float sourceAlpha = source[3] / 255.0f;
        const float targetAlpha = target[3] / 255.0f * (1.0f - sourceAlpha);
        const float alpha = sourceAlpha + targetAlpha;
        for (int c = 0; c < 3; ++c) {
            const float premultiplied = source[c] + target[c] * targetAlpha;
            target[c] = alpha > 0 ? toByte(premultiplied / alpha) : 0;
        }
        target[3] = toByte(alpha * 255.0f);
    });
}

}  // namespace mulan::platform
