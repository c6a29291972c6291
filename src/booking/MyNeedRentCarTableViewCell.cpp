/*
 * Lays out one card of the renter's needs list. The constructor builds every fixed view once, with
 * heights left at zero. loadData then sizes and fills them for a need and rebuilds one 121-point
 * button block per recommended car below them. The card's height comes from
 * needs::myNeedRowHeight, which the table also asks through the shared measuring instance, so the
 * offsets here and there have to agree. Taps go out through the weak delegate with atRow: the
 * place button, a car block once its "NEW" mark is taken off, and a delete that was confirmed and
 * succeeded.
 */
#include "booking/MyNeedRentCarTableViewCell.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWNeedRentCar.h"
#include "Utils/RemoteImage.h"
#include "Utils/TextLayout.h"
#include "booking/NeedRentCarRules.h"
#include "booking/NeedRentCarViews.h"
#include "controls/BlockAlert.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "Utils/Money.h"

namespace mulan {

namespace {

// The card starts 8 points below the row's top. Each recommended car takes a 121-point block, with
// its divider at 120.5.
constexpr double kMyNeedCardTop = 8, kMyNeedBlockHeight = 121;

double myNeedWidth() { return ui::Application::shared().screenBounds().width(); }

std::shared_ptr<ui::ImageView> myNeedIcon(const ui::Rect& frame, const std::string& name) {
    auto icon = needviews::picture(frame, name);
    // Icons inside a car block let the touch through to the block's button.
    icon->setUserInteractionEnabled(false);
    return icon;
}

}  // namespace

MyNeedRentCarTableViewCell::MyNeedRentCarTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    using namespace needviews;
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(style::paper());
    const double w = myNeedWidth();

    bgView = std::make_shared<ui::View>(ui::Rect{0, kMyNeedCardTop, w, 0});
    bgView->setBackgroundColor(ui::Color::whiteColor());
    contentView()->addSubview(bgView);
    demandTextView = label({10, 12, w - 20, 0}, 15, style::ink());
    demandTextView->setNumberOfLines(0);
    demandTextView->setLineBreakMode(ui::LineBreak::WordWrap);
    bgView->addSubview(demandTextView);

    centerView = std::make_shared<ui::View>(ui::Rect{0, 0, w, 0});
    bgView->addSubview(centerView);
    centerView->addSubview(picture({10, 0, w - 20, 1}, "manager_line"));
    byAndBackCarTimeLabel = label({10, 10, w - 20, 20}, 14, style::ink());
    centerView->addSubview(byAndBackCarTimeLabel);
    const double indent = textLayout::calculateTextWidth("用车时间：", 14, 20);
    allRentTimeLabel = label({10 + indent, 32, w - 20 - indent, 20}, 14, style::ink());
    centerView->addSubview(allRentTimeLabel);
    placeTitle = label({10, 54, indent, 20}, 14, style::ink());
    placeTitle->setText("取车地点：");
    centerView->addSubview(placeTitle);
    byCarLocationBtn = needviews::placeButton();
    byCarLocationBtn->setFrame({10 + indent, 54, 0, 20});
    // The closure reads atRow when tapped, so a reused cell reports the row it shows now, not the
    // one it was built for.
    byCarLocationBtn->addTarget(this, "byCarLocationBtnClick", ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (auto target = delegate.lock()) target->byCarLocationBtnClick(atRow);
    });
    centerView->addSubview(byCarLocationBtn);
    carDemandLabel = label({10, 76, w - 20, 20}, 14, style::ink());
    centerView->addSubview(carDemandLabel);
    carBrandTextView = label({10, 101, 0, 0}, 14, style::ink());
    carBrandTextView->setNumberOfLines(0);
    carBrandTextView->setLineBreakMode(ui::LineBreak::WordWrap);
    centerView->addSubview(carBrandTextView);

    publishTimeView = std::make_shared<ui::View>(ui::Rect{0, 0, w, 40});
    publishTimeView->addSubview(picture({0, 0, w, 1}, "manager_line"));
    publishTime = label({10, 12, w - 60, 16}, 12, style::light());
    publishTimeView->addSubview(publishTime);
    // A 30-point button 10 points from the right edge; its 5-point insets keep the image inside a
    // larger tap area.
    deleteButton = std::make_shared<ui::Button>(ui::Rect{w - 10 - 30, 5, 30, 30});
    deleteButton->setImage(ui::imageNamed("MyNeedRentCar_delete_normal"));
    deleteButton->setImage(ui::imageNamed("MyNeedRentCar_delete_selected"), ui::ControlState::Highlighted);
    deleteButton->setContentEdgeInsets({5, 5, 5, 5});
    deleteButton->addTarget(this, "deleteAction", ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        deleteAction();
    });
    publishTimeView->addSubview(deleteButton);
    publishTimeView->addSubview(picture({0, 39, w, 1}, "manager_line"));
    centerView->addSubview(publishTimeView);

    recommendCarView = std::make_shared<ui::View>(ui::Rect{0, 0, w, 0});
    recommendCarView->setBackgroundColor(ui::Color::whiteColor());
    bgView->addSubview(recommendCarView);
}

