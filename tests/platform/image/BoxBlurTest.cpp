#include <gtest/gtest.h>

#include <array>

#include "platform/image/BoxBlur.h"

namespace mulan::platform {
namespace {

Bitmap grey(int width, int height, const std::vector<int>& values) {
    Bitmap bitmap(width, height, 2.0);
    for (int i = 0; i < width * height; ++i) {
        std::uint8_t* p = bitmap.pixel(i % width, i / width);
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(values[static_cast<std::size_t>(i)]);
        p[3] = 255;
    }
    return bitmap;
}

std::vector<int> reds(const Bitmap& bitmap) {
    std::vector<int> values;
    for (int y = 0; y < bitmap.pixelHeight; ++y) {
        for (int x = 0; x < bitmap.pixelWidth; ++x) values.push_back(bitmap.pixel(x, y)[0]);
    }
    return values;
}

TEST(BoxBlurTest, MeansOfTheSquareWithEdgePixelsRepeated) {
    struct Case {
        const char* what;
        int width, height, side;
        std::vector<int> source, expected;
    };
    const std::vector<Case> cases = {
        // One row: the rows above and below are the row itself, so only the horizontal clamping shows.
        {"row", 4, 1, 3, {0, 30, 60, 90}, {10, 30, 60, 80}},
        // A bright corner counts four times for itself, twice for its edge neighbours, once diagonally.
        {"corner", 3, 3, 3, {255, 0, 0, 0, 0, 0, 0, 0, 0}, {113, 57, 0, 57, 28, 0, 0, 0, 0}},
        // A box wider than the image: every pixel sees the clamped edges many times over.
        {"wide box", 2, 1, 5, {0, 100}, {40, 60}},
        // An even side is taken as the next odd one.
        {"even side", 4, 1, 2, {0, 30, 60, 90}, {10, 30, 60, 80}},
        // A side below 1 copies.
        {"no box", 3, 1, 0, {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        const auto blurred = boxBlurred(grey(c.width, c.height, c.source), c.side);
        ASSERT_TRUE(blurred) << c.what;
        EXPECT_EQ(reds(*blurred), c.expected) << c.what;
        EXPECT_EQ(blurred->pixelWidth, c.width);
        EXPECT_EQ(blurred->scale, 2.0);
    }
}

TEST(BoxBlurTest, ChannelsAreFilteredApart) {
    Bitmap source(3, 1);
    const std::array<std::array<int, 4>, 3> pixels = {{{255, 0, 0, 0}, {0, 255, 0, 255}, {0, 0, 255, 90}}};
    for (int x = 0; x < 3; ++x) {
        for (int c = 0; c < 4; ++c) source.pixel(x, 0)[c] = static_cast<std::uint8_t>(pixels[x][c]);
    }
    const auto blurred = boxBlurred(source, 3);
    const std::uint8_t* middle = blurred->pixel(1, 0);
    EXPECT_EQ((std::array<int, 4>{middle[0], middle[1], middle[2], middle[3]}), (std::array<int, 4>{85, 85, 85, 115}));
    EXPECT_FALSE(boxBlurred(Bitmap(), 3));
}

}  // namespace
}  // namespace mulan::platform
