/*
 * Builds and lays out the car-list photo row. The constructor makes every view once.
 * setCarListModel swaps the tag pictures (clearTagImage, then getTagPics feeding createLabels),
 * fills the texts and asks for layout. layoutSubviews places everything from the screen width
 * rather than the cell's width. Tag pictures are image views tagged from kFirstTagView up, which
 * is how clearTagImage finds them on reuse.
 */
#include "controls/CarListInfoCell.h"

#include "Services/Singleton/JXSingleton.h"
#include "Utils/RemoteImage.h"
#include "Utils/TextLayout.h"
#include "controls/Style.h"
#include "platform/ui/Application.h"
#include "rules/CarTagRules.h"
#include "Utils/Money.h"

namespace mulan {

namespace {

constexpr double kTagWidth = 45, kTagHeightCarListInfoCell = 15, kTagGapCarListInfoCell = 5, kTagLineCarListInfoCell = 25, kMarginCarListInfoCell = 10;

double screenWidth_CarListInfoCell() { return ui::Application::shared().screenBounds().width(); }

std::shared_ptr<ui::Label> whiteLabel(double size, ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto label = std::make_shared<ui::Label>();
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(ui::Font::system(size));
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<ui::ImageView> picture_CarListInfoCell(const char* name) {
    auto view = std::make_shared<ui::ImageView>();
    view->setImage(ui::imageNamed(name));
    return view;
}

}  // namespace

CarListInfoCell::CarListInfoCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto& content = contentView();
    imagePic = std::make_shared<ui::ImageView>();
    imagePic->setContentMode(ui::ContentMode::AspectFill);
    imagePic->setClipsToBounds(true);
    // A placeholder until the remote photo arrives. setCarListModel passes the same picture name
    // again.
    imagePic->setImage(ui::imageNamed("default-carImage"));
    content->addSubview(imagePic);
    shadow_ = picture_CarListInfoCell("shadow_bottom");
    content->addSubview(shadow_);
    bottomLine_ = std::make_shared<ui::View>();
    bottomLine_->setBackgroundColor(ui::Color::whiteColor());
    content->addSubview(bottomLine_);

    carNameLabel = whiteLabel(18);
    priceLabel = whiteLabel(39, ui::TextAlignment::Right);
    suffixLabel = whiteLabel(18, ui::TextAlignment::Right);
    suffixLabel->setText("/天");
    pricePrefix = picture_CarListInfoCell("searchList_price");
    locationIcon_ = picture_CarListInfoCell("searchList_location");
    distanceIcon_ = picture_CarListInfoCell("searchList_distance");
    likeIcon_ = picture_CarListInfoCell("searchList_like");
    addressLabel = whiteLabel(10);
    distanceLabel = whiteLabel(10);
    praiseTimesLabel = whiteLabel(10);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             carNameLabel, priceLabel, suffixLabel, pricePrefix, locationIcon_, addressLabel, distanceIcon_,
             distanceLabel, likeIcon_, praiseTimesLabel}) {
        content->addSubview(view);
    }

    // The unavailable veil and its label are added after the texts and start hidden.
    bgUnableRentView = std::make_shared<ui::View>();
    bgUnableRentView->setBackgroundColor(style::blockedVeil());
    bgUnableRentView->setHidden(true);
    unableRentLabel = whiteLabel(26, ui::TextAlignment::Center);
    unableRentLabel->setHidden(true);
    content->addSubview(bgUnableRentView);
    content->addSubview(unableRentLabel);
}

// E.g. a 375-point screen gives rows 240 high, the photo's own height.
double CarListInfoCell::rowHeight() { return screenWidth_CarListInfoCell() / 1.5625; }

void CarListInfoCell::setCarListModel(const CarModel& car) {
    carListModel = car;
    // Old tags go before new ones are made; otherwise a reused cell would keep the previous car's
    // tags.
    clearTagImage();
    createLabels(getTagPics());
    remoteImage::setImageWithURL(car.imagePic, *imagePic, "default-carImage");
    carNameLabel->setText(car.carName.value_or(""));
    priceLabel->setText(money::sentAmountText(car.money));
    addressLabel->setText(car.address.value_or(""));
    distanceLabel->setText(car.distance.value_or(""));
    // Without a distance (no phone position) its icon would point at nothing.
    distanceIcon_->setHidden(distanceLabel->text().empty());
    praiseTimesLabel->setText(car.praiseTimes.value_or(""));
    // Layout must run again, because the price picture's place follows the price text's width and
    // the address width follows whether the distance is shown.
    setNeedsLayout();
}

