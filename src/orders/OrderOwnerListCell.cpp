#include "orders/OrderOwnerListCell.h"

#include <algorithm>

#include "Utils/DealString.h"
#include "controls/Style.h"
#include "orders/OrderListRules.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace mulan {

namespace {

constexpr double kOwnerLine = 20, kOwnerCaption = 75, kOwnerValue = 200, kOwnerGap = 8;
constexpr double kOwnerCard = 135, kOwnerMessageCard = 205, kOwnerStrip = 64;

std::shared_ptr<ui::Label> ownerLabel(ui::View& parent, const ui::Rect& frame, double size, const ui::Color& color,
                                      const std::string& text = "",
                                      ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(size));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setText(text);
    parent.addSubview(label);
    return label;
}

std::shared_ptr<ui::Button> ownerRowButton(ui::View& parent) {
    auto button = std::make_shared<ui::Button>(ui::Rect{});
    button->titleLabel()->setFont(style::headingFont());
    button->setBackgroundImage(ui::imageNamed("common_button_blueline"));
    button->setBackgroundImage(ui::imageNamed("common_button_blue"), ui::ControlState::Highlighted);
    button->setTitleColor(style::brand());
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Highlighted);
    parent.addSubview(button);
    return button;
}

}  // namespace

OrderOwnerListCell::OrderOwnerListCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double w = ui::Application::shared().screenBounds().width();
    const double card = w - 20;

    timeView = std::make_shared<ui::View>(ui::Rect{10, 10, card, kOwnerLine});
    timeView->setBackgroundColor(style::timeStrip());
    timeView->setCornerRadius(5);
    timeTitleLabel = ownerLabel(*timeView, {0, 0, card / 2, kOwnerLine}, 14, style::ink(), "待响应：",
                                ui::TextAlignment::Right);
    timeLabel = ownerLabel(*timeView, {card / 2, 0, card / 2, kOwnerLine}, 14, style::ink());
    contentView()->addSubview(timeView);

    bgImageView = std::make_shared<ui::ImageView>(ui::Rect{10, 10, card, kOwnerCard});
    bgImageView->setBackgroundColor(ui::Color::whiteColor());
    bgImageView->setCornerRadius(5);
    bgImageView->setUserInteractionEnabled(true);
    contentView()->addSubview(bgImageView);
    auto& body = *bgImageView;

    carName = ownerLabel(body, {10, 10, card / 2 + 40, kOwnerLine}, 15, style::ink());
    orderStateLabel = ownerLabel(body, {card / 2, 10, card / 2 - 10, kOwnerLine}, 15, style::brand(), "",
                                 ui::TextAlignment::Right);
    auto divider = std::make_shared<ui::ImageView>(ui::imageNamed("manager_line"));
    divider->setFrame({10, 40, card - 20, 1});
    body.addSubview(divider);

    // The captions take 75 points, or the widest of them where the font sets it wider, so none is cut.
    const char* captions[] = {"租        客：", "租金收入：", "用车时间："};
    double captionWidth = kOwnerCaption;
    for (const char* caption : captions) captionWidth = std::max(captionWidth, ui::text::width(caption, style::detailFont()));
    for (int i = 0; i < 3; ++i) ownerLabel(body, {10, 50.0 + 30 * i, captionWidth, kOwnerLine}, 14, style::grey(), captions[i]);
    const double valueX = 10 + captionWidth;
    // The renter's name and rentals run up to "租客资料" at the row's right, less a gap, and shrink a little where
    // they would run into it (a narrow phone).
    const double infoLeft = card - 100 + 66 - ui::text::width("租客资料", style::detailFont());
    rentNameLabel = ownerLabel(body, {valueX, 50, std::min(kOwnerValue, infoLeft - kOwnerGap - valueX), kOwnerLine},
                               14, style::grey());
    rentNameLabel->setAdjustsFontSizeToFitWidth(true);
    rentNameLabel->setMinimumScaleFactor(0.75);
    orderLabel1 = ownerLabel(body, {valueX, 80, card - valueX - 10, kOwnerLine}, 14, style::grey());
    orderLabel2 = ownerLabel(body, {valueX, 110, kOwnerValue, kOwnerLine}, 14, style::grey());

    discountButton = std::make_shared<ui::Button>(ui::Rect{0, 79, 75, 17});
    discountButton->titleLabel()->setFont(style::smallFont());
    discountButton->setTitleColor(style::discount());
    discountButton->setBorderWidth(1);
    discountButton->setBorderColor(style::discount());
    discountButton->setUserInteractionEnabled(false);
    body.addSubview(discountButton);

    checkRentInfoTitle = ownerLabel(body, {card - 100, 50, 66, kOwnerLine}, 14, style::accent(),
                                    "租客资料", ui::TextAlignment::Right);
    pushLogo = std::make_shared<ui::ImageView>(ui::imageNamed("OrderOwnerListCell_pushLogo"));
    pushLogo->setFrame({card - 30, 50, 20, 20});
    body.addSubview(pushLogo);
    goUserInfoPageCtr = std::make_shared<ui::Control>(ui::Rect{0, 45, card, 30});
    body.addSubview(goUserInfoPageCtr);

    messageLine = std::make_shared<ui::ImageView>(ui::imageNamed("manager_line"));
    messageLine->setFrame({10, kOwnerCard, card - 20, 1});
    body.addSubview(messageLine);
    leaveMessageLabel = ownerLabel(body, {10, kOwnerCard + 5, card - 20, 50}, 14, style::grey());
    leaveMessageLabel->setNumberOfLines(0);

    buttonLine = std::make_shared<ui::ImageView>(ui::imageNamed("login_line"));
    body.addSubview(buttonLine);
    cellButton = ownerRowButton(body);
    cellButton1 = ownerRowButton(body);
}

