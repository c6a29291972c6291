#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>

#include "platform/image/ImageCodec.h"

namespace mulan::platform {
namespace {

// A picture with smooth colour ramps and every level of alpha, so that lossy and lossless paths can be told apart.
Bitmap ramp(int width, int height, bool opaque) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bitmap.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (height - 1));
            p[2] = 128;
            p[3] = opaque ? 255 : static_cast<std::uint8_t>((x + y * width) % 256);
        }
    }
    return bitmap;
}

double meanDifference(const Bitmap& a, const Bitmap& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(a.pixels[i] - b.pixels[i]);
    return sum / static_cast<double>(a.pixels.size());
}

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::string& data, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) data[at + i] = static_cast<char>(value >> (8 * (bytes - 1 - i)));
}

TEST(ImageCodecTest, PngKeepsEveryPixelAndAlpha) {
    const Bitmap original = ramp(37, 23, false);
    const auto png = encodePng(original);
    ASSERT_TRUE(png);
    const auto decoded = decodeImage(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth, 37);
    EXPECT_EQ(decoded->pixelHeight, 23);
    EXPECT_EQ(decoded->scale, 1.0);
    EXPECT_EQ(decoded->pixels, original.pixels);
}

TEST(ImageCodecTest, JpegIsCloseAndQualityTradesSize) {
    const Bitmap original = ramp(64, 48, true);
    const auto fine = encodeJpeg(original, 0.95);
    const auto coarse = encodeJpeg(original, 0.1);
    ASSERT_TRUE(fine && coarse);
    EXPECT_LT(coarse->size(), fine->size());
    const auto decoded = decodeImage(*fine);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth, 64);
    EXPECT_EQ(decoded->pixelHeight, 48);
    EXPECT_LT(meanDifference(*decoded, original), 3.0);
    // Out-of-range qualities are clamped, not refused.
    EXPECT_TRUE(encodeJpeg(original, -1.0));
    EXPECT_TRUE(encodeJpeg(original, 7.0));
}

TEST(ImageCodecTest, JpegComposesTransparencyOverBlack) {
    Bitmap bitmap(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = bitmap.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = 0;
        }
    }
    const auto decoded = decodeJpeg(*encodeJpeg(bitmap, 0.9));
    ASSERT_TRUE(decoded);
    EXPECT_LE(decoded->pixel(4, 4)[0], 2);
    EXPECT_EQ(decoded->pixel(4, 4)[3], 255);
}

TEST(ImageCodecTest, EmptyBitmapsHaveNoEncoding) {
    EXPECT_FALSE(encodePng(Bitmap()));
    EXPECT_FALSE(encodeJpeg(Bitmap(0, 5), 0.5));
}

TEST(ImageCodecTest, DamagedOrForeignDataDecodesToNothing) {
    const std::string png = *encodePng(ramp(40, 30, false));
    const std::string jpeg = *encodeJpeg(ramp(40, 30, true), 0.8);

    std::string pngBadData = png;
    pngBadData[pngBadData.size() / 2] ^= 0x55;  // inside the image data: its checksum no longer matches

    std::string pngHuge = png;  // IHDR claims 100000 × 100000, with a valid checksum
    putBigEndian(pngHuge, 16, 100000, 4);
    putBigEndian(pngHuge, 20, 100000, 4);
    putBigEndian(pngHuge, 29, crc32(std::string_view(pngHuge).substr(12, 17)), 4);

    std::string jpegHuge = jpeg;  // the frame header claims 65000 × 65000
    const std::size_t frame = jpegHuge.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    putBigEndian(jpegHuge, frame + 5, 65000, 2);
    putBigEndian(jpegHuge, frame + 7, 65000, 2);

    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"text", "not an image at all"},
        {"png signature only", png.substr(0, 8)},
        {"png cut in half", png.substr(0, png.size() / 2)},
        {"png with a flipped data byte", pngBadData},
        {"png claiming a huge size", pngHuge},
        {"jpeg signature only", jpeg.substr(0, 3)},
        {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2)},
        {"jpeg without its end", jpeg.substr(0, jpeg.size() - 2)},
        {"jpeg claiming a huge size", jpegHuge},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(decodeImage(c.data)) << c.what;
    }
    EXPECT_FALSE(decodePng(jpeg));
    EXPECT_FALSE(decodeJpeg(png));
}

TEST(ImageCodecTest, NoDamageCrashesTheDecoders) {
    // Every byte of both formats changed in turn, and every length cut: whatever decodes is well formed.
    for (const std::string& original : {*encodePng(ramp(16, 12, false)), *encodeJpeg(ramp(16, 12, true), 0.7)}) {
        for (std::size_t at = 0; at < original.size(); ++at) {
            for (const std::string& damaged : {original.substr(0, at), [&] {
                                                   std::string copy = original;
                                                   copy[at] = static_cast<char>(~copy[at]);
                                                   return copy;
                                               }()}) {
                const auto image = decodeImage(damaged);
                if (image) {
                    EXPECT_EQ(image->pixels.size(), static_cast<std::size_t>(image->pixelWidth) * image->pixelHeight * 4);
                }
            }
        }
    }
}

}  // namespace
}  // namespace mulan::platform
