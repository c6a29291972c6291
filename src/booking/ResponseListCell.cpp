/*
 * Lays out one car card of the renter's one-key rent answers: a rounded picture box holding the
 * car photo, a bottom shadow and white text for name, price, place, distance and likes, a floating
 * banner, tag pictures, and a white bar under the photo with the time left and the rent button.
 * The constructor only builds the views. setCarListModel fills their text, rebuilds the tags from
 * the stored model and asks for layout. layoutSubviews places everything from the screen width,
 * fitting the price and likes to their measured text widths. The owning list reconfigures visible
 * cells every second, so both run repeatedly on the same cell.
 */
#include "booking/ResponseListCell.h"

#include <algorithm>
#include <cmath>

#include "Services/Singleton/JXSingleton.h"
#include "booking/AKeyRentRules.h"
#include "controls/LabelAndButtonMakers.h"
#include "controls/Style.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "screen/AbsViewControllerToolbox.h"
#include "Utils/Money.h"

namespace mulan {

namespace {

// Tag pictures are 45 by 15; the 54-point bar under the photo matches the 54 the list adds to the
// photo height for its row height.
constexpr double kTagWidthResponse = 45, kTagHeightResponse = 15, kBarHeightResponse = 54;

// Sizes follow the full screen width, while the table insets the card 10 points per side, so the
// box is this width minus 20.
double responseCellWidth() { return ui::Application::shared().screenBounds().width(); }

// Created without a frame; layoutSubviews places it.
std::shared_ptr<ui::ImageView> responsePicture(const std::string& name) {
    auto view = std::make_shared<ui::ImageView>();
    view->setImage(ui::imageNamed(name));
    return view;
}

std::shared_ptr<ui::Label> responseLabel(double size, const ui::Color& color,
                                         ui::TextAlignment alignment = ui::TextAlignment::Left) {
    return JXCustom::labelWithTitle("", {}, size, color, alignment);
}

}  // namespace

ResponseListCell::ResponseListCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto white = ui::Color::whiteColor();

    // The picture box clips with rounded corners, so the photo, shadow and text inside never draw
    // past the card's corners.
    pictureBox = std::make_shared<ui::View>();
    pictureBox->setCornerRadius(4);
    pictureBox->setClipsToBounds(true);
    contentView()->addSubview(pictureBox);
    imagePic = std::make_shared<ui::ImageView>();
    imagePic->setContentMode(ui::ContentMode::AspectFill);
    imagePic->setClipsToBounds(true);
    pictureBox->addSubview(imagePic);
    shadow_ = responsePicture("shadow_bottom");
    pictureBox->addSubview(shadow_);

    carNameLabel = responseLabel(18, white);
    priceLabel = responseLabel(39, white, ui::TextAlignment::Right);
    pricePrefix = responsePicture("searchList_price");
    suffixLabel = responseLabel(18, white, ui::TextAlignment::Right);
    suffixLabel->setText("/天");
    locationIcon_ = responsePicture("searchList_location");
    addressLabel = responseLabel(10, white);
    distanceIcon_ = responsePicture("searchList_distance");
    distanceLabel = responseLabel(10, white);
    likeIcon_ = responsePicture("searchList_like");
    praiseTimesLabel = responseLabel(10, white);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             carNameLabel, priceLabel, pricePrefix, suffixLabel, locationIcon_, addressLabel, distanceIcon_,
             distanceLabel, likeIcon_, praiseTimesLabel}) {
        pictureBox->addSubview(view);
    }

    // The banner holds a fixed speaker icon and the count text.
    floatView = responsePicture("akey_tips_01");
    auto voice = responsePicture("akey_voice");
    voice->setFrame({15, 7, 18, 12});
    floatView->addSubview(voice);
    floatLabel = responseLabel(13, white);
    floatView->addSubview(floatLabel);
    contentView()->addSubview(floatView);

    timeBar = std::make_shared<ui::View>();
    timeBar->setBackgroundColor(white);
    contentView()->addSubview(timeBar);
    timeLabel = responseLabel(24, style::brand());
    timeBar->addSubview(timeLabel);
    nowRentBtn = std::make_shared<ui::Button>();
    nowRentBtn->setBackgroundImage(ui::imageNamed("common_button_blue"));
    nowRentBtn->setTitle("立即租用");
    nowRentBtn->setTitleColor(white);
    nowRentBtn->titleLabel()->setFont(style::titleFont());
    nowRentBtn->setCornerRadius(5);
    nowRentBtn->setClipsToBounds(true);
    timeBar->addSubview(nowRentBtn);
}

void ResponseListCell::setCarListModel(const AKeyRentSearchCarModel& car) {
    // Kept because showTags reads the tag keys from this copy.
    carListModel = car;
    AbsViewControllerToolbox::setImageWithURL(car.imagePic, *imagePic, "default-carImage");
    carNameLabel->setText(car.carName.value_or(""));
    // The price text's measured width later decides where the likes go and whether the price
    // shrinks.
    priceLabel->setText(money::sentAmountText(car.money));
    addressLabel->setText(car.address.value_or(""));
    distanceLabel->setText(car.distance.value_or(""));
    praiseTimesLabel->setText(car.praiseTimes.value_or(""));
    showTags();

    const std::string wanting = car.wantToRentCount.value_or("");
    // Hidden when the count is missing or empty; the label is set either way.
    floatView->setHidden(wanting.empty());
    floatLabel->setText("还有" + wanting + "位租客在考虑此车，相中快抢");

    // A missing or unparseable remaining time counts as 0, which disables the button; a value
    // below zero, such as "-1000" after a tick past zero, disables it too.
    const auto left = AKeyRentRules::milliseconds(car.surplusTime).value_or(0);
    timeLabel->setText(AKeyRentRules::cardTimeLeft(left));
    nowRentBtn->setEnabled(left > 0);
    // Layout depends on the new text widths, so it must run again after every configure.
    setNeedsLayout();
}

