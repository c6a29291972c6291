/*
 * Keeps one hook set per platform services, made empty on first ask. Each static call copies its
 * hook out and calls that copy, and does nothing, or answers false or null, while the hook is
 * unset.
 */
#include "Services/AppHooks.h"

#include "platform/Services.h"

namespace mulan {

AppHooks& AppHooks::current() {
    return platform::Services::current().get<AppHooks>([] { return std::make_shared<AppHooks>(); });
}

// Replaces every hook at once, so a hook left empty in the new set turns its call into nothing.
void AppHooks::install(AppHooks hooks) { current() = std::move(hooks); }

void AppHooks::tip(const std::string& text) {
    if (auto hook = current().showTip) hook(text);
}

bool AppHooks::coachMark(const std::string& image, const std::string& nextImage, double nextBottom) {
    auto hook = current().showCoachMark;
    return hook && hook(image, nextImage, nextBottom);
}

void AppHooks::alert(const Alert& alert, AlertCompletion completion) {
    if (auto hook = current().showAlert) hook(alert, std::move(completion));
}

void AppHooks::loginRoot() {
    if (auto hook = current().showLoginRoot) hook();
}

std::shared_ptr<ui::Window> AppHooks::window() {
    auto hook = current().applicationWindow;
    return hook ? hook() : nullptr;
}

}  // namespace mulan
