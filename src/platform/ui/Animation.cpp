#include "platform/ui/Animation.h"

#include "platform/Services.h"

namespace mulan::ui {

namespace {
// How many animations and transitions are under way: a facility of the installed services, so that one left
// running when they go is forgotten with them.
struct AnimationsUnderWay {
    std::shared_ptr<int> count = std::make_shared<int>(0);
};

std::shared_ptr<int> underWayCount() {
    return platform::Services::current()
        .get<AnimationsUnderWay>([] { return std::make_shared<AnimationsUnderWay>(); })
        .count;
}
}  // namespace

std::shared_ptr<void> beginAnimation() {
    if (!platform::Services::isInstalled()) return nullptr;
    auto count = underWayCount();
    ++*count;
    std::weak_ptr<int> weak = count;
    return {nullptr, [weak](void*) {
                if (auto left = weak.lock()) --*left;
            }};
}

bool isAnimating() { return platform::Services::isInstalled() && *underWayCount() > 0; }

void animate(double duration, const std::function<void()>& changes, std::function<void(bool finished)> completion) {
    animate(duration, 0, changes, std::move(completion));
}

void animate(double duration, double delay, const std::function<void()>& changes,
             std::function<void(bool finished)> completion) {
    if (changes) changes();
    if (!platform::Services::isInstalled()) {
        if (completion) completion(true);
        return;
    }
    if (delay + duration <= 0 && !completion) return;
    // The views have their final state already, but on the phone they would still be moving until the end.
    auto underWay = beginAnimation();
    platform::RunLoop::main().after(delay + duration, [completion = std::move(completion), underWay]() mutable {
        underWay.reset();
        if (completion) completion(true);
    });
}

}  // namespace mulan::ui
