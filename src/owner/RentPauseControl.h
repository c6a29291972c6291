#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "platform/ui/Switch.h"
#include "platform/ui/View.h"

namespace mulan {

namespace ui {
class NavigationController;
}

// The rent period of one listed car, shared by car management's tab "租期设置" and the owner's screen of the same
// name: whether renting is paused, the switch that pauses or resumes it through the server, the notes under the
// three sections and the screens of the two other rows. The host draws its own rows and hands its switch over;
// `changed` tells it to redraw after the server accepted a change.
class RentPauseControl : public std::enable_shared_from_this<RentPauseControl> {
public:
    static constexpr std::array<const char*, 3> kNotes{"设置后，租客将搜不到您的车辆。", "在此期间内，您的车辆将不会出租。",
                                                       "设置后，租客只能在您允许的时间段内取还车。"};
    static constexpr std::array<const char*, 3> kRowTitles{"暂不出租", "不可租日期", "取还车时间"};
    static constexpr double kNoteFont = 12;
    static constexpr int kNotRentDays = 60;

    explicit RentPauseControl(std::shared_ptr<CarDetailModel> car);

    // isRentOn: renting is paused, the record's "state" is "1" (anything else, absent included, is renting on).
    bool isRentOn() const { return paused_; }
    // While paused only the switch's section is shown.
    long sectionCount() const { return paused_ ? 1 : 3; }
    const std::shared_ptr<CarDetailModel>& car() const { return car_; }

    // The note under a section for a table of this width, and the footer's height: the text's height + 10, the
    // third section's 40.
    static std::shared_ptr<ui::View> footerView(long section, double width);
    static double footerHeight(long section, double width);

    // Wires the host's switch: it shows the pause state, and a change asks the server. A refusal (or no answer)
    // shows the server's message in an alert and puts the switch back.
    void attachSwitch(const std::shared_ptr<ui::Switch>& rentSwitch);
    // setupCarTemporarilyNotRent: asks to pause a renting car or to resume a paused one.
    void setupCarTemporarilyNotRent();

    // The rows of sections 1 and 2: the not-rentable days calendar and the pick-up and return hours.
    void openNotRentDays(ui::NavigationController& navigation);
    void openHours(ui::NavigationController& navigation);

    std::function<void()> changed;

private:
    void showPaused();

    std::shared_ptr<CarDetailModel> car_;
    std::weak_ptr<ui::Switch> rentSwitch_;
    bool paused_ = false;
};

}  // namespace mulan
