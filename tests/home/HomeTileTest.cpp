/*
 * Drives a HomeTableViewCell inside AppHarness, with the shared remote image loader swapped for
 * one that only records each request's completion, so each test decides when and in what order
 * scene pictures arrive. The first test fills a row with three scenes and then refills it with
 * none. It then answers the old requests and expects the left button to keep the bitmap named
 * home_map. The second test counts data-awaiting marks in the cell's SVG picture to show that a
 * tile stays marked until the picture for its current scene arrives, not the picture for an
 * earlier one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "home/HomeTableViewCell.h"
#include "platform/image/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoading.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScreenPicture.h"
#include "support/AppHarness.h"

namespace mulan {
namespace {

TEST(HomeTileTest, ATileThatLostItsSceneKeepsItsBuiltInPictureWhenTheOldPictureComesLate) {
    test::AppHarness harness;
    auto& loaders = ui::ImageLoaders::shared();
    // Kept so the shared loader can be put back at the end, leaving the usual loader for later
    // tests.
    const auto keptLoader = loaders.remote;
    std::vector<std::function<void(ui::Image)>> pending;
    // Stores each completion instead of loading, so no picture arrives until the test calls it.
    loaders.remote = [&](const std::string&, std::function<void(ui::Image)> done) { pending.push_back(std::move(done)); };

    auto cell = std::make_shared<HomeTableViewCell>();
    cell->setFrame({0, 0, 375, 200});
    HomeTemplateModel withScenes;
    withScenes.templateName = "A";
    withScenes.tIndexScenes.emplace();
    for (const char* picture : {"/upload/scene/1.jpg", "/upload/scene/2.jpg", "/upload/scene/3.jpg"}) {
        HomeScenesModel scene;
        scene.backImg = picture;
        scene.sceneName = "场景";
        withScenes.tIndexScenes->push_back(scene);
    }
    cell->showContent(withScenes);
    // One request per scene picture: three scenes leave three pending completions.
    ASSERT_EQ(pending.size(), 3u);

    HomeTemplateModel without;
    without.templateName = "A";
    // Same template but tIndexScenes left empty, so the refilled row has no scene picture to wait
    // for.
    cell->showContent(without);
    auto late = std::make_shared<platform::Bitmap>(4, 4, 2.0);
    late->name = "late scene picture";
    // Each stale completion gets the same bitmap after the row was refilled, and the cell must
    // ignore all of them.
    for (auto& done : pending) done(late);
    // Lets any work the completions queued on the run loop finish before the button is inspected.
    harness.runLoop().runUntilIdle();

    const auto shown = cell->leftButtonA->backgroundImageForState(0);
    ASSERT_TRUE(shown);
    // A late scene picture would show here under the name late scene picture instead.
    EXPECT_EQ(shown->name, "home_map");
    loaders.remote = keptLoader;
}

// A tile's stand-in is drawn marked as awaiting while its scene's picture is on its way, so that the picture check
// judges the same screen however soon pictures come; a row filled again waits for its new scene's picture.
TEST(HomeTileTest, ATilesStandInIsDrawnAsAwaitingUntilItsScenesPictureCame) {
    test::AppHarness harness;
    ui::installImageLoaders();  // the stand-in's own artwork, so that it is drawn as a picture
    auto& loaders = ui::ImageLoaders::shared();
    // Pairs each requested URL with its completion so the test can answer the requests one by one,
    // in order.
    std::vector<std::pair<std::string, std::function<void(ui::Image)>>> pending;
    loaders.remote = [&](const std::string& url, std::function<void(ui::Image)> done) {
        pending.emplace_back(url, std::move(done));
    };
    auto scenes = [](const char* picture) {
        HomeTemplateModel model;
        model.templateName = "C";  // one tile across the row
        HomeScenesModel scene;
        scene.backImg = picture;
        scene.sceneName = "场景";
        // emplace(1, scene) builds the scene list in place, holding exactly one scene.
        model.tIndexScenes.emplace(1, scene);
        return model;
    };
    auto cell = std::make_shared<HomeTableViewCell>();
    cell->setFrame({0, 0, 375, 120});
    // Lays the cell out, renders it as SVG and counts data-awaiting marks; each search restarts
    // one character past the last hit, so every mark is counted once.
    const auto awaited = [&] {
        cell->layoutIfNeeded();
        const std::string svg = ui::svgPicture(*cell);
        std::size_t marks = 0;
        for (auto at = svg.find("data-awaiting"); at != std::string::npos; at = svg.find("data-awaiting", at + 1)) {
            ++marks;
        }
        return marks;
    };
    cell->showContent(scenes("/upload/scene/1.jpg"));
    // Right after showContent the single tile's picture is still on its way, so there is one mark.
    EXPECT_EQ(awaited(), 1u);
    cell->showContent(scenes("/upload/scene/2.jpg"));
    // Each showContent asked for its own scene's picture, so two requests are pending, the older
    // first.
    ASSERT_EQ(pending.size(), 2u);
    auto photo = [](const char* name) {
        auto bitmap = std::make_shared<platform::Bitmap>(8, 6, 2.0);
        std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), 90);
        bitmap->name = name;
        return bitmap;
    };
    pending[0].second(photo("scene 1"));  // the row's earlier scene: dropped, the new one still awaited
    EXPECT_EQ(awaited(), 1u);
    // Answering the current scene's request clears the mark and puts that bitmap on button C.
    pending[1].second(photo("scene 2"));
    EXPECT_EQ(awaited(), 0u);
    EXPECT_EQ(cell->imageViewButtonC->currentBackgroundImage()->name, "scene 2");
}

}  // namespace
}  // namespace mulan
