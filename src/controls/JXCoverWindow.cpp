#include "controls/JXCoverWindow.h"

#include <algorithm>
#include <vector>

#include "platform/Services.h"
#include "platform/ui/Application.h"

namespace mulan {

namespace {
constexpr const char* kDimming = "common_bg_black";

// A shown popup and its cover window hold each other until the popup closes. The windows ever shown in this run of
// the platform are noted here, so that when the platform closes with a popup still up, the pair is taken apart and
// freed instead of outliving everything.
struct ShownCoverWindows {
    std::vector<std::weak_ptr<ui::View>> windows;
    ~ShownCoverWindows() {
        for (const auto& weak : windows) {
            if (auto window = weak.lock()) {
                for (const auto& view : std::vector(window->subviews())) view->removeFromSuperview();
            }
        }
    }
    void note(const std::shared_ptr<ui::View>& window) {
        std::erase_if(windows, [](const auto& weak) { return weak.expired(); });
        windows.push_back(window);
    }
};
}  // namespace

JXCoverWindow::JXCoverWindow(const ui::Rect& frame) : ui::Window(frame) { setWindowLevel(ui::WindowLevel::Alert); }

void JXCoverWindow::show() {
    platform::Services::current().get<ShownCoverWindows>([] { return std::make_shared<ShownCoverWindows>(); })
        .note(shared_from_this());
    makeKeyAndVisible();
    bgView = std::make_shared<ui::View>(bounds());
    bgView->setBackgroundColor(ui::Color::pattern(kDimming));
    addSubview(bgView);
}

void JXCoverWindow::hide() {
    resignKeyWindow();
    if (bgView) bgView->removeFromSuperview();
    setHidden(true);
}

void JXCover::show() {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    auto cover = std::make_shared<JXCover>(ui::Application::shared().screenBounds());
    cover->setBackgroundColor(ui::Color::pattern(kDimming));
    window->addSubview(cover);
}

void JXCover::hide() {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    for (const auto& cover : ui::subviewsOfType<JXCover>(*window)) cover->removeFromSuperview();
}

}  // namespace mulan
