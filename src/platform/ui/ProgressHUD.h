#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mulan::ui {

// The progress HUD: a view over the whole bounds of its parent with a dark rounded box in the middle (moved by
// yOffset, and above the keyboard while one is up) holding an activity indicator (indeterminate mode) and a label,
// or the label alone (text mode). It is shown and hidden with a fade of kAnimationDuration; it can hide itself after
// a delay and take itself off its parent when hidden. While it is shown and interactive it takes the touches of the
// whole parent. A delayed hide does not keep the HUD alive: a HUD goes with its parent.
class ProgressHUD : public View {
public:
    enum class Mode { Indeterminate, Text };
    static constexpr double kAnimationDuration = 0.3;

    explicit ProgressHUD(const Rect& frame);
    ~ProgressHUD() override;
    std::string className() const override { return "ProgressHUD"; }
    std::string outlineDescription() const override { return mode_ == Mode::Text ? "text" : "indeterminate"; }

    // Makes a HUD over the view's bounds, adds it and shows it.
    static std::shared_ptr<ProgressHUD> showHUDAddedTo(View& view, bool animated);
    // The HUDs among the view's direct subviews, back to front.
    static std::vector<std::shared_ptr<ProgressHUD>> allHUDsForView(const View& view);
    // Hides every HUD among the view's direct subviews; returns how many.
    static std::size_t hideAllHUDsForView(const View& view, bool animated);

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    const std::string& labelText() const { return label_->text(); }
    void setLabelText(std::string text);
    double margin() const { return margin_; }
    void setMargin(double margin);
    double yOffset() const { return yOffset_; }
    void setYOffset(double offset);
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }

    const std::shared_ptr<View>& box() const { return box_; }
    const std::shared_ptr<Label>& label() const { return label_; }
    const std::shared_ptr<ActivityIndicatorView>& indicator() const { return indicator_; }

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    bool isShowing() const { return showing_; }
    // Grows with every show of any HUD: a HUD shown again (or a new one with the same text) has a higher number.
    std::uint64_t showSerial() const { return showSerial_; }

    void layoutSubviews() override;

private:
    void finishHiding();

    Mode mode_ = Mode::Indeterminate;
    double margin_ = 20;
    double yOffset_ = 0;
    bool removeOnHide_ = false;
    bool showing_ = false;
    bool followsKeyboard_ = false;  // moves its box when the keyboard comes or goes
    std::shared_ptr<View> box_;
    std::shared_ptr<ActivityIndicatorView> indicator_;
    std::shared_ptr<Label> label_;
    platform::Timer delayedHide_;
    std::uint64_t generation_ = 0;  // a newer show or hide outdates the fade of an earlier hide
    std::uint64_t showSerial_ = 0;
};

}  // namespace mulan::ui
