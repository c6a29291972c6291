/*
 * Shows a modal card asking the user to rate an unrated order. viewDidLoad lays the card out top
 * to bottom, each element placed from the one above it, and grows the card if the commit button
 * would not fit. It then hands the inputs to CommentInputs and requests the page data, which fills
 * the name and time labels when it arrives. A commit shows a refusal tip or sends the comment; a
 * successful save shows a tip on the presenting screen, posts the reload notifications and
 * dismisses. "Later" only dismisses.
 */
#include "orders/HomeCommentAlertViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "controls/JXProgressHUD.h"
#include "controls/PlaceholderTextView.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace mulan {

namespace {

// Below the text view: 22 points, the commit button and 15 points.
constexpr double kPromptBelowText = 22 + 44 + 15;

// Each label spans the card's full width with centred text, so only its y and height vary.
std::shared_ptr<ui::Label> promptLabel(ui::View& card, double y, double height, double fontSize, const ui::Color& colour) {
    auto label = std::make_shared<ui::Label>(ui::Rect{0, y, card.frame().width(), height});
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(colour);
    label->setTextAlignment(ui::TextAlignment::Center);
    card.addSubview(label);
    return label;
}

}  // namespace

void HomeCommentAlertViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const ui::Rect screen = ui::Application::shared().screenBounds();
    const double w = screen.width(), h = screen.height();
    view()->setBackgroundColor(style::alertVeil());

    // On a 375 by 667 screen the card is 330 by 466.9 at x 22.5 and y 100.05.
    contentView = std::make_shared<ui::View>(ui::Rect{w * 0.06, h * 0.15, w * 0.88, h * 0.7});
    contentView->setBackgroundColor(ui::Color::whiteColor());
    contentView->setCornerRadius(8);
    contentView->setClipsToBounds(true);
    view()->addSubview(contentView);
    auto& card = *contentView;
    const double cw = card.frame().width();

    topImageView = std::make_shared<ui::ImageView>(ui::imageNamed("home_comment_top_image"));
    topImageView->setFrame({0, 0, cw, 8});
    card.addSubview(topImageView);

    const ui::Font titleFont = style::headingFont();
    // The title's height is the heading font's line height, and every element below is chained
    // from it.
    titleLabel = promptLabel(card, 28, ui::text::lineHeight(titleFont), 18, style::ink());
    titleLabel->setText("您还有一张订单未评价");

    // Sits in the top-right corner: 65 points wide and ending 10 points from the card's right
    // edge.
    laterButton = std::make_shared<ui::Button>(ui::Rect{cw - 75, 10, 65, 20});
    laterButton->setTitle("稍后再评");
    laterButton->titleLabel()->setFont(style::captionFont());
    laterButton->setTitleColor(style::grey());
    laterButton->addTarget(this, "commentLater", ui::ControlEvent::TouchUpInside,
                           bindWeak(*this, [](HomeCommentAlertViewController& prompt, ui::Control&) {
                               prompt.commentLater();
                           }));
    card.addSubview(laterButton);

    // Spacing is 22 points below the title, 14 below the name and 9 below the pick-up time.
    carNameLabel = promptLabel(card, titleLabel->frame().maxY() + 22, 16, 15, style::noteText());
    byCarTimeLabel = promptLabel(card, carNameLabel->frame().maxY() + 14, 16, 14, style::noteText());
    backCarTimeLabel = promptLabel(card, byCarTimeLabel->frame().maxY() + 9, 16, 14, style::noteText());

    auto line = std::make_shared<ui::ImageView>(ui::imageNamed("order-seperater-line"));
    line->setFrame({0, backCarTimeLabel->frame().maxY() + 15, cw, 1});
    card.addSubview(line);

    // The stars go 33 points below the return-time label, leaving room for the 1-point line placed
    // 15 points below it.
    rateStarView = std::make_shared<RateStarView>(ui::Rect{0, backCarTimeLabel->frame().maxY() + 33, cw, 36},
                                                  ui::imageNamed("home_comment_star_selected"),
                                                  ui::imageNamed("home_comment_star_normal"));
    rateStarView->setPadding(14);
    rateStarView->setAlignment(RateStarView::Center);
    rateStarView->setEditable(true);
    card.addSubview(rateStarView);

    tagView = JXCommentTagView::create({10, rateStarView->frame().maxY() + 29, cw - 20, 110});
    card.addSubview(tagView);

    commentTextView = std::make_shared<PlaceholderTextView>(ui::Rect{10, tagView->frame().maxY() + 20, cw - 20, 71.5});
    commentTextView->setFont(style::detailFont());
    commentTextView->setTextColor(style::caption());
    commentTextView->setPlaceholderTextColor(style::placeholder());
    // A non-zero type asks about the renter; type 0 asks about the car and its owner.
    commentTextView->setPlaceholder(type != 0 ? "租客是个怎样的人？从事什么行业？爱惜车子吗？" : "车辆性能如何？车主人怎样？");
    commentTextView->setBorderWidth(1);
    commentTextView->setBorderColor(style::frameLine());
    commentTextView->setCornerRadius(8);
    // The Done key inserts a line feed, which CommentInputs turns into the end of editing.
    commentTextView->setReturnKeyType(ui::ReturnKeyType::Done);
    card.addSubview(commentTextView);

    // A card too short for the text view and the button below it grows and is centred on the screen.
    const double needed = commentTextView->frame().maxY() + kPromptBelowText;
    // If the title line is 21.5 points, the text view ends at 442 and needed is 523; a 466.9-point
    // card on a 667-point screen then grows to 523 and moves to y 72.
    if (card.frame().height() < needed) card.setFrame({card.frame().x(), (h - needed) / 2, cw, needed});

    // Placed from the card's final height, so it always ends 15 points above the bottom of the
    // card.
    commitButton = std::make_shared<ui::Button>(ui::Rect{10, card.frame().height() - 15 - 44, cw - 20, 44});
    commitButton->setBackgroundImage(ui::imageNamed("home_comment_commit_normal"));
    commitButton->setBackgroundImage(ui::imageNamed("home_comment_commit_selected"), ui::ControlState::Highlighted);
    commitButton->setTitle("提交评价");
    commitButton->setTitleColor(ui::Color::whiteColor());
    commitButton->titleLabel()->setFont(style::headingFont());
    commitButton->addTarget(this, "commitCommentClick", ui::ControlEvent::TouchUpInside,
                            bindWeak(*this, [](HomeCommentAlertViewController& prompt, ui::Control&) {
                                prompt.commitCommentClick();
                            }));
    card.addSubview(commitButton);

    // Created after every input exists, because create wires up all four views at once; a missing
    // order id becomes "".
    inputs = CommentInputs::create(orderId.value_or(""), type, rateStarView, tagView, commentTextView, commitButton);
    inputs->form.requestPage(bindWeak(*this, &HomeCommentAlertViewController::didLoadPage));
}

