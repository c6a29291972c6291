/*
 * Keeps one SettingsFrame per services instance, made empty on first use; install overwrites it in
 * place.
 */
#include "misc/SettingsFrame.h"

#include "platform/Services.h"

namespace mulan {

SettingsFrame& SettingsFrame::current() {
    return platform::Services::current().get<SettingsFrame>([] { return std::make_shared<SettingsFrame>(); });
}

void SettingsFrame::install(SettingsFrame frame) { current() = std::move(frame); }

}  // namespace mulan
