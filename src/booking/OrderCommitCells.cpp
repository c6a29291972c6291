/*
 * Builds the two cell types of the order screens' list. OrderCommitCell creates every part once,
 * with the badge, red dot and tip button hidden. The screen shows or fills those parts for each
 * row, and layoutSubviews then places them against the screen's width. OrderCarDoorSelectCell
 * holds the delivery switch, which passes each change to carDoorBlock, and a tip button whose text
 * follows isTrusteeship. The tip buttons of both cells open the same one-button alert.
 */
#include "booking/OrderCommitCells.h"

#include "Utils/TextLayout.h"
#include "controls/BlockAlert.h"
#include "controls/Style.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"

namespace mulan {

namespace {

// Rows are laid out against the screen's width, not the cell's own bounds, so every frame below
// assumes a full-width table.
double screenWidth() { return ui::Application::shared().screenBounds().width(); }

// Measures a title with calculateTextWidth at the 17 and 20 it is given; the badge and tip buttons
// start from this width so they sit just past the text.
double textWidth17(const std::string& text) { return textLayout::calculateTextWidth(text, 17, 20); }

void showRowTip(const std::string& message) {
    AlertView::make("", message, "知道了")
        ->show();
}

// 30 by 44 at the origin: the height spans a 44-point row, and each caller sets its own x.
std::shared_ptr<ui::Button> makeTipButton() {
    auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, 30, 44});
    button->setImage(ui::imageNamed("manager_tips_normal"));
    return button;
}

}  // namespace

OrderCommitCell::OrderCommitCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    titleLabel = std::make_shared<ui::Label>();
    titleLabel->setFont(style::standardFont());
    titleLabel->setTextColor(style::rowTitle());
    titleLabel->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(titleLabel);

    discountButton = std::make_shared<ui::Button>();
    discountButton->titleLabel()->setFont(style::smallFont());
    discountButton->setTitleColor(style::discount());
    discountButton->setBorderWidth(1);
    discountButton->setBorderColor(style::discount());
    discountButton->setHidden(true);
    // A badge only: it takes no touches, so a tap on it reaches the row, and it stays hidden until
    // the screen gives it a title.
    discountButton->setUserInteractionEnabled(false);
    contentView()->addSubview(discountButton);

    detailLabel = std::make_shared<ui::Label>();
    detailLabel->setFont(style::bodyFont());
    detailLabel->setTextAlignment(ui::TextAlignment::Right);
    detailLabel->setTextColor(style::detailText());
    detailLabel->setBackgroundColor(ui::Color::clear());
    // From x 140 a narrow phone leaves the message prompt less room than its words need: they shrink a little
    // rather than lose their end.
    detailLabel->setAdjustsFontSizeToFitWidth(true);
    detailLabel->setMinimumScaleFactor(0.7);
    contentView()->addSubview(detailLabel);

    arrowImv = std::make_shared<ui::ImageView>();
    arrowImv->setImage(ui::imageNamed("common_arrow_blue_right"));
    contentView()->addSubview(arrowImv);

    // A plain view: layoutSubviews gives it a 10 by 10 frame with corner radius 5, which clips it
    // to a circle.
    redDotImageView = std::make_shared<ui::View>();
    redDotImageView->setBackgroundColor(style::error());
    redDotImageView->setClipsToBounds(true);
    redDotImageView->setHidden(true);
    contentView()->addSubview(redDotImageView);

    tipsButton = makeTipButton();
    tipsButton->setHidden(true);
    // The button is the cell's own child: it calls only while the cell lives.
    tipsButton->addAction(ui::ControlEvent::TouchDown, [this](ui::Control&) { tipsAlerts(); });
    contentView()->addSubview(tipsButton);
}

void OrderCommitCell::setTipButtonFrame(bool afterDeposit) {
    // The x is the measured width of 租车押金 or 送车上门 plus a 10-point gap; a measure of 68 puts the
    // button at 78 to 108.
    tipsButton->setFrame({textWidth17(afterDeposit ? "租车押金" : "送车上门") + 10, 0, 30, 44});
}

void OrderCommitCell::tipsAlerts() { showRowTip(tipMessage); }

void OrderCommitCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = screenWidth();
    titleLabel->setFrame({10, 12, 250, 20});
    // The detail is wide only for a titled row without the red dot. The error line, whose title is
    // empty, takes the narrow frame from 26, so its text clears the dot at 10 to 20. On a 375-wide
    // screen that is 140 to 365, or 26 to 355.
    const bool wide = !titleLabel->text().empty() && redDotImageView->isHidden();
    detailLabel->setFrame(wide ? ui::Rect{140, 12, w - 150, 20} : ui::Rect{26, 12, w - 46, 20});
    // The badge starts 5 points after the title's measured end: a title measuring 120 puts it at x
    // 135.
    discountButton->setFrame({10 + textWidth17(titleLabel->text()) + 5, 13, 75, 18});
    // 7 wide at w - 17, so the arrow ends 10 points from the screen's right edge.
    arrowImv->setFrame({w - 17, 15, 7, 11});
    redDotImageView->setFrame({10, 17, 10, 10});
    redDotImageView->setCornerRadius(5);
}

OrderCarDoorSelectCell::OrderCarDoorSelectCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    carDoorLabel = std::make_shared<ui::Label>(ui::Rect{10, 0, 120, 44});
    carDoorLabel->setFont(style::standardFont());
    carDoorLabel->setTextColor(style::rowTitle());
    contentView()->addSubview(carDoorLabel);

    tipsButton = makeTipButton();
    // Placed after the fixed text 需要送车上门, whatever title setCarDoorTitle is given later.
    tipsButton->setFrame({textWidth17("需要送车上门") + 10, 0, 30, 44});
    // The cell's own children: they call only while the cell lives.
    tipsButton->addAction(ui::ControlEvent::TouchDown, [this](ui::Control&) { tipsAlerts(); });
    contentView()->addSubview(tipsButton);

    isDoorSwitch = std::make_shared<ui::Switch>();
    isDoorSwitch->setOnTintColor(style::switchOn());
    isDoorSwitch->addAction(ui::ControlEvent::ValueChanged, [this](ui::Control&) { isCarDoorClick(); });
    contentView()->addSubview(isDoorSwitch);
}

void OrderCarDoorSelectCell::setCarDoorTitle(const std::string& title) {
    carDoorTitle = title;
    carDoorLabel->setText(title);
}

void OrderCarDoorSelectCell::isCarDoorClick() {
    if (carDoorBlock) carDoorBlock();
}

std::string OrderCarDoorSelectCell::tipText(const std::string& trusteeship) {
    // Only the exact text "1" adds the service hours; any other value, empty included, gets the
    // shorter terms.
    if (trusteeship == "1") {
        return "车辆可提供指定范围有偿送车上门服务,送车服务时间为9:00-21:00。开启送车上门服务需提前至少2个小时提交订单!";
    }
    return "车辆可提供指定范围有偿送车上门服务。开启送车上门服务需提前至少2个小时提交订单!";
}

void OrderCarDoorSelectCell::tipsAlerts() { showRowTip(tipText(isTrusteeship)); }

void OrderCarDoorSelectCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect frame = isDoorSwitch->frame();
    // Keeps the switch's own size, right-aligned 10 points from the screen's edge and centred in a
    // 44-point row: a 51 by 31 switch on a 375 screen sits at 314, 6.5.
    isDoorSwitch->setFrame({screenWidth() - 10 - frame.width(), (44 - frame.height()) / 2, frame.width(), frame.height()});
}

}  // namespace mulan