void HomeCommentAlertViewController::didLoadPage(const ApiAnswer& answer) {
    // Without page data the labels stay empty and the tags keep what the tag view already held.
    if (!inputs->showPage(answer)) return;
    const auto& info = *inputs->form.commentInfo;
    // Labels the other party by role: the renter for an owner, the owner for a renter.
    carNameLabel->setText(std::string(type != 0 ? "租客" : "车主") + "：" + inputs->form.otherName());
    byCarTimeLabel->setText("取车时间：" + info.byCarTime.value_or(""));
    backCarTimeLabel->setText("还车时间：" + info.backCarTime.value_or(""));
}

void HomeCommentAlertViewController::showTip(const std::string& text) {
    JXProgressHUD::getProgressHUDInstance()->showMessageTip(text, view());
}

void HomeCommentAlertViewController::commitCommentClick() {
    // A refusal is shown on the prompt itself; otherwise the request is sent and didSave receives
    // its answer.
    if (auto refusal = inputs->commit(bindWeak(*this, &HomeCommentAlertViewController::didSave))) showTip(*refusal);
}

void HomeCommentAlertViewController::didSave(const ApiAnswer& answer) {
    // A failed save shows nothing and leaves the prompt open.
    if (!answer.ok()) return;
    // The tip stays on the screen below, which the prompt uncovers at once.
    auto* presenter = presentingViewController();
    JXProgressHUD::getProgressHUDInstance()->showMessageTip("评价成功", presenter ? presenter->view() : view());
    // The notifications are posted before dismissing so the screens below can reload.
    inputs->form.postSaved();
    dismissViewControllerAnimated(true);
}

void HomeCommentAlertViewController::commentLater() { dismissViewControllerAnimated(true); }

}  // namespace mulan
