#include "controls/JXCoverWindow.h"

#include "platform/ui/Application.h"

namespace mulan {

namespace {
constexpr const char* kDimming = "common_bg_black";
}

JXCoverWindow::JXCoverWindow(const ui::Rect& frame) : ui::Window(frame) { setWindowLevel(ui::WindowLevel::Alert); }

void JXCoverWindow::show() {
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