void CarListInfoCell::clearTagImage() {
    // Iterates a copy, because removing a view changes the subviews list. Only image views tagged
    // at or above kFirstTagView are removed.
    for (const auto& view : std::vector(contentView()->subviews())) {
        if (view->tag() >= kFirstTagView && dynamic_cast<ui::ImageView*>(view.get())) view->removeFromSuperview();
    }
}

std::vector<std::string> CarListInfoCell::getTagPics() const {
    std::vector<std::string> pictures;
    // Without the global map from code to picture there are no tags. Codes missing from the map
    // are skipped; the rest keep largeRowCodes' order.
    const auto& tags = JXSingleton::shareInstance().global.carTagsDic;
    if (!tags) return pictures;
    for (const auto& code : CarTagRules::largeRowCodes(carListModel)) {
        auto it = tags->find(code);
        if (it != tags->end()) pictures.push_back(it->second);
    }
    return pictures;
}

void CarListInfoCell::createLabels(const std::vector<std::string>& pictures) {
    const double width = screenWidth_CarListInfoCell();
    double x = kMarginCarListInfoCell;
    int line = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (x + kTagWidth > width - kMarginCarListInfoCell && x > kMarginCarListInfoCell) {
            x = kMarginCarListInfoCell;
            ++line;
        }
        // Line n sits at y = 10 + 25n.
        auto tag = std::make_shared<ui::ImageView>(ui::Rect{x, kMarginCarListInfoCell + kTagLineCarListInfoCell * line, kTagWidth, kTagHeightCarListInfoCell});
        tag->setTag(kFirstTagView + static_cast<int>(i));
        // Without a URL the tag keeps its place but stays blank.
        if (auto url = remoteImage::imageURLWithPath(pictures[i])) tag->setImageWithURL(*url);
        contentView()->addSubview(tag);
        x += kTagWidth + kTagGapCarListInfoCell;
    }
}

void CarListInfoCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = screenWidth_CarListInfoCell(), photo = width / 1.5625;
    imagePic->setFrame({0, 0, width, photo});
    // The 70-point shadow and the 1-point white line cover the photo's bottom.
    shadow_->setFrame({0, photo - 70, width, 70});
    bottomLine_->setFrame({0, photo - 1, width, 1});
    bgUnableRentView->setFrame({0, 0, width, photo});
    unableRentLabel->setFrame({0, 0, width, photo});

    // On a 375-point screen (photo 240 high), the name sits at 193, the price at 171 and the info
    // line at 218.
    const double nameTop = photo - 47;
    carNameLabel->setFrame({kMarginCarListInfoCell, nameTop, width / 2, 20});
    // The price ends 35 points from the right edge; its picture_CarListInfoCell stands 12 points before the text as drawn.
    const double priceRight = width - 35, priceTop = nameTop - 22;
    priceLabel->setFrame({width / 2, priceTop, priceRight - width / 2, 40});
    suffixLabel->setFrame({width - 40, priceTop + 15, 30, 20});
    const double priceText = textLayout::calculateTextWidth(priceLabel->text(), 39, 40);
    pricePrefix->setFrame({priceRight - priceText - 12, priceTop + 3, 11, 15});

    const double infoTop = nameTop + 20 + 5, middle = width / 2;
    // With width 375, the distance starts at 137.5 and the likes at 211.5. The address is 105.5
    // wide, or 179.5 when the distance is hidden.
    const double distanceX = middle - 50, likeX = distanceX + 14 + 60;
    // Without a distance the address runs on to the likes, over the room the distance leaves.
    const double addressEnd = distanceIcon_->isHidden() ? likeX : distanceX;
    locationIcon_->setFrame({kMarginCarListInfoCell, infoTop, 10, 10});
    // Clamped at 0, so a very narrow screen never gives a negative width.
    addressLabel->setFrame({kMarginCarListInfoCell + 14, infoTop - 2, std::max(0.0, addressEnd - 8 - kMarginCarListInfoCell - 14), 14});
    distanceIcon_->setFrame({distanceX, infoTop, 10, 10});
    distanceLabel->setFrame({distanceX + 14, infoTop - 2, 60, 14});
    likeIcon_->setFrame({likeX, infoTop, 10, 10});
    // The likes text starts 14 points after its icon, as the other texts do.
    praiseTimesLabel->setFrame({distanceX + 14 + 60 + 14, infoTop - 2, 50, 14});
}

}  // namespace mulan
