/*
 * Checks how images are looked up by name and loaded from URLs for image views and button
 * backgrounds. bitmap makes a named bitmap at scale 2. Tests replace the named and remote loaders
 * in ImageLoaders::shared(). The remote loader parks each request's callback in a vector, so the
 * test decides when, in what order and with what image each answer arrives. That includes answers
 * after the view moved on to another URL or the button was destroyed.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "support/AppHarness.h"

namespace mulan::ui {
namespace {

// Width and height are in pixels; at scale 2.0 the image is half as large in points.
Image bitmap(int width, int height, const std::string& name = {}) {
    auto image = std::make_shared<platform::Bitmap>(width, height, 2.0);
    image->name = name;
    return image;
}

TEST(ImageViewTest, NamedImagesComeFromTheLoaderOrArePlaceholdersCarryingTheirName) {
    test::AppHarness harness;
    // With only the harness installed, an unknown name yields an empty image that still carries
    // the name.
    EXPECT_EQ(imageNamed("common_return")->name, "common_return");
    EXPECT_TRUE(imageNamed("common_return")->empty());
    // Each later lookup returns a 40 by 40 bitmap named after what was asked for.
    ImageLoaders::shared().named = [](std::string_view name) { return bitmap(40, 40, std::string(name)); };
    ImageView view(imageNamed("car_refresh_1"));
    EXPECT_EQ(view.frame().size, (Size{20, 20}));  // 40 pixels at scale 2
}

TEST(ImageViewTest, ARemoteImageReplacesThePlaceholderUnlessTheViewMovedOnToAnotherUrl) {
    test::AppHarness harness;
    std::vector<std::pair<std::string, std::function<void(Image)>>> pending;
    ImageLoaders::shared().remote = [&](const std::string& url, std::function<void(Image)> done) {
        pending.emplace_back(url, std::move(done));
    };
    auto view = std::make_shared<ImageView>(Rect{0, 0, 100, 75});
    auto placeholder = bitmap(2, 2, "default-carImage");
    std::vector<std::string> completions;
    // The placeholder shows at once, and the URL is recorded before any answer.
    view->setImageWithURL("https://img.example/a.jpg", placeholder, [&](Image image) {
        completions.push_back(image ? image->name : "failed");
    });
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_EQ(view->imageURL(), "https://img.example/a.jpg");
    // A second request for another URL, made without a completion, makes the first request's
    // answer stale.
    view->setImageWithURL("https://img.example/b.jpg", placeholder);

    ASSERT_EQ(pending.size(), 2u);
    pending[0].second(bitmap(4, 4, "a"));  // late answer for the old URL: dropped, but its completion runs
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_EQ(completions, std::vector<std::string>{"a"});
    pending[1].second(bitmap(4, 4, "b"));
    EXPECT_EQ(view->image()->name, "b");
    pending[1].second(nullptr);  // a failed load keeps what is shown
    EXPECT_EQ(view->image()->name, "b");
}

TEST(ImageViewTest, AButtonsRemoteBackgroundReplacesItsStandInUnlessAnotherWasSetMeanwhile) {
    test::AppHarness harness;
    std::vector<std::function<void(Image)>> pending;
    ImageLoaders::shared().remote = [&](const std::string&, std::function<void(Image)> done) {
        pending.push_back(std::move(done));
    };
    auto standIn = bitmap(2, 2, "default-carImage");
    auto button = std::make_shared<Button>(Rect{0, 0, 100, 75});
    int completions = 0;
    button->setBackgroundImageWithURL("https://img.example/a.jpg", standIn, ControlState::Normal,
                                      [&](Image) { ++completions; });
    EXPECT_EQ(button->currentBackgroundImage(), standIn);
    EXPECT_TRUE(button->isCurrentBackgroundAwaitingRemote());
    // A state without a background of its own shows the normal one, and waits with it.
    button->setHighlighted(true);
    EXPECT_TRUE(button->isCurrentBackgroundAwaitingRemote());
    button->setHighlighted(false);
    pending[0](bitmap(4, 4, "a"));
    EXPECT_EQ(button->currentBackgroundImage()->name, "a");
    EXPECT_FALSE(button->isCurrentBackgroundAwaitingRemote());

    // A background set before the answer stays, and the late answer is dropped (its completion still runs).
    button->setBackgroundImageWithURL("https://img.example/b.jpg", standIn);
    // Setting an image directly ends the wait for b.
    button->setBackgroundImage(bitmap(2, 2, "built-in"));
    EXPECT_FALSE(button->isCurrentBackgroundAwaitingRemote());
    pending[1](bitmap(4, 4, "b"));
    EXPECT_EQ(button->currentBackgroundImage()->name, "built-in");
    button->setBackgroundImageWithURL("https://img.example/c.jpg", standIn, ControlState::Normal,
                                      [&](Image) { ++completions; });
    button.reset();
    ASSERT_EQ(pending.size(), 3u);
    pending[2](bitmap(4, 4, "c"));  // the button is gone
    // The button was destroyed before c's answer, yet c's completion still ran. completions counts
    // a and c; b had none.
    EXPECT_EQ(completions, 2);
}

}  // namespace
}  // namespace mulan::ui