MyNeedRentCarTableViewCell& MyNeedRentCarTableViewCell::instance() {
    // Allocated once and never freed, so the measuring cell lives for the whole process.
    static auto* cell = new MyNeedRentCarTableViewCell("measure");
    return *cell;
}

double MyNeedRentCarTableViewCell::getCellheight(const NeedRentCarModel& need) const {
    return needs::myNeedRowHeight(need, myNeedWidth());
}

void MyNeedRentCarTableViewCell::loadData(const NeedRentCarModel& need, long andRow) {
    models = need;
    atRow = andRow;
    const double w = myNeedWidth();
    const std::string content = need.content.value_or("");
    // Measured at the label's width (w minus 10 on each side) with font 15. The centre block
    // starts 12 points below this text.
    const double contentHeight = textLayout::calculateTextHeight(content, w - 20, 15);
    demandTextView->setText(content);
    demandTextView->setFrame({10, 12, w - 20, contentHeight});

    const double indentTime = textLayout::calculateTextWidth("用车时间：", 14, 20);
    const double indentDemand = textLayout::calculateTextWidth("车辆要求：", 14, 20);
    byAndBackCarTimeLabel->setText(needs::timeLine(need));
    allRentTimeLabel->setText(needs::daysLine(need));
    // The place button may use the width left after the "用车时间：" indent.
    needviews::setPlace(*byCarLocationBtn, need.address, 14, w - 20 - indentTime);
    carDemandLabel->setText(needs::demandLine(need));
    const std::string modelsText = needs::modelsLine(need);
    carBrandTextView->setText(modelsText);
    // This is the top of the publishing strip within the centre block. With no models it sits at
    // 111 (96 + 15). With models 34 points high it sits at 101 + 34 + 12 = 147, and the centre
    // block grows to 147 + 40 = 187.
    double strip = 96 + 15;
    if (!modelsText.empty()) {
        const double modelsHeight = textLayout::calculateTextHeight(modelsText, w - 20 - indentDemand, 14);
        carBrandTextView->setFrame({10 + indentDemand, 101, w - 20 - indentDemand, modelsHeight});
        strip = 101 + modelsHeight + 12;
    } else {
        // Without models the label collapses to zero size, so nothing shows in its place.
        carBrandTextView->setFrame({10 + indentDemand, 96, 0, 0});
    }
    publishTime->setText(needs::createdLine(need));
    publishTimeView->setFrame({0, strip, w, 40});
    // Example: text 36 points high puts the centre block at 12 + 36 + 12 = 60.
    const double centreTop = 12 + contentHeight + 12;
    centerView->setFrame({0, centreTop, w, strip + 40});

    // A reused row first drops the blocks of its previous need.
    for (const auto& block : carBlocks) block->removeFromSuperview();
    carBlocks.clear();
    const auto cars = needs::recommendCarsOf(need);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        // Only the last block goes without a divider line.
        auto block = carBlock(cars[i], i, i + 1 == cars.size(), w);
        recommendCarView->addSubview(block);
        carBlocks.push_back(block);
    }
    // The blocks' top comes from the shared rules rather than from centerView's frame. The two
    // computations have to give the same bottom, or the blocks overlap the centre or leave a gap.
    const double carsTop = needs::myNeedCentreBottom(need, w);
    recommendCarView->setFrame({0, carsTop, w, kMyNeedBlockHeight * static_cast<double>(cars.size())});
    // The white card fills the measured row height minus the 8-point gap on top, so the paper
    // colour shows only above the card.
    bgView->setFrame({0, kMyNeedCardTop, w, getCellheight(need) - kMyNeedCardTop});
}

