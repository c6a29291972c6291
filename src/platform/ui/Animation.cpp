#include "platform/ui/Animation.h"

#include "platform/Services.h"

namespace mulan::ui {

void animate(double duration, const std::function<void()>& changes, std::function<void(bool finished)> completion) {
    animate(duration, 0, changes, std::move(completion));
}

void animate(double duration, double delay, const std::function<void()>& changes,
             std::function<void(bool finished)> completion) {
    if (changes) changes();
    if (!completion) return;
    if (!platform::Services::isInstalled()) {
        completion(true);
        return;
    }
    platform::RunLoop::main().after(delay + duration, [completion = std::move(completion)] { completion(true); });
}

}  // namespace mulan::ui
