#include <gtest/gtest.h>

#include "platform/image/ImageOps.h"

namespace mulan::platform {
namespace {

using Rgba = std::array<int, 4>;

Rgba at(const Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

Bitmap filled(int width, int height, Rgba colour) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) bitmap.pixel(x, y)[c] = static_cast<std::uint8_t>(colour[c]);
        }
    }
    return bitmap;
}

void expectNear(Rgba actual, Rgba expected, int tolerance, const std::string& where) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << where << " channel " << c;
}

TEST(ImageOpsTest, ScalingGivesTheSizeAndKeepsFlatColour) {
    const Bitmap source = filled(30, 20, {10, 200, 90, 255});
    for (auto [w, h] : std::vector<std::pair<int, int>>{{60, 40}, {7, 3}, {1, 1}, {300, 5}}) {
        const auto scaled = scaledImage(source, w, h, 2.0);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->pixelWidth, w);
        EXPECT_EQ(scaled->pixelHeight, h);
        EXPECT_EQ(scaled->scale, 2.0);
        expectNear(at(*scaled, w - 1, h - 1), {10, 200, 90, 255}, 1, std::to_string(w) + "x" + std::to_string(h));
    }
    EXPECT_FALSE(scaledImage(source, 0, 10));
    EXPECT_FALSE(scaledImage(source, 100000, 100000));
    EXPECT_FALSE(scaledImage(Bitmap(), 10, 10));
}

TEST(ImageOpsTest, ReducingAveragesAreasOnPremultipliedColour) {
    // A fine black and white checkerboard reduces to mid grey, not to whichever pixel is sampled.
    Bitmap board(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            std::uint8_t* p = board.pixel(x, y);
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    expectNear(at(*scaledImage(board, 1, 1), 0, 0), {128, 128, 128, 255}, 2, "checkerboard");

    // Transparent white beside opaque red: the colour stays red, only the alpha falls.
    Bitmap edge = filled(2, 1, {255, 0, 0, 255});
    for (int c = 0; c < 3; ++c) edge.pixel(1, 0)[c] = 255;
    edge.pixel(1, 0)[3] = 0;
    expectNear(at(*scaledImage(edge, 1, 1), 0, 0), {255, 0, 0, 128}, 2, "transparent edge");
}

TEST(ImageOpsTest, CroppingClipsToTheImage) {
    Bitmap source(10, 6, 2.0);
    source.pixel(7, 4)[0] = 99;
    const auto inside = croppedImage(source, 5, 2, 4, 3);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->pixelWidth, 4);
    EXPECT_EQ(inside->pixelHeight, 3);
    EXPECT_EQ(inside->scale, 2.0);
    EXPECT_EQ(inside->pixel(2, 2)[0], 99);

    const auto overhanging = croppedImage(source, 8, -3, 10, 5);
    ASSERT_TRUE(overhanging);
    EXPECT_EQ(overhanging->pixelWidth, 2);
    EXPECT_EQ(overhanging->pixelHeight, 2);

    EXPECT_FALSE(croppedImage(source, 10, 0, 5, 5));
    EXPECT_FALSE(croppedImage(source, 0, 0, 0, 5));
    EXPECT_FALSE(croppedImage(source, -2147483647, 0, 2147483647, 5));
}

TEST(ImageOpsTest, DrawingPlacesComposesAndCuts) {
    Bitmap canvas(6, 6);
    drawImage(canvas, filled(2, 2, {0, 0, 255, 255}), 1, 1, 2, 2);
    EXPECT_EQ(at(canvas, 1, 1), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(at(canvas, 2, 2), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(at(canvas, 3, 3), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(at(canvas, 0, 0), (Rgba{0, 0, 0, 0}));

    // Half-transparent red over the blue square: an even mix, still opaque.
    drawImage(canvas, filled(1, 1, {255, 0, 0, 128}), 1, 1, 1, 1);
    expectNear(at(canvas, 1, 1), {128, 0, 127, 255}, 2, "composed");

    // Reaching past every edge, and a fractional rectangle: only the covered pixels change.
    Bitmap green(3, 3);
    drawImage(green, filled(4, 4, {0, 255, 0, 255}), -10.5, -10.5, 12.0, 12.0);
    EXPECT_EQ(at(green, 0, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(green, 1, 1), (Rgba{0, 0, 0, 0}));
    drawImage(green, filled(1, 1, {0, 255, 0, 255}), 1e300, 0, 1e300, 3);
    drawImage(green, filled(1, 1, {0, 255, 0, 255}), 0, 0, -4, 3);
    EXPECT_EQ(at(green, 2, 2), (Rgba{0, 0, 0, 0}));
}

// A 5 × 5 frame whose middle column and row (the caps' stretching pixels) are green and whose corners are red.
Bitmap cappedFrame() {
    Bitmap frame = filled(5, 5, {255, 0, 0, 255});
    for (int i = 0; i < 5; ++i) {
        for (std::uint8_t* p : {frame.pixel(2, i), frame.pixel(i, 2)}) {
            p[0] = 0;
            p[1] = 255;
        }
    }
    return frame;
}

TEST(ImageOpsTest, StretchingKeepsTheCapsAndRepeatsTheMiddle) {
    const auto plain = std::make_shared<const Bitmap>(cappedFrame());
    const Image capped = stretchableImage(plain, 2, 2);
    ASSERT_TRUE(capped);
    EXPECT_FALSE(plain->isStretchable());  // the original is left as it was
    const Image stretched = stretchedImage(*capped, 21, 11);
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->pixelWidth, 21);
    EXPECT_EQ(stretched->pixelHeight, 11);
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255};
    for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {19, 0}, {20, 1}, {0, 9}, {1, 10}, {19, 9}, {20, 10}}) {
        expectNear(at(*stretched, x, y), red, 0, "corner " + std::to_string(x) + "," + std::to_string(y));
    }
    for (auto [x, y] : {std::pair{3, 0}, {10, 0}, {18, 10}, {0, 3}, {20, 8}, {10, 5}}) {
        expectNear(at(*stretched, x, y), green, 0, "middle " + std::to_string(x) + "," + std::to_string(y));
    }
    // Scaled whole instead, the corner grows with the picture.
    const Image scaled = stretchedImage(*plain, 21, 11);
    ASSERT_TRUE(scaled);
    expectNear(at(*scaled, 3, 0), red, 0, "plain scaling");
    // Smaller than its caps, the capped parts shrink together.
    const Image small = stretchedImage(*capped, 3, 3);
    ASSERT_TRUE(small);
    expectNear(at(*small, 0, 0), red, 0, "small corner");
    expectNear(at(*small, 2, 2), red, 0, "small corner");
}

}  // namespace
}  // namespace mulan::platform
