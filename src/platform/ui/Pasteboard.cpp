/*
 * Keeps the last copied text in one shared instance, obtained from the current platform services,
 * and records every copy on the phone's activity.
 */
#include "platform/ui/Pasteboard.h"

#include "platform/Services.h"
#include "platform/outside/PhoneActivity.h"

namespace mulan::ui {

Pasteboard& Pasteboard::general() {
    // The factory builds the instance the first time it is requested.
    return platform::Services::current().get<Pasteboard>([] { return std::make_shared<Pasteboard>(); });
}

void Pasteboard::setString(const std::string& text) {
    text_ = text;
    platform::PhoneActivity::shared().record("copied to the pasteboard: " + text);
}

}  // namespace mulan::ui