std::shared_ptr<ui::Button> MyNeedRentCarTableViewCell::carBlock(const CarModel& car, std::size_t index, bool last,
                                                                 double w) {
    using namespace needviews;
    // Block i starts at 121 × i inside recommendCarView; its tag and its captured index are both
    // i.
    auto block = std::make_shared<ui::Button>(ui::Rect{0, kMyNeedBlockHeight * static_cast<double>(index), w,
                                                       kMyNeedBlockHeight});
    block->setTag(static_cast<int>(index));
    block->setBackgroundColor(ui::Color::whiteColor());
    block->addTarget(this, "carDidSelectAction", ui::ControlEvent::TouchUpInside, [this, index](ui::Control&) {
        carDidSelectAction(static_cast<long>(index));
    });

    auto head = std::make_shared<ui::ImageView>(ui::Rect{15, 10, 27, 27});
    // A radius of 13 on a 27-point square draws the owner's picture nearly round.
    head->setCornerRadius(13);
    head->setClipsToBounds(true);
    head->setUserInteractionEnabled(false);
    loadHead(*head, car.headpic, "needRentPlan_carOwner_avatarDefault");
    block->addSubview(head);
    const std::string owner = car.carOwnerName.value_or("") + "推荐";
    // The owner label's width is the measured text plus 2, and the "NEW" mark starts 2 points
    // after it.
    const double ownerWidth = textLayout::calculateTextWidth(owner, 13, 15) + 2;
    auto ownerLabel = label({50, 16, ownerWidth, 15}, 13, style::grey());
    ownerLabel->setText(owner);
    block->addSubview(ownerLabel);
    if (needs::isSet(car.isRed)) {
        auto mark = std::make_shared<ui::Label>(ui::Rect{50 + ownerWidth + 2, 18, 30, 10});
        mark->setFont(style::boldTinyFont());
        mark->setTextColor(style::warning());
        mark->setText("NEW");
        // The tag 1000 + index lets carDidSelectAction find this block's mark; a block without
        // isRed has no such view.
        mark->setTag(kNewMarkTag + static_cast<int>(index));
        block->addSubview(mark);
    }

    auto photo = std::make_shared<ui::ImageView>(ui::Rect{15, 47, 91, 64});
    photo->setCornerRadius(2);
    photo->setUserInteractionEnabled(false);
    remoteImage::setImageWithURL(car.imagePic, *photo, ui::ContentMode::AspectFill);
    block->addSubview(photo);
    const std::string money = money::sentAmountText(car.money, "￥", "/天");
    const double moneyWidth = textLayout::calculateTextWidth(money, 14, 18) + 2;
    auto price = label({w - 15 - moneyWidth, 49, moneyWidth, 18}, 14, style::accent(), ui::TextAlignment::Right);
    price->setText(money);
    block->addSubview(price);
    // This is the room for the name between the photo column (x 116) and the price, less a 5-point
    // gap. For example, w 375 and a 70-point price give 375 − 15 − 70 − 116 − 5 = 169.
    const double nameWidth = w - 15 - moneyWidth - 116 - 5;
    auto name = label({116, 49, nameWidth, 18}, 15, style::ink());
    // A narrow phone has no room for the plate after the name: the plate goes whole to a second line, above the
    // place line (a break may fall anywhere after its province's character).
    const std::string plate = car.plateNum.value_or("");
    std::string nameAndPlate = car.carName.value_or("") + " " + plate;
    if (!plate.empty() && textLayout::calculateTextWidth(nameAndPlate, 15, 18) > nameWidth) {
        nameAndPlate = car.carName.value_or("") + "\n" + plate;
    }
    name->setText(nameAndPlate);
    name->setNumberOfLines(2);
    // The height follows the text but stays between one line (18) and two lines (40).
    name->setFrame({116, 49, nameWidth, std::clamp(name->sizeThatFits({nameWidth, 0}).height, 18.0, 40.0)});
    block->addSubview(name);

    const std::string distanceText = car.distance.value_or("");
    const double distanceWidth = textLayout::calculateTextWidth(distanceText, 12, 14) + 2;
    // The distance is right-aligned 15 points from the edge and its icon sits 12 points to its
    // left. The address fills from x 127 up to 5 points before that icon.
    const double distanceX = w - 15 - distanceWidth;
    auto distance = label({distanceX, 97, distanceWidth, 14}, 12, style::grey());
    distance->setText(distanceText);
    block->addSubview(distance);
    block->addSubview(myNeedIcon({distanceX - 12, 99, 10, 10}, "nearBy_detail_distance"));
    block->addSubview(myNeedIcon({111, 97, 14, 14}, "manager_location"));
    auto address = label({127, 97, distanceX - 12 - 127 - 5, 14}, 12, style::grey());
    address->setText(car.address.value_or(""));
    block->addSubview(address);
    if (!last) block->addSubview(myNeedIcon({0, 120.5, w, 0.5}, "manager_line"));
    return block;
}

void MyNeedRentCarTableViewCell::carDidSelectAction(long index) {
    // An index outside the blocks built by the last loadData is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= carBlocks.size()) return;
    // The mark is removed on screen at once; the delegate is then told the row and the block
    // index.
    if (auto mark = carBlocks[static_cast<std::size_t>(index)]->viewWithTag(kNewMarkTag + static_cast<int>(index))) {
        mark->removeFromSuperview();
    }
    if (auto target = delegate.lock()) target->recommendCarDidSelect(atRow, index);
}

void MyNeedRentCarTableViewCell::deleteAction() {
    auto alert = AlertView::make("", "确定删除？", "取消", {"确定"});
    // Only the second button, "确定", goes on; "取消" (0) does nothing.
    AlertView::showWithCompletionHandler(alert, bindWeak(*this, [](MyNeedRentCarTableViewCell& cell, long index) {
        if (index != 1) return;
        auto request = std::make_shared<NWNeedRentCar>();
        // The row and the plan id are read when the renter confirms. The deletion therefore
        // reports that row even if the cell is reused while the request runs.
        request->setCompletion(bindWeak(cell, [row = cell.atRow](MyNeedRentCarTableViewCell& row_cell,
                                                                 const ApiAnswer& answer) {
            // A failed delete leaves the row in place, with no message from here.
            if (!answer.ok()) return;
            if (auto target = row_cell.delegate.lock()) target->myNeedRentCarDeleteSuccess(row);
        }));
        request->deleteMyNeedRentCarPlan(cell.models.planId);
    }));
}

}  // namespace mulan
