#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controls/Style.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mulan {

// Told about presses of the bar's own buttons.
class AbsNavigationBarDelegate {
public:
    virtual ~AbsNavigationBarDelegate() = default;
    virtual void onLeftButtonPress() = 0;
    virtual void onRightButtonPress() = 0;
};

// The client's own navigation bar: a white strip 64 points high across the top of a screen with a back button on
// the left, a centred title, a right button that is empty until a screen fills it and a one-point line along the
// bottom. The screen that owns the bar is its delegate.
class AbsNavigationBar : public ui::View {
public:
    static constexpr double kHeight = style::kBarHeight;
    static constexpr double kButtonWidth = 80;

    // Builds the bar across the main screen's width.
    AbsNavigationBar();
    std::string className() const override { return "AbsNavigationBar"; }

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> leftButton;
    std::shared_ptr<ui::Button> rightButton;
    std::shared_ptr<ui::ImageView> lineImageView;
    // Not owned: the screen that owns the bar. A bar without one ignores presses.
    std::weak_ptr<AbsNavigationBarDelegate> delegate;

    // The buttons' own actions: pass the press to the delegate.
    void leftButtonClick();
    void rightButtonClick();

    void addNavigationBarTitle(const std::string& title);
    // Gives the left button the title and the action instead of the delegate's back action. A present, non-empty
    // image name replaces the normal (or highlighted) image; otherwise the back arrow stays. The button keeps
    // every target added to it.
    void addLeftTitle(const std::optional<std::string>& title, const void* target, ui::Control::Action selector,
                      const std::optional<std::string>& image, const std::optional<std::string>& highLightImage);
    // The same for the right button.
    void addRightTitle(const std::optional<std::string>& title, const void* target, ui::Control::Action selector,
                       const std::optional<std::string>& image, const std::optional<std::string>& highLightImage);
    void setNavigationBarButtonHidden(bool leftHidden, bool withRightFlag);
};

}  // namespace mulan
