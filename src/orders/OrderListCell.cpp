/*
 * Builds and fills one row of an order list. The constructor lays out a countdown strip and a
 * white card from the screen width: the card holds the picture, the name, the state, the two time
 * rows, a divider and a button area with two buttons. Each fill first hides the strip and both
 * buttons, then shows only what the row's countdown and button descriptors call for.
 * `setButtonData` ties each button to the `Perform` callback with the action at the same position.
 */
#include "orders/OrderListCell.h"

#include "Utils/DealString.h"
#include "Utils/RemoteImage.h"
#include "Utils/TextRules.h"
#include "controls/Style.h"
#include "orders/OrderListRules.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "rules/OrderState.h"

namespace mulan {

namespace {

// When a row is counting, the card moves down to y 28, so the strip (y 10 to 30) overlaps the
// card's top by 2 points.
constexpr double kStripHeight = 20, kButtonAreaHeight = 64;

// Alignment defaults to left; every label uses the system font at the given size.
std::shared_ptr<ui::Label> listLabel(const ui::Rect& frame, double size, const ui::Color& color,
                                     ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(size));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    return label;
}

// The frame starts empty; `setOrderListModel` sets it for each row. The button is outlined in the
// brand colour and turns filled with a white title while highlighted.
std::shared_ptr<ui::Button> listButton() {
    auto button = std::make_shared<ui::Button>(ui::Rect{});
    button->titleLabel()->setFont(style::headingFont());
    button->setBackgroundImage(ui::imageNamed("common_button_blueline"));
    button->setBackgroundImage(ui::imageNamed("common_button_blue"), ui::ControlState::Highlighted);
    button->setTitleColor(style::brand());
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Highlighted);
    return button;
}

}  // namespace

OrderListCell::OrderListCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Frames come from the screen width, not the cell's, with a 10-point margin each side; for
    // example, width 375 gives a 355-point card.
    const double w = ui::Application::shared().screenBounds().width();
    const double card = w - 20;

    timeView = std::make_shared<ui::View>(ui::Rect{10, 10, card, kStripHeight});
    timeView->setBackgroundColor(style::timeStrip());
    timeView->setCornerRadius(5);
    // Strip coordinates start at screen x 10. The right-aligned title therefore ends at the
    // screen's centre, and the value begins 5 points past it.
    timeTitleLabel = listLabel({0, 0, w / 2 - 10, kStripHeight}, 14, style::ink(), ui::TextAlignment::Right);
    // Each counting row replaces this text with its `countdownLabel`.
    timeTitleLabel->setText("待支付：");
    timeView->addSubview(timeTitleLabel);
    timeLabel = listLabel({w / 2 + 5 - 10, 0, w / 2 - 15, kStripHeight}, 14, style::ink());
    timeView->addSubview(timeLabel);
    contentView()->addSubview(timeView);

    bgImageView = std::make_shared<ui::ImageView>(ui::Rect{10, 10, card, 120});
    bgImageView->setBackgroundColor(ui::Color::whiteColor());
    bgImageView->setCornerRadius(5);
    bgImageView->setUserInteractionEnabled(true);
    contentView()->addSubview(bgImageView);

    // The picture takes a third of the screen width. The text column starts 10 points after it, so
    // with width 375 the picture spans 10 to 135 and `textX` is 145.
    imageHeader = std::make_shared<ui::ImageView>(ui::Rect{10, 10, w / 3, 100});
    imageHeader->setContentMode(ui::ContentMode::AspectFill);
    imageHeader->setClipsToBounds(true);
    bgImageView->addSubview(imageHeader);
    const double textX = 10 + w / 3 + 10;
    carName = listLabel({textX, 10, card - textX - 10, 30}, 15, style::ink());
    bgImageView->addSubview(carName);
    orderStateLabel = listLabel({card / 2, 40, card / 2 - 10, 24}, 15, style::brand(), ui::TextAlignment::Right);
    bgImageView->addSubview(orderStateLabel);
    auto divider = std::make_shared<ui::ImageView>(ui::Rect{textX, 40, card - textX - 10, 1});
    divider->setImage(ui::imageNamed("manager_line"));
    bgImageView->addSubview(divider);
    auto byTitle = listLabel({textX, 64, 42, 20}, 14, style::grey());
    byTitle->setText("取车：");
    bgImageView->addSubview(byTitle);
    auto backTitle = listLabel({textX, 88, 42, 20}, 14, style::grey());
    backTitle->setText("还车：");
    bgImageView->addSubview(backTitle);
    // The values start just past the 42-point titles on the same rows.
    byCarTimeLabel = listLabel({textX + 42, 64, 140, 20}, 14, style::grey());
    bgImageView->addSubview(byCarTimeLabel);
    backCarTimeLabel = listLabel({textX + 42, 88, 140, 20}, 14, style::grey());
    bgImageView->addSubview(backCarTimeLabel);

    // Here both the line and the button area sit at y 120, the card's height without buttons; each
    // fill moves the button area to y 130.
    bottomLine1 = std::make_shared<ui::ImageView>(ui::Rect{0, 120, card, 1});
    bottomLine1->setImage(ui::imageNamed("login_line"));
    bgImageView->addSubview(bottomLine1);
    buttonArea = std::make_shared<ui::View>(ui::Rect{0, 120, card, kButtonAreaHeight});
    buttonArea->setBackgroundColor(ui::Color::clear());
    bgImageView->addSubview(buttonArea);
    cellButton = listButton();
    cellButton1 = listButton();
    buttonArea->addSubview(cellButton);
    buttonArea->addSubview(cellButton1);
}

