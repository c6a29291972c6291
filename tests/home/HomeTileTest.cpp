#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "home/HomeTableViewCell.h"
#include "platform/image/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "support/AppHarness.h"

namespace mulan {
namespace {

TEST(HomeTileTest, ATileThatLostItsSceneKeepsItsBuiltInPictureWhenTheOldPictureComesLate) {
    test::AppHarness harness;
    auto& loaders = ui::ImageLoaders::shared();
    const auto keptLoader = loaders.remote;
    std::vector<std::function<void(ui::Image)>> pending;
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
    ASSERT_EQ(pending.size(), 3u);

    HomeTemplateModel without;
    without.templateName = "A";
    cell->showContent(without);
    auto late = std::make_shared<platform::Bitmap>(4, 4, 2.0);
    late->name = "late scene picture";
    for (auto& done : pending) done(late);
    harness.runLoop().runUntilIdle();

    const auto shown = cell->leftButtonA->backgroundImageForState(0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name, "home_map");
    loaders.remote = keptLoader;
}

}  // namespace
}  // namespace mulan
