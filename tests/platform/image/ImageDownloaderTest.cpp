#include <gtest/gtest.h>

#include <atomic>

#include "platform/image/ImageCodec.h"
#include "platform/image/ImageDownloader.h"
#include "platform/ui/ImageLoading.h"
#include "platform/ui/ImageView.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"

namespace mulan {
namespace {

using platform::Image;
using platform::ImageDownloader;
using test::Reply;

std::string pngOf(int width, int height) {
    platform::Bitmap bitmap(width, height);
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) bitmap.pixels[i] = static_cast<std::uint8_t>(i * 7);
    return *platform::encodePng(bitmap);
}

class ImageDownloaderTest : public ::testing::Test {
protected:
    ImageDownloaderTest() : harness(test::AppHarness::against(server)) {
        server.route("GET", "/pic/a.png", Reply{200, pngOf(6, 4), "image/png", {}});
        server.route("GET", "/pic/b.png", Reply{200, pngOf(3, 3), "image/png", {}});
        server.route("GET", "/pic/page.html", Reply::text("<html></html>", 200, "text/html"));
        server.route("GET", "/pic/missing.png", Reply::text("", 404));
    }
    // Downloads and waits for the completion; the count of completions is checked by the caller.
    Image load(const std::string& path) {
        Image result;
        bool done = false;
        ImageDownloader::shared().download(server.url(path), [&](Image image) {
            result = image;
            done = true;
        });
        EXPECT_FALSE(done) << "the completion ran inside download()";
        EXPECT_TRUE(harness.waitFor([&] { return done; }));
        return result;
    }
    std::size_t served(const std::string& path) {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.path == path;
        return n;
    }

    test::TestServer server;
    test::AppHarness harness;
};

TEST_F(ImageDownloaderTest, LoadsOnceThenAnswersFromMemoryAndAfterARestartFromDisk) {
    Image first = load("/pic/a.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixelWidth, 6);
    EXPECT_EQ(first->pixelHeight, 4);
    EXPECT_TRUE(std::filesystem::exists(ImageDownloader::shared().diskPath(server.url("/pic/a.png"))));
    EXPECT_TRUE(std::filesystem::path(ImageDownloader::shared().diskPath(server.url("/pic/a.png")))
                    .string()
                    .starts_with((harness.home() / "Library" / "Caches").string()));

    EXPECT_EQ(load("/pic/a.png"), first);  // the same object, from memory
    EXPECT_EQ(served("/pic/a.png"), 1u);

    harness.restart();  // memory gone, disk kept
    Image fromDisk = load("/pic/a.png");
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(fromDisk->pixels, first->pixels);
    EXPECT_EQ(served("/pic/a.png"), 1u);
    EXPECT_EQ(ImageDownloader::shared().networkLoads(), 0u);
}

TEST_F(ImageDownloaderTest, LoadsOfOneAddressWhileItLoadsShareOneRequest) {
    int completions = 0;
    std::vector<Image> images;
    for (int i = 0; i < 3; ++i) {
        ImageDownloader::shared().download(server.url("/pic/b.png"), [&](Image image) {
            ++completions;
            images.push_back(image);
        });
    }
    ASSERT_TRUE(harness.waitFor([&] { return completions == 3; }));
    EXPECT_EQ(served("/pic/b.png"), 1u);
    ASSERT_TRUE(images[0]);
    EXPECT_EQ(images[1], images[0]);
    EXPECT_EQ(images[2], images[0]);
}

TEST_F(ImageDownloaderTest, FailuresGiveNullAndAreNotCached) {
    for (const std::string path : {"/pic/missing.png", "/pic/page.html", "/pic/unrouted.png"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(load(path), nullptr);
        EXPECT_FALSE(std::filesystem::exists(ImageDownloader::shared().diskPath(server.url(path))));
        EXPECT_EQ(load(path), nullptr);
        EXPECT_EQ(served(path), 2u);  // asked again: nothing was remembered
    }
    Image empty = std::make_shared<platform::Bitmap>(1, 1);
    bool done = false;
    ImageDownloader::shared().download("", [&](Image image) {
        empty = image;
        done = true;
    });
    EXPECT_FALSE(done);
    harness.runLoop().runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_EQ(empty, nullptr);
}

TEST_F(ImageDownloaderTest, ADamagedDiskFileIsLoadedAgain) {
    ASSERT_TRUE(load("/pic/a.png"));
    auto file = ImageDownloader::shared().diskPath(server.url("/pic/a.png"));
    harness.restart();
    ASSERT_TRUE(platform::files::writeAtomically(file, "not a picture"));
    Image again = load("/pic/a.png");
    ASSERT_TRUE(again);
    EXPECT_EQ(served("/pic/a.png"), 2u);
    EXPECT_EQ(platform::files::read(file), pngOf(6, 4));
}

TEST_F(ImageDownloaderTest, ImageViewsLoadRemoteImagesThroughIt) {
    ui::installImageLoaders();
    auto view = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 10, 10});
    auto placeholder = ui::imageNamed("default-car");
    view->setImageWithURL(server.url("/pic/b.png"), placeholder);
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_TRUE(harness.waitFor([&] { return view->image() != placeholder; }));
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->pixelWidth, 3);
    EXPECT_EQ(view->image(), ImageDownloader::shared().memoryImage(server.url("/pic/b.png")));
}

}  // namespace
}  // namespace mulan
