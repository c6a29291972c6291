#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mulan {

// The side menu's header: the round head picture, nickname, masked phone number, the deposit-reduction marker and
// the two buttons that carry the renter and the owner verification states. The menu fills it and sets the three
// blocks that its taps run. V is the header's width; the layout also depends on the main screen's width.
class LeftTopView : public ui::View {
public:
    static constexpr double kHeight = 150;

    // A header with a clear background, its views (addTopView) and its buttons' actions, which reach the header
    // weakly.
    static std::shared_ptr<LeftTopView> initWithFrame(const ui::Rect& frame);
    // The views alone, without the buttons' actions (which need the header held by a shared pointer).
    explicit LeftTopView(const ui::Rect& frame);
    std::string className() const override { return "LeftTopView"; }

    std::shared_ptr<ui::View> topView;
    std::shared_ptr<ui::ImageView> headImageView;
    std::shared_ptr<ui::ImageView> positionImageView;
    std::shared_ptr<ui::Button> headButton;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Label> phoneLabel;
    std::shared_ptr<ui::ImageView> redPointImageView;
    std::shared_ptr<ui::ImageView> rentIconImageView;
    std::shared_ptr<ui::ImageView> ownerIconImageView;
    std::shared_ptr<ui::Button> rentButton;
    std::shared_ptr<ui::Button> ownerButton;

    std::function<void()> jumpPersonCenterVC;
    std::function<void()> jumpRentValidateVC;
    std::function<void()> jumpOwnerValidateVC;

    void addTopView();
    void headAction();
    void rentButtonAction();
    void ownerButtonAction();
};

}  // namespace mulan
