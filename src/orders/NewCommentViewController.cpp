/*
 * Builds the screen for commenting on a finished order: a scroll view between the bar and the
 * commit button holds the car picture, title, stars, tags and text. The stars, tags, text view and
 * button go to CommentInputs, whose form requests the page and later saves. The page answer fills
 * the picture and title. A commit either returns a refusal shown at once, or saves; on success the
 * screen covers itself, shows the tip, posts the form's reloads and pops after kCommentPopSeconds.
 * A band across the top slides away after kCommentBandSeconds.
 */
#include "orders/NewCommentViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Utils/RemoteImage.h"
#include "controls/PlaceholderTextView.h"
#include "controls/Style.h"
#include "misc/HelpViewController.h"
#include "platform/base/RunLoop.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "screen/AbsNavigationBar.h"

namespace mulan {

namespace {

// The band's height, and also how far it slides up to leave the view.
constexpr double kCommentBandHeight = 30;
constexpr double kCommentBandSeconds = 3;
constexpr double kCommentPopSeconds = 1;

}  // namespace

void NewCommentViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("发表评价");

    const ui::Rect screen = ui::Application::shared().screenBounds();
    const double w = screen.width(), h = screen.height();
    // The scroll area fills the screen between the bar and the commit button, which sits on view()
    // outside it so it never scrolls.
    contentView = std::make_shared<ui::ScrollView>(ui::Rect{0, style::kBarHeight, w, h - style::kBarHeight - style::kButtonHeight});
    contentView->setBackgroundColor(ui::Color::whiteColor());
    contentView->setShowsVerticalScrollIndicator(false);
    view()->addSubview(contentView);

    carIcon = std::make_shared<ui::ImageView>(ui::Rect{(w - 75) / 2, 16, 75, 75});
    // Half of the 75 pt side, making the picture a circle.
    carIcon->setCornerRadius(37.5);
    carIcon->setClipsToBounds(true);
    carIcon->setContentMode(ui::ContentMode::AspectFill);
    contentView->addSubview(carIcon);

    titleLabel = std::make_shared<ui::Label>(ui::Rect{0, carIcon->frame().maxY() + 12, w, 20});
    titleLabel->setFont(style::titleFont());
    titleLabel->setTextColor(style::caption());
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    contentView->addSubview(titleLabel);

    auto line = std::make_shared<ui::ImageView>(ui::imageNamed("order-seperater-line"));
    line->setFrame({0, titleLabel->frame().maxY() + 20, w, 0.5});
    contentView->addSubview(line);

    // The stars start 42 below the title, which is 22 under the separator line drawn 20 below it.
    rateStarView = std::make_shared<RateStarView>(ui::Rect{0, titleLabel->frame().maxY() + 42, w, 36},
                                                  ui::imageNamed("comment_star_selected"),
                                                  ui::imageNamed("comment_star_normal"));
    rateStarView->setPadding(14);
    rateStarView->setAlignment(RateStarView::Center);
    rateStarView->setEditable(true);
    contentView->addSubview(rateStarView);

    // Starts with no tags and a fixed 100 pt height; the text view is placed from its frame.
    tagView = JXCommentTagView::create({10, rateStarView->frame().maxY() + 30, w - 20, 100});
    contentView->addSubview(tagView);

    commentTextView = std::make_shared<PlaceholderTextView>(ui::Rect{10, tagView->frame().maxY() + 24, w - 20, 97});
    commentTextView->setPlaceholder("喵~留下您宝贵的评价吧");
    commentTextView->setPlaceholderTextColor(style::placeholder());
    commentTextView->setFont(style::bodyFont());
    commentTextView->setTextColor(style::caption());
    commentTextView->setBorderWidth(1);
    commentTextView->setBorderColor(style::frameLine());
    commentTextView->setCornerRadius(8);
    commentTextView->setReturnKeyType(ui::ReturnKeyType::Done);
    contentView->addSubview(commentTextView);

