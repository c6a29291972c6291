#pragma once

#include <memory>
#include <optional>
#include <string>

#include "orders/CommentInputs.h"
#include "platform/ui/ViewController.h"

namespace mulan {

class PlaceholderTextView;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// The prompt to comment on a finished order, presented by the home screen over itself: a card on a dimmed
// background with the other party, the rental times, the stars, tags and text of a comment. It closes once the
// comment is saved, or at once on "稍后再评" (the home screen's next reminder brings it back).
class HomeCommentAlertViewController : public ui::ViewController {
public:
    HomeCommentAlertViewController() { setTitle("评价"); }
    std::string className() const override { return "HomeCommentAlertViewController"; }

    void viewDidLoad() override;

    int type = 0;  // the reminder's loginType: 0 renter, 1 owner
    std::optional<std::string> orderId;

    std::shared_ptr<CommentInputs> inputs;
    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<ui::ImageView> topImageView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> laterButton;
    std::shared_ptr<ui::Label> carNameLabel;
    std::shared_ptr<ui::Label> byCarTimeLabel;
    std::shared_ptr<ui::Label> backCarTimeLabel;
    std::shared_ptr<RateStarView> rateStarView;
    std::shared_ptr<JXCommentTagView> tagView;
    std::shared_ptr<PlaceholderTextView> commentTextView;
    std::shared_ptr<ui::Button> commitButton;

    void commitCommentClick();
    void commentLater();

private:
    void didLoadPage(const ApiAnswer& answer);
    void didSave(const ApiAnswer& answer);
    void showTip(const std::string& text);
};

}  // namespace mulan
