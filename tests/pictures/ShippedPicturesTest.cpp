#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "controls/Style.h"
#include "platform/image/NamedImages.h"
#include "support/AppHarness.h"
#include "support/PictureCheck.h"

namespace mulan::test::pictures {
namespace {

struct Area {
    double x, y, width, height;  // points of the picture
};

// Calls `visit` with the colour of every opaque pixel of the area of a shipped picture.
template <class Visit>
void forEachPixel(const platform::Image& image, Area area, Visit visit) {
    const double scale = image->scale;
    const int left = static_cast<int>(area.x * scale), right = static_cast<int>((area.x + area.width) * scale);
    const int top = static_cast<int>(area.y * scale), bottom = static_cast<int>((area.y + area.height) * scale);
    for (int y = std::max(0, top); y < std::min(image->pixelHeight, bottom); ++y) {
        for (int x = std::max(0, left); x < std::min(image->pixelWidth, right); ++x) {
            const auto* p = image->pixel(x, y);
            if (p[3] < 250) continue;
            visit(Rgb{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0});
        }
    }
}

// The refuse sheet's two buttons are the foot of its white panel: their pictures fill their boxes to the corners (a
// rounded button would leave white notches, as if it hung below the panel), and "取消" stands apart from the page
// dimmed under the sheet (black at 0.4 over white), which it would otherwise read as a hole onto.
TEST(ShippedPictures, TheRefuseSheetsButtonsFillTheFootOfItsPanel) {
    AppHarness harness;
    const Rgb dimmedPage{0.6, 0.6, 0.6};
    for (const char* name : {"button_2_01", "button_2_01_click", "button_2_02", "button_2_02_click"}) {
        SCOPED_TRACE(name);
        const auto image = platform::imageNamed(name);
        ASSERT_TRUE(image);
        for (const auto& [x, y] : {std::pair{0, 0}, {image->pixelWidth - 1, 0}, {0, image->pixelHeight - 1},
                                   {image->pixelWidth - 1, image->pixelHeight - 1}}) {
            EXPECT_EQ(image->pixel(x, y)[3], 255) << x << "," << y;
        }
        int pixels = 0;
        double lowest = 21;
        forEachPixel(image, {0, 0, 100, 44}, [&](Rgb ground) {
            lowest = std::min(lowest, contrastRatio(ground, dimmedPage));
            ++pixels;
        });
        EXPECT_GT(pixels, 0);
        EXPECT_GE(lowest, 1.5);
    }
}

// A text the client writes over a picture of its own reads on every pixel of the picture under it (large text:
// a ratio of 3 at least).
TEST(ShippedPictures, TextsReadOnThePicturesUnderThem) {
    const Rgb white{1, 1, 1}, sliderGrey{124 / 255.0, 124 / 255.0, 124 / 255.0};
    const struct {
        const char* picture;
        const char* text;
        Rgb colour;
        Area under;
    } cases[] = {
        // The coupon's name, white in 20 points at 15, 10 on the ticket, in the middle of its 56-point line.
        {"coupon_1", "an unused coupon's name", white, {15, 26, 240, 26}},
        {"coupon_2", "a used coupon's name", white, {15, 26, 240, 26}},
        // The range slider's bubble texts ("1小时", "20天"), 12 points in the middle of the bubble.
        {"AkeyRent_bubble", "a slider bubble's text", sliderGrey, {6, 6, 28, 13}},
    };
    AppHarness harness;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + ": " + c.text);
        const auto image = platform::imageNamed(c.picture);
        ASSERT_TRUE(image);
        double lowest = 21;
        int pixels = 0;
        forEachPixel(image, c.under, [&](Rgb under) {
            lowest = std::min(lowest, contrastRatio(c.colour, under));
            ++pixels;
        });
        EXPECT_GT(pixels, 0);
        EXPECT_GE(lowest, 3.0);
    }
}

// Pictures that carry what a person reads: the buttons drawn as a pill with their word (the failure page's reload
// button, the price ruler's way back to the suggested price) show it in their middle, and the deposit screen's bank
// pictures show marks of many colours at the size the screen gives them.
TEST(ShippedPictures, WordedButtonsShowTheirWordAndTheBankPicturesShowBanks) {
    AppHarness harness;
    const struct {
        const char* picture;
        Area middle;
    } pills[] = {{"webView_loadBtn_normal", {25, 12, 70, 16}}, {"price_jianyijia", {15, 4, 30, 10}}};
    for (const auto& pill : pills) {
        SCOPED_TRACE(pill.picture);
        const auto image = platform::imageNamed(pill.picture);
        ASSERT_TRUE(image);
        int inked = 0;
        forEachPixel(image, pill.middle, [&](Rgb) { ++inked; });
        const int all = static_cast<int>(pill.middle.width * pill.middle.height * image->scale * image->scale);
        EXPECT_GT(inked, all / 10) << "the middle of the pill is drawn on";
    }

    const struct {
        const char* picture;
        double width, height;
    } banks[] = {{"pay_deposit_bg1", 320, 206}, {"pay_deposit_bg", 320, 424}};
    for (const auto& b : banks) {
        SCOPED_TRACE(b.picture);
        const auto image = platform::imageNamed(b.picture);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), b.width);
        EXPECT_EQ(image->height(), b.height);
        // Strong colours, in steps of a quarter of each channel: a mark of every bank, not one faint disc.
        std::set<int> colours;
        forEachPixel(image, {0, 0, b.width, b.height}, [&](Rgb c) {
            const double top = std::max({c.red, c.green, c.blue}), bottom = std::min({c.red, c.green, c.blue});
            if (top - bottom < 0.4) return;
            colours.insert(static_cast<int>(c.red * 3.99) * 16 + static_cast<int>(c.green * 3.99) * 4 +
                           static_cast<int>(c.blue * 3.99));
        });
        EXPECT_GE(colours.size(), 3u);
    }
}

// The close button under the cards on a dark cover (a car check's tip, the profile prompt, a tag's tip) is the only
// way out: its ring and cross stand out from the cover, large enough to find.
TEST(ShippedPictures, TheCloseButtonOfDarkCoversStandsOut) {
    AppHarness harness;
    const auto close = platform::imageNamed("manager_cancel");
    ASSERT_TRUE(close);
    const auto cover = style::darkCover();
    for (const Rgb under : {Rgb{0.3, 0.3, 0.3},  // black at 70 % over white
                            Rgb{cover.red * cover.alpha + (1 - cover.alpha), cover.green * cover.alpha + (1 - cover.alpha),
                                cover.blue * cover.alpha + (1 - cover.alpha)}}) {
        double lowest = 21, left = 1e9, right = -1e9;
        int inked = 0;
        const double size = close->width();
        forEachPixel(close, {0, 0, size, size}, [&](Rgb colour) {
            lowest = std::min(lowest, contrastRatio(colour, under));
            ++inked;
        });
        EXPECT_GT(inked, 0);
        EXPECT_GE(lowest, 4.5);
        // Its ring is at least 24 points across.
        for (int py = 0; py < close->pixelHeight; ++py) {
            for (int px = 0; px < close->pixelWidth; ++px) {
                if (close->pixel(px, py)[3] < 250) continue;
                left = std::min(left, px / close->scale);
                right = std::max(right, (px + 1) / close->scale);
            }
        }
        EXPECT_GE(right - left, 24);
    }
}

}  // namespace
}  // namespace mulan::test::pictures
