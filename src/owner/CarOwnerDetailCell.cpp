/*
 * Builds a card-style table row and the full-window explanation popup the row can show. The
 * constructor places the white card and the detail label at fixed positions sized to the screen
 * width. The icon and the chevron are made on the first call that needs them and then reused as
 * the cell is reused. showAlertView measures the explanation text to size its box and centres the
 * box, with the close button under it, on the key window; that button removes the cover.
 */
#include "owner/CarOwnerDetailCell.h"

#include "Utils/TextLayout.h"
#include "controls/Style.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace mulan {

namespace {

// Gap from each side of the window to the alert box, and the side of the square close button under
// the box.
constexpr double kCardBoxInset = 30, kCardCloseSize = 39;

}  // namespace

CarOwnerDetailCell::CarOwnerDetailCell(const std::string& reuseIdentifier) : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    const double w = ui::Application::shared().screenBounds().width();
    setBackgroundColor(style::paper());
    // The card is inset 10 points on each side, so on a 375-point screen it spans x 10 to 365.
    cardView = std::make_shared<ui::View>(ui::Rect{10, 0, w - 20, kCardHeight});
    cardView->setBackgroundColor(ui::Color::whiteColor());
    cardView->setCornerRadius(3);
    cardView->setBorderWidth(0.5);
    cardView->setBorderColor(style::light());
    contentView()->addSubview(cardView);
    // The label sits on the content view, not on the card. It runs from x 140 to 60 points short
    // of the right edge, which leaves room for the chevron at w − 50.
    detailLabel = std::make_shared<ui::Label>(ui::Rect{140, 0, w - 140 - 60, kCardHeight});
    detailLabel->setFont(style::bodyFont());
    detailLabel->setTextColor(style::grey());
    contentView()->addSubview(detailLabel);
}

void CarOwnerDetailCell::setIcon(const ui::Image& icon) {
    // The image view is created once; later calls only swap the image, so a reused cell gains no
    // extra views.
    if (!iconView) {
        // The icon is 24 by 34 points, centred on x 27 and vertically in the 55-point card: top
        // (55 − 34) / 2 = 10.5.
        iconView = std::make_shared<ui::ImageView>(ui::Rect{27 - 12, (kCardHeight - 34) / 2, 24, 34});
        contentView()->addSubview(iconView);
    }
    iconView->setImage(icon);
}

void CarOwnerDetailCell::setType(int newType) {
    type = newType;
    // A reused cell keeps its views: the chevron of a row of type 2 goes with the type.
    if (arrowView) arrowView->setHidden(type != 2);
    // The method stops here unless a type-2 row still has no chevron, so each cell makes its
    // chevron at most once.
    if (type != 2 || arrowView) return;
    const double w = ui::Application::shared().screenBounds().width();
    // The chevron is a 15-point square at w − 50, vertically centred: (55 − 15) / 2 = 20.
    arrowView = std::make_shared<ui::ImageView>(ui::Rect{w - 50, (kCardHeight - 15) / 2, 15, 15});
    arrowView->setImage(ui::imageNamed("cell_click"));
    contentView()->addSubview(arrowView);
}

void CarOwnerDetailCell::showAlertView() {
    auto window = ui::Application::shared().keyWindow();
    // Without a key window there is nowhere to put the cover, so nothing is shown.
    if (!window) return;
    const ui::Rect bounds = window->bounds();
    // Each call makes a new cover and overwrites coverView; an earlier cover still on the window
    // stays until its own close button removes it.
    coverView = std::make_shared<ui::View>(bounds);
    coverView->setBackgroundColor(style::darkCover());
    // On a 375-point window the box is 375 − 60 = 315 wide and the text column 285, which leaves
    // 15 points on each side.
    const double boxWidth = bounds.width() - 2 * kCardBoxInset, textWidth = boxWidth - 30;
    const double textHeight = textLayout::calculateTextHeight(kAlertText, textWidth, 13);
    // The height adds top padding 20, the title 20, a gap of 15, the measured text and bottom
    // padding 20, so the text starts at y 55.
    const double boxHeight = 20 + 20 + 15 + textHeight + 20;
    // The box and the close button are centred together: the 15-point gap and the 39-point button
    // count in the height being centred.
    const double boxTop = (bounds.height() - boxHeight - 15 - kCardCloseSize) / 2;
    auto box = std::make_shared<ui::View>(ui::Rect{kCardBoxInset, boxTop, boxWidth, boxHeight});
    box->setBackgroundColor(ui::Color::whiteColor());
    box->setCornerRadius(5);
    auto title = std::make_shared<ui::Label>(ui::Rect{15, 20, textWidth, 20});
    title->setFont(style::bodyFont());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setText(kAlertTitle);
    box->addSubview(title);
    auto text = std::make_shared<ui::Label>(ui::Rect{15, 55, textWidth, textHeight});
    text->setFont(style::captionFont());
    text->setNumberOfLines(0);
    text->setText(kAlertText);
    box->addSubview(text);
    coverView->addSubview(box);
    auto close = std::make_shared<ui::Button>(
        ui::Rect{(bounds.width() - kCardCloseSize) / 2, box->frame().maxY() + 15, kCardCloseSize, kCardCloseSize});
    close->setImage(ui::imageNamed("manager_cancel"));
    // The button lives on the cover it removes: it may hold the cover weakly and call back plainly.
    close->addAction(ui::ControlEvent::TouchUpInside, [cover = std::weak_ptr<ui::View>(coverView)](ui::Control&) {
        if (auto shown = cover.lock()) shown->removeFromSuperview();
    });
    coverView->addSubview(close);
    window->addSubview(coverView);
}

}  // namespace mulan
