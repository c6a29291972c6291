#pragma once

#include <memory>
#include <string>

#include "platform/base/RunLoop.h"
#include "platform/ui/View.h"

namespace mulan::ui {
class Button;
class Label;
}  // namespace mulan::ui

namespace mulan {

// Told when the renter asks to search again after a search that found nothing.
class AkeyRentTimeDelegate {
public:
    virtual ~AkeyRentTimeDelegate() = default;
    virtual void againButtonAction() = 0;
};

// The full-screen search countdown of a new one-key rent: the seconds since the search started, up to three
// minutes, in a circle around which three rings pulse in turn, with a tip under it. When the three minutes end
// (or the owner of the view stops it) the tip says that nothing was found and "重新找车" hands back to the delegate.
class AkeyRentTimeView : public ui::View {
public:
    static constexpr int kSearchSeconds = 180;
    static constexpr const char* kSearchingTip = "沐岚努力找车中...";
    static constexpr const char* kSorryTip = "很抱歉，暂无符合条件的车辆，\n请更改租车条件，重新找车！";
    static constexpr const char* kPulseKey = "pulse";

    explicit AkeyRentTimeView(const ui::Rect& frame);
    ~AkeyRentTimeView() override;
    std::string className() const override { return "AkeyRentTimeView"; }

    // A one-second repeating timer on the main loop; the elapsed count is kept.
    void startTimer();
    // Ends a running countdown: elapsed back to 0, the sorry tip and "重新找车". Nothing when none runs.
    void stopTimer();
    void myTimer();
    void againButtonAction();
    bool isCounting() const { return timer.isValid(); }

    int timeTravel = 0;
    std::weak_ptr<AkeyRentTimeDelegate> delegate;
    std::shared_ptr<ui::Label> tipLabel;
    std::shared_ptr<ui::View> firstView, secondView, thridView;
    std::shared_ptr<ui::Button> timeButton;
    std::shared_ptr<ui::Button> againButton;
    platform::Timer timer;
};

}  // namespace mulan