void OrderOwnerListCell::setOrderListModel(const OrderListModel& model, long row, const std::string& stateText,
                                           const std::vector<orderstate::Action>& actions,
                                           const OrderListCell::Perform& perform) {
    const double card = ui::Application::shared().screenBounds().width() - 20;
    cellButton->setHidden(true);
    cellButton1->setHidden(true);
    buttonLine->setHidden(true);
    messageLine->setHidden(true);
    leaveMessageLabel->setText("");
    timeView->setHidden(true);

    const OrderCarModel car = model.car.value_or(OrderCarModel{});
    carName->setText(text::dealString(car.carName) + "·" + car.plateNum.value_or(""));
    orderStateLabel->setText(stateText);
    orderLabel1->setText(orderlist::ownerRentLine(model));
    orderLabel2->setText(orderlist::ownerSpanLine(model));

    const std::string discount = model.carDiscountDesc.value_or("");
    discountButton->setHidden(discount.empty());
    discountButton->setTitle(discount);
    const double rentEnd = orderLabel1->frame().x() + ui::text::width(orderLabel1->text(), orderLabel1->font());
    discountButton->setFrame({rentEnd + 10, 79, 75, 17});

    const bool counts = orderlist::ownerCounts(model);
    const bool message = orderlist::ownerShowsMessage(model);
    rentNameLabel->setText(orderlist::ownerRenterLine(model, counts));
    if (counts) {
        timeLabel->setText(formatTime(orderlist::ownerSeconds(model)));
        timeView->setHidden(false);
    }
    if (message) {
        messageLine->setHidden(false);
        leaveMessageLabel->setText("\"" + *model.leaveMessage + "\"");
    }

    const mapping::List descriptors = model.bottomButtonArray.value_or(mapping::List{});
    const bool withButtons = !descriptors.empty();
    const double stripTop = message ? kOwnerMessageCard : kOwnerCard;
    bgImageView->setFrame({10, counts ? 28.0 : 10.0, card, stripTop + (withButtons ? kOwnerStrip : 0)});
    buttonLine->setFrame({0, stripTop, card, 1});
    buttonLine->setHidden(!withButtons);
    if (descriptors.size() == 1) {
        cellButton->setFrame({15, stripTop + 10, card - 30, 44});
    } else if (descriptors.size() >= 2) {
        cellButton->setFrame({15, stripTop + 10, (card - 30) / 2, 44});
        cellButton1->setFrame({card / 2, stripTop + 10, card / 2 - 15, 44});
    }
    const std::shared_ptr<ui::Button> buttons[] = {cellButton, cellButton1};
    for (std::size_t i = 0; i < descriptors.size() && i < 2; ++i) {
        OrderListCell::setButtonData(descriptors[i], OrderListCell::actionAt(actions, i), *buttons[i], perform);
        buttons[i]->setHidden(false);
        buttons[i]->setTag(static_cast<int>(row));
    }
}

}  // namespace mulan
