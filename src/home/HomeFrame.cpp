/*
 * Keeps one HomeFrame in the platform services, made empty on first use; install replaces the
 * whole frame.
 */
#include "home/HomeFrame.h"

#include "platform/Services.h"

namespace mulan {

HomeFrame& HomeFrame::current() {
    return platform::Services::current().get<HomeFrame>([] { return std::make_shared<HomeFrame>(); });
}

void HomeFrame::install(HomeFrame frame) { current() = std::move(frame); }

}  // namespace mulan
