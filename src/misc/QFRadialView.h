#pragma once

#include <memory>
#include <string>

#include "platform/base/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mulan {

// The recording overlay of the feedback chat: the microphone or cancel picture, the countdown of the last ten
// seconds and a line of text. The screen shows and hides it.
class QFRadialView : public ui::View {
public:
    static constexpr double kSide = 150;
    static constexpr double kWarningSeconds = 0.8;

    explicit QFRadialView(const ui::Rect& frame = {0, 0, kSide, kSide});
    std::string className() const override { return "QFRadialView"; }

    void showRecordInfo();
    void showCancelInfo();
    // "Too short!", then the overlay hides itself kWarningSeconds later.
    void showWarningView();
    void showCountSecondInfo(long seconds);
    void dismiss();

    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Label> countLabel;
    std::shared_ptr<ui::Label> infoLabel;

private:
    platform::Timer warningTimer_;
};

}  // namespace mulan
