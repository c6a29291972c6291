/*
 * Builds AppHooks whose callbacks append to this object's public lists and login counter, then
 * installs them globally. A test reads those lists afterwards and answers a recorded alert through
 * press; the lambdas capture this for as long as the hooks stay installed.
 */
#include "support/RecordingHooks.h"

namespace mulan::test {

RecordingHooks::RecordingHooks() {
    AppHooks hooks;
    hooks.showTip = [this](const std::string& text) { tips.push_back(text); };
    hooks.showCoachMark = [this](const std::string& image, const std::string&, double) {
        coachMarks.push_back(image);
        return true;
    };
    hooks.showAlert = [this](const AppHooks::Alert& alert, AppHooks::AlertCompletion completion) {
        alerts.push_back({alert, std::move(completion)});
    };
    hooks.showLoginRoot = [this] { ++loginRoots; };
    hooks.applicationWindow = [this] { return window; };
    AppHooks::install(std::move(hooks));
}

bool RecordingHooks::press(std::size_t alert, int index) {
    if (alert >= alerts.size()) return false;
    // A recorded alert with no completion still counts as pressed, so press returns true.
    if (auto completion = alerts[alert].completion) completion(index);
    return true;
}

}  // namespace mulan::test
