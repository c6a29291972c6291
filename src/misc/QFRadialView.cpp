/*
 * Builds the recording overlay and switches it between its states. The microphone picture and the
 * countdown number share the same 64×64 square, centred across, and each state shows only one of
 * them, with the info line below. A warning schedules dismiss on the main run loop; showRecordInfo
 * and showCancelInfo cancel any warning still pending, so a later recording is not hidden by an
 * earlier warning. dismiss only hides the view.
 */
#include "misc/QFRadialView.h"

#include "controls/Style.h"
#include "misc/FeedbackRules.h"
#include "platform/base/WeakBind.h"
#include "platform/image/NamedImages.h"

namespace mulan {

QFRadialView::QFRadialView(const ui::Rect& frame) : ui::View(frame) {
    const double w = frame.width();
    setCornerRadius(5);
    setBackgroundColor(style::recordingVeil());
    setClipsToBounds(true);

    // The same frame as countLabel below, so the picture and the number take turns in one place.
    imageView = std::make_shared<ui::ImageView>(ui::Rect{w / 2 - 32, 30, 64, 64});
    imageView->setImage(platform::imageNamed("tolvar_fb_audio_dialog_content"));
    addSubview(imageView);

    countLabel = std::make_shared<ui::Label>(ui::Rect{w / 2 - 32, 30, 64, 64});
    countLabel->setFont(ui::Font::system(40));
    countLabel->setTextColor(ui::Color::whiteColor());
    countLabel->setTextAlignment(ui::TextAlignment::Center);
    countLabel->setHidden(true);
    addSubview(countLabel);

    infoLabel = std::make_shared<ui::Label>(ui::Rect{w / 2 - 100, 110, 200, 30});
    infoLabel->setFont(style::bodyFont());
    infoLabel->setTextColor(ui::Color::whiteColor());
    infoLabel->setTextAlignment(ui::TextAlignment::Center);
    infoLabel->setCornerRadius(17);
    infoLabel->setText("00:00");
    addSubview(infoLabel);
}

void QFRadialView::showRecordInfo() {
    // Drops a pending warning's hide, so that showing the overlay for a new recording is not
    // undone by it.
    warningTimer_.cancel();
    countLabel->setHidden(true);
    imageView->setHidden(false);
    // The picture is set again because showCancelInfo swaps it for the cancel picture.
    imageView->setImage(platform::imageNamed("tolvar_fb_audio_dialog_content"));
    infoLabel->setText(feedbackRules::localized("Swipe up to cancel"));
}

void QFRadialView::showCancelInfo() {
    warningTimer_.cancel();
    countLabel->setHidden(true);
    imageView->setHidden(false);
    imageView->setImage(platform::imageNamed("tolvar_fb_audio_dialog_cancel"));
    infoLabel->setText(feedbackRules::localized("Release to cancel"));
}

void QFRadialView::showWarningView() {
    infoLabel->setText(feedbackRules::localized("Too short!"));
    // Cancelling first means a repeated warning restarts the 0.8-second wait instead of leaving
    // two timers.
    warningTimer_.cancel();
    warningTimer_ = platform::RunLoop::main().after(kWarningSeconds, bindWeak(*this, &QFRadialView::dismiss));
}

void QFRadialView::showCountSecondInfo(long seconds) {
    // The number takes the picture's place; this state leaves any pending warning timer running.
    imageView->setHidden(true);
    countLabel->setHidden(false);
    countLabel->setText(std::to_string(seconds));
    infoLabel->setText("限时倒数");
}

void QFRadialView::dismiss() {
    warningTimer_.cancel();
    // Hides without removing the view, so the same overlay can be shown again.
    setHidden(true);
}

}  // namespace mulan