    // The y of 0 is replaced by layoutHelpButton, which needs the text view's final frame.
    helpButton = std::make_shared<ui::Button>(ui::Rect{(w - 100) / 2, 0, 100, 44});
    helpButton->setTitle("需要帮助吗?");
    helpButton->titleLabel()->setFont(style::smallFont());
    helpButton->setTitleColor(style::brand());
    helpButton->setBackgroundColor(ui::Color::clear());
    helpButton->addTarget(this, "helpClick", ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, [](NewCommentViewController& comment, ui::Control&) { comment.helpClick(); }));
    contentView->addSubview(helpButton);
    // Must come after the text view is placed, since its bottom decides the button's place and the
    // scroll content size.
    layoutHelpButton();

    tipBand = std::make_shared<ui::Label>(ui::Rect{0, 0, w, kCommentBandHeight});
    tipBand->setBackgroundColor(style::accent());
    tipBand->setTextColor(ui::Color::whiteColor());
    tipBand->setFont(style::captionFont());
    tipBand->setTextAlignment(ui::TextAlignment::Center);
    tipBand->setText("订单已完成,请发表您的评价。");
    contentView->addSubview(tipBand);
    // The timer holds the band weakly, so it does nothing if the band no longer exists.
    platform::RunLoop::main().after(kCommentBandSeconds, bindWeak(*tipBand, [](ui::Label& band) {
        // Slides the band up by its own height over 0.4 s, then takes it out of the view.
        ui::animate(0.4, [&band] { band.setFrame({0, -kCommentBandHeight, band.frame().width(), kCommentBandHeight}); },
                    bindWeak(band, [](ui::Label& gone, bool) { gone.removeFromSuperview(); }));
    }));

    commitButton = std::make_shared<ui::Button>(ui::Rect{0, h - style::kButtonHeight, w, style::kButtonHeight});
    commitButton->setBackgroundImage(ui::imageNamed("my_savings_card_button"));
    commitButton->setTitle("提交评价");
    commitButton->setTitleColor(ui::Color::whiteColor());
    commitButton->titleLabel()->setFont(style::largeFont());
    commitButton->addTarget(this, "commitCommentClick", ui::ControlEvent::TouchUpInside,
                            bindWeak(*this, [](NewCommentViewController& comment, ui::Control&) {
                                comment.commitCommentClick();
                            }));
    view()->addSubview(commitButton);

    // An absent orderId is passed as an empty string; from here the inputs own the form that loads
    // and saves.
    inputs = CommentInputs::create(orderId.value_or(""), type, rateStarView, tagView, commentTextView, commitButton);
    // The page request starts as soon as the screen is built; didLoadPage fills the header when it
    // answers.
    inputs->form.requestPage(bindWeak(*this, &NewCommentViewController::didLoadPage));
}

void NewCommentViewController::layoutHelpButton() {
    const double h = ui::Application::shared().screenBounds().height();
    // The lowest place for the button's centre: screen height less the commit button, a 20 margin,
    // the help button's 44 and the bar. With h 667 and both heights 50: 667 - 50 - 20 - 44 - 50 =
    // 503.
    const double line = h - style::kButtonHeight - 20 - 44 - style::kBarHeight;
    const double textBottom = commentTextView->frame().maxY();
    // A text view ending above that line leaves the button centred on it; one ending lower pushes
    // the centre 40 below the text.
    const double centre = textBottom < line ? line : textBottom + 40;
    auto frame = helpButton->frame();
    helpButton->setFrame({frame.x(), centre - frame.height() / 2, frame.width(), frame.height()});
    const double visible = contentView->frame().height();
    const double bottom = helpButton->frame().maxY();
    // The content is at least as tall as the visible area; when the button reaches past it, 20
    // more is left under the button.
    contentView->setContentSize({contentView->frame().width(), bottom < visible ? visible : bottom + 20});
}

void NewCommentViewController::didLoadPage(const ApiAnswer& answer) {
    // Nothing is shown unless showPage accepts the answer, which the next line relies on for
    // commentInfo.
    if (!inputs->showPage(answer)) return;
    const auto& info = *inputs->form.commentInfo;
    remoteImage::setImageWithURL(info.carPic, *carIcon, "login_head_portrait");
    titleLabel->setText(info.carName.value_or("") + " · " + inputs->form.otherName());
}

void NewCommentViewController::commitCommentClick() {
    // commit returns a refusal text when the save is not sent, shown here; otherwise didSave gets
    // the answer.
    if (auto refusal = inputs->commit(bindWeak(*this, &NewCommentViewController::didSave))) showMessage(*refusal);
}

void NewCommentViewController::didSave(const ApiAnswer& answer) {
    // A failed save leaves the screen as it was, ready for another try.
    if (!answer.ok()) return;
    // The success text covers the screen so that nothing more is pressed until it closes.
    auto cover = std::make_shared<ui::View>(view()->bounds());
    cover->setBackgroundColor(ui::Color::clear());
    view()->addSubview(cover);
    progressHUD->showMessageTip("评价成功", cover);
    // The reloads are posted before the pop is scheduled, while the success tip is up.
    inputs->form.postSaved();
    // Bound weakly to the screen, so a screen already gone is not popped; one outside a navigation
    // controller stays.
    platform::RunLoop::main().after(kCommentPopSeconds, bindWeak(*this, [](NewCommentViewController& screen) {
        if (auto* navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
    }));
}

void NewCommentViewController::helpClick() {
    push(std::make_shared<HelpViewController>());
}

}  // namespace mulan
