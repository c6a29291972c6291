/*
 * Rasterises view trees with snapshotOfView and checks single pixels. The first test stacks a red
 * root, a half-transparent blue view, a hidden view, a view with no background and a one-pixel
 * image, then checks blending, skipping, stretching, scale and the empty case. The second test
 * shows that the bounds origin shifts subviews.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/ui/ImageView.h"
#include "platform/ui/Snapshot.h"
#include "support/AppHarness.h"

namespace mulan::ui {
namespace {

// Copies the four channels, in red, green, blue, alpha order, into ints so they compare and print
// as numbers.
std::array<int, 4> at(const platform::Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(SnapshotTest, FillsEveryShownViewBackToFront) {
    test::AppHarness harness;
    auto root = std::make_shared<View>(Rect{50, 50, 10, 8});
    root->setBackgroundColor(Color::rgb(255, 0, 0));
    auto half = std::make_shared<View>(Rect{2, 2, 4, 4});
    half->setBackgroundColor(Color::rgb(0, 0, 255));
    half->setAlpha(0.5);
    auto hidden = std::make_shared<View>(Rect{0, 0, 10, 8});
    hidden->setBackgroundColor(Color::rgb(0, 255, 0));
    hidden->setHidden(true);
    auto clear = std::make_shared<View>(Rect{0, 0, 10, 8});  // no background: lets what is below show
    auto picture = std::make_shared<ImageView>(Rect{8, 6, 2, 2});
    auto pixels = std::make_shared<platform::Bitmap>(1, 1);
    pixels->pixels = {0, 255, 0, 255};
    picture->setImage(pixels);
    half->addSubview(std::make_shared<View>(Rect{1, 1, 1, 1}));  // clear child of a translucent view
    root->addSubview(half);
    root->addSubview(hidden);
    root->addSubview(clear);
    root->addSubview(picture);

    const auto image = snapshotOfView(*root);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth, 10);
    EXPECT_EQ(image->pixelHeight, 8);
    EXPECT_EQ(image->scale, 1.0);
    EXPECT_EQ(at(*image, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    // Blue at alpha 0.5 over red gives about 128 red and 128 blue. The clear child of the
    // translucent view adds nothing.
    EXPECT_EQ(at(*image, 3, 3), (std::array<int, 4>{128, 0, 128, 255}));
    EXPECT_EQ(at(*image, 6, 6), (std::array<int, 4>{255, 0, 0, 255}));
    // The 1x1 green bitmap is stretched over the picture's pixels 8–9 by 6–7.
    EXPECT_EQ(at(*image, 9, 7), (std::array<int, 4>{0, 255, 0, 255}));

    const auto doubled = snapshotOfView(*root, 2);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->pixelWidth, 20);
    // At scale 2, pixel 5 is point 2.5, which lies inside half's span of 2 to 6.
    EXPECT_EQ(at(*doubled, 5, 5), (std::array<int, 4>{128, 0, 128, 255}));

    EXPECT_FALSE(snapshotOfView(View(Rect{0, 0, 0, 10})));
}

TEST(SnapshotTest, ScrolledContentMovesWithTheBoundsOrigin) {
    test::AppHarness harness;
    auto root = std::make_shared<View>(Rect{0, 0, 4, 4});
    auto block = std::make_shared<View>(Rect{2, 0, 2, 4});
    block->setBackgroundColor(Color::whiteColor());
    root->addSubview(block);
    root->setBounds({2, 0, 4, 4});
    const auto image = snapshotOfView(*root);
    EXPECT_EQ(at(*image, 0, 0)[3], 255);
    // A bounds x of 2 moves the block from 2–4 to 0–2. Pixel 3 is then uncovered, and the root has
    // no fill.
    EXPECT_EQ(at(*image, 3, 0)[3], 0);
}

}  // namespace
}  // namespace mulan::ui
