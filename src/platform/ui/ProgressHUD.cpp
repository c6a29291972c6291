/*
 * A progress overlay. The HUD is a clear view the size of its parent. layoutSubviews sizes the
 * dark box from the label's fitted size, the indicator's frame and the margin, then lifts it clear
 * of the keyboard. show and hide fade alpha through animate. generation_ increases with each show
 * and each hide that runs, so the fade completion of an older hide does nothing once a later show
 * or hide has run. delayedHide_ is cancelled by show, by every hide and by the destructor.
 * Closures capture only weak pointers, so a pending hide or the keyboard observer does not keep a
 * HUD alive.
 */
#include "platform/ui/ProgressHUD.h"

#include <algorithm>

#include "platform/Services.h"
#include "platform/ui/Animation.h"
#include "platform/ui/TipPlacement.h"

namespace mulan::ui {

ProgressHUD::ProgressHUD(const Rect& frame)
    : View(frame),
      box_(std::make_shared<View>()),
      indicator_(std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::WhiteLarge)),
      label_(std::make_shared<Label>()) {
    setBackgroundColor(Color::clear());
    // Starting at alpha 0 makes the first show fade in. The indicator animates from the start,
    // matching the default Indeterminate mode.
    setAlpha(0);
    box_->setBackgroundColor(Color::white(0, 0.8));
    box_->setCornerRadius(10);
    box_->setUserInteractionEnabled(false);
    label_->setFont(Font::boldSystem(16));
    label_->setTextColor(Color::whiteColor());
    label_->setTextAlignment(TextAlignment::Center);
    addSubview(box_);
    box_->addSubview(indicator_);
    box_->addSubview(label_);
    indicator_->startAnimating();
}

// Stops a pending delayed hide from firing after the HUD is gone.
ProgressHUD::~ProgressHUD() { delayedHide_.cancel(); }

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(View& view, bool animated) {
    auto hud = std::make_shared<ProgressHUD>(view.bounds());
    view.addSubview(hud);
    hud->show(animated);
    return hud;
}

std::vector<std::shared_ptr<ProgressHUD>> ProgressHUD::allHUDsForView(const View& view) {
    return subviewsOfType<ProgressHUD>(view);
}

// Counts every HUD found, even one already hidden; hide returns early for those.
std::size_t ProgressHUD::hideAllHUDsForView(const View& view, bool animated) {
    auto huds = allHUDsForView(view);
    for (auto& hud : huds) hud->hide(animated);
    return huds.size();
}

// In text mode the stopped indicator is left out of the box size by layoutSubviews.
void ProgressHUD::setMode(Mode mode) {
    mode_ = mode;
    if (mode == Mode::Text) {
        indicator_->stopAnimating();
    } else {
        indicator_->startAnimating();
    }
    setNeedsLayout();
}

void ProgressHUD::setLabelText(std::string text) {
    label_->setText(std::move(text));
    setNeedsLayout();
}

void ProgressHUD::setMargin(double margin) {
    margin_ = margin;
    setNeedsLayout();
}

void ProgressHUD::setYOffset(double offset) {
    yOffset_ = offset;
    setNeedsLayout();
}

// The box holds the indicator above the label, both centred, with `margin` around them.
void ProgressHUD::layoutSubviews() {
    // With bounds 320 wide and a margin of 20, the label fits within 240. Assuming a 100×20 label
    // and a 37×37 indicator, the gap is 4 and the box is 140 wide and 101 high.
    const double maxWidth = bounds().width() - 4 * margin_;
    const Size labelSize = label_->text().empty() ? Size{} : label_->sizeThatFits({std::max(0.0, maxWidth), 0});
    const Size indicatorSize = mode_ == Mode::Indeterminate ? indicator_->frame().size : Size{};
    const double gap = labelSize.height > 0 && indicatorSize.height > 0 ? 4 : 0;
    const double contentWidth = std::max(labelSize.width, indicatorSize.width);
    const double contentHeight = indicatorSize.height + gap + labelSize.height;
    const double boxWidth = contentWidth + 2 * margin_;
    const double boxHeight = contentHeight + 2 * margin_;
    Rect box{(bounds().width() - boxWidth) / 2, (bounds().height() - boxHeight) / 2 + yOffset_, boxWidth, boxHeight};
    // The keyboard (and the bar on top of it) would hide the box: it stands in the middle of what they leave.
    box.origin.y -= tipLift(rectOnScreen(*this, box), TipStand::Middle);
    box_->setFrame(box);
    // The indicator keeps its own size. In text mode indicatorSize is zero, so the label starts at
    // the margin.
    indicator_->setFrame({(boxWidth - indicatorSize.width) / 2, margin_, indicator_->frame().width(),
                          indicator_->frame().height()});
    label_->setFrame({(boxWidth - labelSize.width) / 2, margin_ + indicatorSize.height + gap, labelSize.width,
                      labelSize.height});
}

void ProgressHUD::show(bool animated) {
    // One counter is shared by all HUDs, so showSerial orders shows across HUDs.
    static std::uint64_t lastShowSerial = 0;  // the main thread's
    showSerial_ = ++lastShowSerial;
    delayedHide_.cancel();
    // Outdates the fade completion of any earlier hide, so it cannot hide this showing.
    ++generation_;
    showing_ = true;
    // The keyboard observer is registered at most once per HUD, and only when the HUD is owned by
    // a shared_ptr (weak_from_this locks). A keyboard change only asks for layout, and layout
    // lifts the box.
    if (!followsKeyboard_) {
        if (auto self = weak_from_this().lock()) {
            followsKeyboard_ = true;
            std::weak_ptr<View> weak = self;
            observeKeyboardForTips(self, [weak] {
                if (auto hud = weak.lock()) hud->setNeedsLayout();
            });
        }
    }
    setHidden(false);
    animate(animated ? kAnimationDuration : 0, [this] { setAlpha(1); });
}

// Any delayed hide is cancelled even when the HUD is already hidden.
void ProgressHUD::hide(bool animated) {
    delayedHide_.cancel();
    if (!showing_) return;
    showing_ = false;
    const std::uint64_t generation = ++generation_;
    // Without animation, or without installed services to run one, the HUD hides at once.
    if (!animated || !platform::Services::isInstalled()) {
        setAlpha(0);
        finishHiding();
        return;
    }
    std::weak_ptr<View> weak = weak_from_this();
    // The completion runs finishHiding only if no show or hide has run since this hide.
    animate(kAnimationDuration, [this] { setAlpha(0); }, [weak, generation](bool) {
        auto self = std::static_pointer_cast<ProgressHUD>(weak.lock());
        if (self && self->generation_ == generation) self->finishHiding();
    });
}

// Replaces any earlier delayed hide. It does not check isShowing now: if the HUD is already hidden
// when the timer fires, hide returns without effect.
void ProgressHUD::hide(bool animated, double afterDelay) {
    delayedHide_.cancel();
    std::weak_ptr<View> weak = weak_from_this();
    delayedHide_ = platform::RunLoop::main().after(afterDelay, [weak, animated] {
        if (auto self = std::static_pointer_cast<ProgressHUD>(weak.lock())) self->hide(animated);
    });
}

// The HUD is removed from its parent only here, after the fade has ended.
void ProgressHUD::finishHiding() {
    setHidden(true);
    if (removeOnHide_) removeFromSuperview();
}

}  // namespace mulan::ui