// Delegates to `orderstate::formatTime`.
std::string OrderListCell::formatTime(long long seconds) { return orderstate::formatTime(seconds); }

std::optional<orderstate::Action> OrderListCell::actionAt(const std::vector<orderstate::Action>& actions,
                                                         std::size_t index) {
    // An index past the end gives no action. A third descriptor with only two actions still shows
    // its title but runs nothing.
    return index < actions.size() ? std::optional(actions[index]) : std::nullopt;
}

void OrderListCell::setButtonData(const nlohmann::json& descriptor, std::optional<orderstate::Action> action,
                                  ui::Button& button, const Perform& perform) {
    // A descriptor that is not an object, or that has no "title", gives an empty title.
    const std::string title = descriptor.is_object() ? descriptor.value("title", "") : std::string();
    button.setTitle(title);
    // Clears what the button ran before, so a reused cell never runs an earlier row's action.
    button.removeTarget(nullptr);
    if (!action) return;
    // The callback and the action are copied into the handler. A null `perform` is checked at tap
    // time and does nothing.
    button.addTarget(&button, {}, ui::ControlEvent::TouchUpInside, [perform, action = *action](ui::Control& sender) {
        if (perform) perform(action, static_cast<ui::Button&>(sender));
    });
}

void OrderListCell::setOrderListModel(const OrderListModel& model, long row, const std::string& stateText,
                                      const std::vector<orderstate::Action>& actions, long long countdown,
                                      const std::string& countdownLabel, const Perform& perform) {
    const double card = ui::Application::shared().screenBounds().width() - 20;
    orderStateLabel->setText(stateText);
    // A missing car becomes an empty model. The picture is the first image's address, or none when
    // there are no images, and it goes to the loader together with the "default-carImage" name.
    const OrderCarModel car = model.car.value_or(OrderCarModel{});
    const auto& images = car.tCarImages;
    const std::optional<std::string> picture =
        images && !images->empty() ? images->front().imagePic : std::optional<std::string>{};
    remoteImage::setImageWithURL(picture, *imageHeader, "default-carImage");
    carName->setText(text::dealString(car.carName));
    // A time that `deleteSecond` cannot give shows as empty text.
    byCarTimeLabel->setText(textRules::deleteSecond(model.byCarTime).value_or(""));
    backCarTimeLabel->setText(textRules::deleteSecond(model.backCarTime).value_or(""));

    // Hide both buttons and the strip, then place what this row shows.
    cellButton->setHidden(true);
    cellButton1->setHidden(true);
    timeView->setHidden(true);
    // A missing button array counts as empty, so the row has no buttons.
    const mapping::List descriptors = model.bottomButtonArray.value_or(mapping::List{});
    const bool withButtons = !descriptors.empty();
    // The card height is 184 with buttons and 120 without (`orderlist::cardHeight`).
    const double cardY = countdown > 0 ? 28 : 10;
    bgImageView->setFrame({10, cardY, card, orderlist::cardHeight(withButtons)});
    // The line shows when the row has buttons or a countdown.
    bottomLine1->setHidden(!withButtons && countdown <= 0);
    bottomLine1->setFrame({0, 120, card, 1});
    buttonArea->setFrame({0, 130, card, kButtonAreaHeight});
    if (countdown > 0) {
        timeTitleLabel->setText(countdownLabel);
        timeLabel->setText(formatTime(countdown));
        timeView->setHidden(false);
    }
    // With card 355, one button spans 15 to 340. Two buttons span 15 to 177.5 and 177.5 to 340,
    // touching at the centre.
    if (descriptors.size() == 1) {
        cellButton->setFrame({15, 0, card - 30, style::kButtonHeight});
    } else if (descriptors.size() >= 2) {
        cellButton->setFrame({15, 0, (card - 30) / 2, style::kButtonHeight});
        cellButton1->setFrame({card / 2, 0, card / 2 - 15, style::kButtonHeight});
    }
    const std::shared_ptr<ui::Button> buttons[] = {cellButton, cellButton1};
    // Only the first two descriptors are shown. The tag carries the row so that `perform` can tell
    // which order was tapped.
    for (std::size_t i = 0; i < descriptors.size() && i < 2; ++i) {
        setButtonData(descriptors[i], actionAt(actions, i), *buttons[i], perform);
        buttons[i]->setHidden(false);
        buttons[i]->setTag(static_cast<int>(row));
    }
}

}  // namespace mulan
