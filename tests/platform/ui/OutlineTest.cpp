/*
 * Builds a small login screen of buttons, labels and an image view on a 320×568 screen and
 * compares its outline text exactly. The expected text shows one line per shown view, with class,
 * frame, tag, text or image name, title and disabled state, indented two spaces per level. The
 * hidden label is absent from it. Siblings appear top to bottom and then left to right, not in the
 * order they were added.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan::ui {
namespace {

TEST(OutlineTest, ListsShownViewsInReadingOrderIndentedByDepth) {
    test::AppHarness harness;
    Application::shared().setScreenSize({320, 568});
    auto window = std::make_shared<Window>(Application::shared().screenBounds());
    window->makeKeyAndVisible();
    auto screen = std::make_shared<View>(window->bounds());
    window->addSubview(screen);

    auto button = std::make_shared<Button>(Rect{20, 300, 280, 44});
    button->setTitle("登录");
    button->setEnabled(false);
    auto title = std::make_shared<Label>(Rect{80, 20, 160, 44});
    title->setText("登录");
    auto back = std::make_shared<Button>(Rect{0, 20, 80, 44});
    back->setImage(imageNamed("common_return"));
    auto hint = std::make_shared<Label>(Rect{20, 100, 280, 40});
    hint->setText("第一行\n第二行");
    hint->setTag(3);
    auto gone = std::make_shared<Label>(Rect{0, 0, 10, 10});
    gone->setText("hidden");
    gone->setHidden(true);
    auto photo = std::make_shared<ImageView>(Rect{0.5, 150, 97, 103});
    photo->setImage(imageNamed("default-nodata"));
    // The hidden label inside the photo is left out of the outline, together with anything it
    // would hold.
    photo->addSubview(gone);
    for (const auto& v : std::vector<std::shared_ptr<View>>{button, title, back, hint, photo}) screen->addSubview(v);

    // Layout runs first so that each button's inner image view and label have frames. For example,
    // the title label sits at ((280 − 36) / 2, (44 − 21.6) / 2) = (122, 11.2).
    Application::shared().layoutIfNeeded();
    const std::string before = outline(*window);
    EXPECT_EQ(before,
              "Window (0, 0, 320, 568) level=normal key\n"
              "  View (0, 0, 320, 568)\n"
              "    Button (0, 20, 80, 44) image=common_return\n"
              "      ImageView (40, 22, 0, 0) image=common_return\n"
              "    Label (80, 20, 160, 44) \"登录\"\n"
              "    Label (20, 100, 280, 40) tag=3 \"第一行\\n第二行\"\n"
              "    ImageView (0.5, 150, 97, 103) image=default-nodata\n"
              "    Button (20, 300, 280, 44) [登录] disabled\n"
              "      Label (122, 11.2, 36, 21.6) \"登录\"\n")
        << before;
    EXPECT_EQ(outline(*window), before);  // reading changes nothing
    // The harness's outline of the whole screen must match the outline of the key window.
    EXPECT_EQ(test::screenOutline(), before);
}

}  // namespace
}  // namespace mulan::ui
