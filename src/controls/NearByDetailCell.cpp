/*
 * Lays out a car row from the screen width rather than the cell's own width. The constructor
 * builds the photo, name, price and four display-only icon buttons once. setCarModel fills them
 * and replaces the framed tag words, which are plain labels tagged from kFirstTagView upward.
 * layoutSubviews then places the fixed views around those tags.
 */
#include "controls/NearByDetailCell.h"

#include "Utils/RemoteImage.h"
#include "Utils/TextLayout.h"
#include "controls/BlockButton.h"
#include "controls/Style.h"
#include "platform/ui/Application.h"
#include "rules/CarTagRules.h"
#include "Utils/Money.h"

namespace mulan {

namespace {

constexpr double kMarginNearByDetailCell = 10, kTagHeightNearByDetailCell = 15, kTagGapNearByDetailCell = 5, kTagLineNearByDetailCell = 25, kTagTop = 40;

double screenWidth_NearByDetailCell() { return ui::Application::shared().screenBounds().width(); }

double textWidth(const std::string& text, double size, double height) {
    return textLayout::calculateTextWidth(text, size, static_cast<std::int32_t>(height));
}

// The icon buttons only display, so taps pass through them; each shows 0 until a car is set.
std::shared_ptr<UIButtonLeftIconAndRightTitle> iconButton() {
    auto button = std::make_shared<UIButtonLeftIconAndRightTitle>();
    button->setIconWidth(10);
    button->setIconHeight(10);
    button->setImageAndTitleSpacing(5);
    button->titleLabel()->setFont(style::tinyFont());
    button->setTitleColor(style::secondaryText());
    button->setTitle("0");
    button->setUserInteractionEnabled(false);
    return button;
}

}  // namespace

NearByDetailCell::NearByDetailCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(ui::Color::whiteColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto& content = contentView();
    imageViewCarPic = std::make_shared<ui::ImageView>();
    imageViewCarPic->setContentMode(ui::ContentMode::AspectFill);
    imageViewCarPic->setClipsToBounds(true);
    imageViewCarPic->setImage(ui::imageNamed("default-carImage"));
    content->addSubview(imageViewCarPic);

    name = std::make_shared<ui::Label>();
    name->setFont(style::headingFont());
    name->setTextColor(ui::Color::darkGray());
    content->addSubview(name);
    dayPrice = std::make_shared<ui::Label>();
    dayPrice->setFont(style::headingFont());
    dayPrice->setTextColor(style::accent());
    dayPrice->setTextAlignment(ui::TextAlignment::Right);
    content->addSubview(dayPrice);

    transmissionBtn = iconButton();
    praiseBtn = iconButton();
    praiseBtn->setImage(ui::imageNamed("nearBy_detail_praise"));
    positionBtn = iconButton();
    positionBtn->setImage(ui::imageNamed("manager_location"));
    distanceBtn = iconButton();
    distanceBtn->setImage(ui::imageNamed("nearBy_detail_distance"));
    for (const auto& button : {transmissionBtn, praiseBtn, positionBtn, distanceBtn}) content->addSubview(button);
}

// On a 320-point-wide screen this gives 320 / 4 + 20 = 100 points: the 80-point photo plus its two
// 10-point margins.
double NearByDetailCell::rowHeight() { return screenWidth_NearByDetailCell() / 4 + 20; }

void NearByDetailCell::setCarModel(const CarModel& car) {
    carModel = car;
    remoteImage::setImageWithURL(car.imagePic, *imageViewCarPic, "default-carImage");
    name->setText(car.carName.value_or(""));
    dayPrice->setText(money::sentAmountText(car.money, "￥", "/天"));
    const auto gearbox = CarTagRules::gearbox(car.transmission);
    transmissionBtn->setTitle(gearbox.title);
    // A gearbox rule with no icon clears the image, so the previous car's icon does not stay.
    transmissionBtn->setImage(gearbox.icon.empty() ? nullptr : ui::imageNamed(gearbox.icon));
    praiseBtn->setTitle(car.praiseTimes.value_or(""));
    positionBtn->setTitle(car.address.value_or(""));
    distanceBtn->setTitle(car.distance.value_or(""));
    // The old tag labels are removed first; otherwise a reused cell would keep the last car's
    // words under the new ones.
    clearTagImage();
    createLabels(CarTagRules::compactRowWords(car));
    setNeedsLayout();
}

void NearByDetailCell::clearTagImage() {
    // Iterates over a copy, since removing a view changes the subviews list. Only labels with a
    // tag of at least kFirstTagView are removed.
    for (const auto& view : std::vector(contentView()->subviews())) {
        if (view->tag() >= kFirstTagView && dynamic_cast<ui::Label*>(view.get())) view->removeFromSuperview();
    }
}

void NearByDetailCell::createLabels(const std::vector<std::string>& words) {
    const double width = screenWidth_NearByDetailCell(), left = width / 3 + 20;
    // The transmission line lies under the words (layoutSubviews): a further line of words would be drawn over it,
    // so the words that find no room on a line above it are left out.
    const double transmissionTop = width / 4 - 20;
    double x = left;
    int line = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const double wordWidth = textWidth(words[i], 8, kTagHeightNearByDetailCell) + 5;
        // Wraps to a new line when the word would pass the right margin, unless it is already
        // first on its line. This way an overlong word still gets a line to itself.
        if (x + wordWidth > width - kMarginNearByDetailCell && x > left) {
            x = left;
            ++line;
        }
        if (kTagTop + kTagLineNearByDetailCell * line + kTagHeightNearByDetailCell > transmissionTop) break;
        auto tag = std::make_shared<ui::Label>(ui::Rect{x, kTagTop + kTagLineNearByDetailCell * line, wordWidth, kTagHeightNearByDetailCell});
        tag->setText(words[i]);
        tag->setFont(ui::Font::system(8));
        tag->setTextColor(style::tag());
        tag->setTextAlignment(ui::TextAlignment::Center);
        tag->setBorderColor(style::tag());
        tag->setBorderWidth(1);
        tag->setCornerRadius(2);
        tag->setTag(kFirstTagView + static_cast<int>(i));
        contentView()->addSubview(tag);
        x += wordWidth + kTagGapNearByDetailCell;
    }
}

void NearByDetailCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = screenWidth_NearByDetailCell(), column = width / 3 + 20;
    imageViewCarPic->setFrame({kMarginNearByDetailCell, kMarginNearByDetailCell, width / 3, width / 4});
    // The price is measured first. The name gets the width left between the text column and the
    // price, never below zero.
    const double price = textWidth(dayPrice->text(), 18, 22);
    dayPrice->setFrame({width - kMarginNearByDetailCell - price, kMarginNearByDetailCell, price, 22});
    name->setFrame({column, kMarginNearByDetailCell, std::max(0.0, width - kMarginNearByDetailCell - price - kMarginNearByDetailCell - column), 22});

    // On a 320-point screen the two icon lines sit at 60 and 75; the first one is where the tag
    // words must end.
    const double lineOne = width / 4 - 20, lineTwo = width / 4 - 5;
    transmissionBtn->setFrame({column - 5, lineOne, 50, 15});
    const double praise = textWidth(praiseBtn->currentTitle(), 10, 15) + 30;
    // Likes hug the right edge with no margin, while distance keeps the 10-point margin. The place
    // fills from the column to 10 points short of the distance.
    praiseBtn->setFrame({width - praise, lineOne, praise, 15});
    const double distance = textWidth(distanceBtn->currentTitle(), 10, 15) + 20;
    distanceBtn->setFrame({width - kMarginNearByDetailCell - distance, lineTwo, distance, 15});
    positionBtn->setFrame({column - 5, lineTwo, std::max(0.0, width - kMarginNearByDetailCell - distance - 10 - column + 5), 15});
}

}  // namespace mulan
