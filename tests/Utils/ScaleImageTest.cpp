#include <gtest/gtest.h>

#include "Utils/ScaleImage.h"

namespace mulan {
namespace {

using platform::Bitmap;
using platform::Image;

Image sized(int width, int height, double scale = 1.0) { return std::make_shared<Bitmap>(width, height, scale); }

// Two colours split down the middle (across = true: left red, right blue) or across it (top red, bottom blue).
Image halves(int width, int height, bool across) {
    auto bitmap = std::make_shared<Bitmap>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool first = across ? x < width / 2 : y < height / 2;
            std::uint8_t* p = bitmap->pixel(x, y);
            p[0] = first ? 255 : 0;
            p[2] = first ? 0 : 255;
            p[3] = 255;
        }
    }
    return bitmap;
}

TEST(ScaleImageTest, ScalesByOrientationNotToFit) {
    const struct {
        double width, height;  // the image, in points
        double scale;
        double boundWidth, boundHeight;
        int resultWidth, resultHeight;  // 0: the same image comes back
    } cases[] = {
        {1200, 900, 1, 600, 800, 600, 450},   // landscape: the bound's width
        {900, 700, 1, 600, 800, 600, 467},
        {500, 700, 1, 600, 800, 0, 0},        // within the bound
        {600, 800, 1, 600, 800, 0, 0},
        {700, 700, 1, 600, 800, 800, 800},    // square: the bound's height, wider than the bound
        {700, 900, 1, 600, 800, 622, 800},
        {1000, 1000, 2, 600, 800, 0, 0},      // 500 × 500 points
        {1201, 1600, 2, 600, 800, 0, 0},      // 600.5 points wide, cut to 600: within
        {1601, 1600, 2, 600, 800, 800, 800},  // 800.5 × 800 points, cut to a square
        {300, 300, 1, 256, 256, 256, 256},
    };
    for (const auto& c : cases) {
        const Image image = sized(static_cast<int>(c.width), static_cast<int>(c.height), c.scale);
        const Image result = ScaleImage::scaleImage(image, c.boundWidth, c.boundHeight);
        ASSERT_TRUE(result);
        if (c.resultWidth == 0) {
            EXPECT_EQ(result, image) << c.width << "x" << c.height;
            continue;
        }
        EXPECT_EQ(result->scale, 1.0);
        EXPECT_EQ(result->pixelWidth, c.resultWidth) << c.width << "x" << c.height;
        EXPECT_EQ(result->pixelHeight, c.resultHeight) << c.width << "x" << c.height;
    }
    EXPECT_FALSE(ScaleImage::scaleImage(nullptr, 600, 800));
}

TEST(ScaleImageTest, ShorterSideBecomes640) {
    const Image narrow = sized(600, 2000);
    EXPECT_EQ(ScaleImage::imageByScalingToMaxSize(narrow), narrow);  // only the width is tested
    const struct {
        int width, height, resultWidth, resultHeight;
    } cases[] = {{1280, 960, 853, 640}, {2000, 1000, 1280, 640}, {960, 1280, 640, 853}, {640, 640, 640, 640}};
    for (const auto& c : cases) {
        const Image result = ScaleImage::imageByScalingToMaxSize(sized(c.width, c.height));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->pixelWidth, c.resultWidth) << c.width << "x" << c.height;
        EXPECT_EQ(result->pixelHeight, c.resultHeight) << c.width << "x" << c.height;
    }
    EXPECT_FALSE(ScaleImage::imageByScalingToMaxSize(nullptr));
}

TEST(ScaleImageTest, CropKeepsTheCentreOfTheCoveringImage) {
    const struct {
        const char* what;
        Image source;
        int size;  // the square target
    } cases[] = {
        // 4 × 2 (red | blue) into 2 × 2: scaled by 1, one column cut off each side.
        {"wide", halves(4, 2, true), 2},
        // 20 × 40 (red over blue) into 10 × 10: scaled by a half to 10 × 20, five rows cut at top and bottom.
        {"tall", halves(20, 40, false), 10},
    };
    for (const auto& c : cases) {
        const Image result = ScaleImage::imageByScalingAndCroppingForSourceImage(c.source, c.size, c.size);
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->pixelWidth, c.size) << c.what;
        EXPECT_EQ(result->pixelHeight, c.size) << c.what;
        const int last = c.size - 1;
        EXPECT_EQ(result->pixel(0, 0)[0], 255) << c.what;         // red where it starts
        EXPECT_EQ(result->pixel(last, last)[2], 255) << c.what;   // blue where it ends
        EXPECT_EQ(result->pixel(last, last)[3], 255) << c.what;   // fully covered: no transparent border
    }

    // The same size is redrawn at scale 1: a 2x image of 50 × 50 points becomes 50 × 50 pixels.
    const Image same = ScaleImage::imageByScalingAndCroppingForSourceImage(sized(100, 100, 2.0), 50, 50);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->pixelWidth, 50);
    EXPECT_EQ(same->scale, 1.0);

    EXPECT_FALSE(ScaleImage::imageByScalingAndCroppingForSourceImage(sized(0, 0), 10, 10));
    EXPECT_FALSE(ScaleImage::imageByScalingAndCroppingForSourceImage(sized(10, 10), 0, 10));
    EXPECT_FALSE(ScaleImage::imageByScalingAndCroppingForSourceImage(sized(10, 10), 1e12, 10));
}

}  // namespace
}  // namespace mulan