void ResponseListCell::showTags() {
    // Iterates a copy because removal changes the live subview list; only direct subviews of the
    // content view are checked, so views nested in the picture box or the bar keep their tags.
    for (const auto& view : std::vector(contentView()->subviews())) {
        if (view->tag() >= kFirstTagView) view->removeFromSuperview();
    }
    // Without the tag picture dictionary no tags are shown, though the old ones are already gone.
    const auto& pictures = JXSingleton::shareInstance().global.carTagsDic;
    if (!pictures) return;
    const double limit = responseCellWidth() - 10;
    double x = 10, y = 10;
    int n = 0;
    // Keys without a picture are skipped and take neither a place nor a tag number.
    for (const auto& key : carListModel.tagKeys()) {
        auto found = pictures->find(key);
        if (found == pictures->end()) continue;
        // A tag wraps to a new row 25 points lower when it would pass width minus 10, unless it is
        // the row's first; at width 375 tags start at 10, 60 … 310, and the eighth wraps since 360
        // + 45 > 365.
        if (x + kTagWidthResponse > limit && x > 10) {
            x = 10;
            y += 25;
        }
        auto tag = std::make_shared<ui::ImageView>(ui::Rect{x, y, kTagWidthResponse, kTagHeightResponse});
        tag->setTag(kFirstTagView + n++);
        AbsViewControllerToolbox::setImageWithURL(found->second, *tag, "");
        contentView()->addSubview(tag);
        x += kTagWidthResponse + 5;
    }
}

void ResponseListCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Photo height is width / 1.5625, e.g. 240 on a 375-wide screen; the text rows sit in its
    // bottom 70-point shadow.
    const double width = responseCellWidth(), box = width - 20, photo = width / 1.5625;
    pictureBox->setFrame({0, 0, box, photo});
    imagePic->setFrame({0, 0, box, photo});
    shadow_->setFrame({0, photo - 70, box, 70});
    carNameLabel->setFrame({10, photo - 47, width / 2, 20});
    priceLabel->setFrame({width - 155, photo - 40, 100, 30});
    suffixLabel->setFrame({width - 60, photo - 30, 30, 20});
    // The address, distance and likes row starts 5 below the 20-point name row, e.g. at 218 for a
    // 240 photo.
    const double infoTop = photo - 47 + 20 + 5;
    locationIcon_->setFrame({10, infoTop + 2, 8, 10});
    addressLabel->setFrame({22, infoTop, width / 2 - 50 - 26, 14});
    distanceIcon_->setFrame({width / 2 - 50, infoTop + 2, 8, 10});
    // The likes stand at W/2 + 26 unless the big price, whose ¥ sign starts 12 points before its text, reaches
    // them there (a narrow phone): then they move left to end 6 points before the sign, though never onto the
    // distance's own words; a price still too wide for the room left after them is drawn smaller.
    constexpr double kPriceSize = 39;
    const auto measured = [](const std::shared_ptr<ui::Label>& label, double size, double height) {
        return AbsViewControllerToolbox::calculateTextWidth(label->text(), size, height);
    };
    double priceText = measured(priceLabel, kPriceSize, 30);
    const double likesWidth = 14 + measured(praiseTimesLabel, 10, 14);
    const double distanceEnd = width / 2 - 38 + measured(distanceLabel, 10, 14);
    // At width 375 a 60-wide price and a 16-wide likes count give likesWidth 30 and a fit position
    // 375-55-60-12-6-30 = 212, under the default 213.5, so the likes end at 242, 6 before the sign
    // at 248. With a distance ending at 209.5, its floor 215.5 wins the max and likeX caps at
    // 213.5; the room is then 58.5, so the price shrinks to floor(39 × 58.5 / 60) = 38.
    const double likeX = std::min(width / 2 + 26, std::max(width - 55 - priceText - 12 - 6 - likesWidth, distanceEnd + 6));
    double priceSize = kPriceSize;
    const double priceRoom = width - 55 - (likeX + likesWidth + 6 + 12);
    // The width test also keeps the division away from zero; after shrinking, the text is measured
    // again so the ¥ sign follows the smaller text.
    if (priceText > priceRoom && priceText > 0) {
        priceSize = std::floor(kPriceSize * priceRoom / priceText);
        priceText = measured(priceLabel, priceSize, 30);
    }
    priceLabel->setFont(ui::Font::system(priceSize));
    // The price label is right-aligned and ends at width minus 55, so the sign starts 12 before
    // the text's left edge.
    pricePrefix->setFrame({width - 55 - priceText - 12, photo - 40 + 3, 11, 15});
    // The distance text is capped at 60 points and ends at least 4 before the like icon.
    distanceLabel->setFrame({width / 2 - 38, infoTop, std::min(60.0, likeX - 4 - (width / 2 - 38)), 14});
    likeIcon_->setFrame({likeX, infoTop + 2, 10, 10});
    praiseTimesLabel->setFrame({likeX + 14, infoTop, 50, 14});

    floatView->setFrame({10, 10, width - 40, 26});
    floatLabel->setFrame({40, 0, width - 90, 26});
    timeBar->setFrame({0, photo, box, kBarHeightResponse});
    timeLabel->setFrame({10, 15, 120, 24});
    // The rent button spans from width/2 + 30 to the box's right edge.
    nowRentBtn->setFrame({width / 2 + 30, 5, box - (width / 2 + 30), 44});
}

}  // namespace mulan
