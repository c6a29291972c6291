#include <gtest/gtest.h>

#include "platform/Services.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/NamedImages.h"
#include "support/AppHarness.h"

namespace mulan::platform {
namespace {

// Platform services whose bundle is a temporary folder the test fills with pictures.
class NamedImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Options options;
        options.home = home_.path() / "home";
        options.bundle = home_.path() / "bundle";
        options.virtualClock = true;
        fs::create_directories(images());
        files::writeAtomically(home_.path() / "bundle" / "config.json", "{}");
        previous_ = Services::install(std::make_shared<Services>(options));
    }
    void TearDown() override { Services::install(previous_); }

    fs::path images() const { return home_.path() / "bundle" / "images"; }
    void put(const std::string& file, int width, int height) {
        ASSERT_TRUE(files::writeAtomically(images() / file, *encodePng(Bitmap(width, height))));
    }

    test::TempDir home_;
    std::shared_ptr<Services> previous_;
};

TEST_F(NamedImagesTest, PicksTheScaleVariantsLikeThePhone) {
    put("both.png", 10, 10);
    put("both@2x.png", 20, 20);
    put("plain.png", 12, 8);
    put("big@3x.png", 30, 15);
    const struct {
        const char* name;
        double scale, width, height;
    } cases[] = {
        {"both", 2, 10, 10},      {"both.png", 2, 10, 10},   {"plain", 1, 12, 8},
        {"big", 3, 10, 5},        {"both@2x.png", 2, 10, 10}, {"big@3x.png", 3, 10, 5},
    };
    for (const auto& c : cases) {
        const Image image = imageNamed(c.name);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->scale, c.scale) << c.name;
        EXPECT_EQ(image->width(), c.width) << c.name;
        EXPECT_EQ(image->height(), c.height) << c.name;
        EXPECT_EQ(image->name, c.name);
    }
    EXPECT_EQ(imageNamed("plain"), imageNamed("plain"));  // looked up once
}

TEST_F(NamedImagesTest, TheBundleListMakesPicturesStretchable) {
    put("bar@2x.png", 40, 20);
    put("dot@2x.png", 8, 8);
    ASSERT_TRUE(files::writeAtomically(images() / "caps.json", R"({"bar": {"left": 8, "top": 5}, "dot": "none"})"));
    const Image bar = imageNamed("bar");
    EXPECT_EQ(bar->capLeft, 8);
    EXPECT_EQ(bar->capTop, 5);
    EXPECT_EQ(imageNamed("bar@2x.png")->capLeft, 8);  // by the name without scale or extension
    EXPECT_FALSE(imageNamed("dot")->isStretchable());
}

TEST_F(NamedImagesTest, MissingDamagedOrEscapingNamesGivePlaceholders) {
    ASSERT_TRUE(files::writeAtomically(images() / "broken.png", "\x89PNG\r\n\x1a\n and then nothing"));
    ASSERT_TRUE(files::writeAtomically(home_.path() / "bundle" / "outside.png", *encodePng(Bitmap(3, 3))));
    for (const char* name : {"default-nodata", "broken", "../outside", "..", "sub/dir", ".hidden"}) {
        const Image image = imageNamed(name);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->width(), kPlaceholderImagePoints) << name;
        EXPECT_EQ(image->height(), kPlaceholderImagePoints) << name;
        EXPECT_EQ(image->name, name);
    }
    EXPECT_FALSE(imageNamed(""));
}

}  // namespace
}  // namespace mulan::platform
