/*
 * Shows the search countdown: three rings stacked under a round time button, a tip, and a hidden
 * retry button. startTimer calls myTimer every second. Each tick pulses one ring in turn and
 * counts the elapsed seconds into the button title. Once kSearchSeconds is reached, stopTimer ends
 * the timer, shows kSorryTip and reveals the retry button. Retry informs the delegate and resets
 * the texts but does not restart the timer. The destructor cancels any timer still running.
 */
#include "booking/AkeyRentTimeView.h"

#include "booking/AKeyRentRules.h"
#include "controls/LabelAndButtonMakers.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerAnimation.h"

namespace mulan {

namespace {
constexpr double kRingSide = 150;
constexpr double kPulseSeconds = 0.7;
}  // namespace

AkeyRentTimeView::AkeyRentTimeView(const ui::Rect& frame) : ui::View(frame) {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    // Positions come from the screen size, not this view's frame. Only againButton uses the frame
    // height.
    const double width = screen.width(), height = screen.height();
    setBackgroundColor(ui::Color::clear());
    // The background picture fills the view, stretched as a layer's contents are, not repeated as a pattern.
    auto background = std::make_shared<ui::ImageView>(bounds());
    background->setImage(ui::imageNamed("akey_bg"));
    background->setUserInteractionEnabled(false);
    addSubview(background);
    // The rings and the button share one centre, 100 points above the screen's middle.
    const ui::Point centre{width / 2, height / 2 - 100};
    for (auto* ring : {&firstView, &secondView, &thridView}) {
        *ring = std::make_shared<ui::View>(ui::Rect{0, 0, kRingSide, kRingSide});
        (*ring)->setCenter(centre);
        (*ring)->setBorderWidth(1);
        (*ring)->setBorderColor(style::brand());
        (*ring)->setCornerRadius(kRingSide / 2);
        (*ring)->setUserInteractionEnabled(false);
        addSubview(*ring);
    }
    timeButton = std::make_shared<ui::Button>(ui::Rect{0, 0, kRingSide, kRingSide});
    timeButton->setCenter(centre);
    timeButton->setBackgroundImage(ui::imageNamed("akey_time_bg"));
    timeButton->setTitle("00:00");
    timeButton->setTitleColor(ui::Color::whiteColor());
    timeButton->titleLabel()->setFont(ui::Font::system(30));
    addSubview(timeButton);

    // The tip sits 150 + 64 points above the screen's bottom.
    tipLabel = JXCustom::labelWithTitle(kSearchingTip, {0, height - 150 - 64, width, 50}, 18, style::ink(),
                                        ui::TextAlignment::Center);
    tipLabel->setNumberOfLines(2);
    addSubview(tipLabel);

    againButton = std::make_shared<ui::Button>(ui::Rect{10, frame.height() - 54, width - 20, 44});
    againButton->setBackgroundImage(ui::imageNamed("search_button"));
    againButton->setTitle("重新找车");
    againButton->setTitleColor(ui::Color::whiteColor());
    againButton->setHidden(true);
    // The button is the view's own child: it can only call while the view lives.
    againButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { againButtonAction(); });
    addSubview(againButton);
}

AkeyRentTimeView::~AkeyRentTimeView() { timer.cancel(); }

void AkeyRentTimeView::startTimer() {
    // Cancelling first keeps repeated starts from stacking timers. timeTravel is not reset here,
    // only in stopTimer.
    timer.cancel();
    timer = platform::RunLoop::main().every(1.0, bindWeak(*this, &AkeyRentTimeView::myTimer));
}

void AkeyRentTimeView::myTimer() {
    const std::shared_ptr<ui::View>* rings[] = {&firstView, &secondView, &thridView};
    // Each pulse scales a ring from 1 to 2 while fading it from 1 to 0 over 0.7 seconds, eased out
    // and kept at its end.
    ui::LayerAnimation scale{"transform.scale", 1, 2, kPulseSeconds, true};
    ui::LayerAnimation fade{"opacity", 1, 0, kPulseSeconds, true};
    ui::LayerAnimation pulse;
    pulse.kind = ui::LayerAnimation::Kind::Group;
    pulse.duration = kPulseSeconds;
    pulse.keptAtEnd = true;
    pulse.timingFunction = "easeOut";
    pulse.animations = {scale, fade};
    (*rings[timeTravel % 3])->addAnimation(kPulseKey, pulse);

    ++timeTravel;
    // The count rises before it is shown, so the first tick reads "00:01".
    timeButton->setTitle(AKeyRentRules::elapsed(timeTravel));
    tipLabel->setText(kSearchingTip);
    againButton->setHidden(true);
    // The timer stops on the tick that reaches kSearchSeconds, and the title keeps that final
    // count.
    if (timeTravel >= kSearchSeconds) stopTimer();
}

void AkeyRentTimeView::stopTimer() {
    // The guard makes a second stop do nothing. Resetting timeTravel lets the next start count
    // again from zero.
    if (!timer.isValid()) return;
    timer.cancel();
    timer = {};
    timeTravel = 0;
    tipLabel->setText(kSorryTip);
    againButton->setHidden(false);
}

void AkeyRentTimeView::againButtonAction() {
    auto told = delegate.lock();
    if (!told) return;
    // Holding self keeps this view alive through the delegate call, so the lines after it can
    // still touch its children.
    const auto self = shared();  // the delegate may close the screen that holds this view
    told->againButtonAction();
    // Only the display is reset. Starting the timer again is left to the caller.
    timeButton->setTitle("00:00");
    tipLabel->setText(kSearchingTip);
    againButton->setHidden(true);
}

}  // namespace mulan
