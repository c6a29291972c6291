#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"
#include "orders/CommentInputs.h"
#include "screen/AbsViewController.h"

namespace mulan {

class PlaceholderTextView;
namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

// The comment on a finished order: stars, the tags the server offers for the chosen level, and a text. The opener
// sets the order and the commenting role (`type`: 0 renter, 1 owner). A saved comment posts the reloads of the
// role's screens and closes the screen a second later.
class NewCommentViewController : public AbsViewController {
public:
    NewCommentViewController() { setTitle("发表评价"); }
    std::string className() const override { return "NewCommentViewController"; }

    void viewDidLoad() override;

    mapping::Text orderId;
    int type = 0;

    std::shared_ptr<CommentInputs> inputs;  // the stars, tags, text and commit button with their form
    std::shared_ptr<ui::ScrollView> contentView;
    std::shared_ptr<ui::ImageView> carIcon;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<RateStarView> rateStarView;
    std::shared_ptr<JXCommentTagView> tagView;
    std::shared_ptr<PlaceholderTextView> commentTextView;
    std::shared_ptr<ui::Button> helpButton;
    std::shared_ptr<ui::Button> commitButton;
    std::shared_ptr<ui::Label> tipBand;  // "订单已完成,请发表您的评价。", gone three seconds after the screen is built

    void commitCommentClick();
    void helpClick();

private:
    void didLoadPage(const ApiAnswer& answer);
    void didSave(const ApiAnswer& answer);
    void layoutHelpButton();
};

}  // namespace mulan
