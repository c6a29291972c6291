/*
 * Builds and fills one row of the owners' list of renters' needs. The constructor creates every
 * subview once with placeholder frames and wires three taps (the header, the place and the
 * recommend button) to the weak delegate. Those taps read the model and row that the last loadData
 * stored. loadData sets the texts and recomputes the frames from top to bottom: the header, the
 * wrapped content, the detail lines, the optional models text, the badge, then the bottom line and
 * the button. The card height comes from needs::allNeedsRowHeight, which the table's height
 * callback also reaches through the shared measuring cell, so both use the same inputs.
 */
#include "booking/AllNeedRentCarTableViewCell.h"

#include "Services/Singleton/JXSingleton.h"
#include "Utils/TextLayout.h"
#include "booking/NeedRentCarRules.h"
#include "booking/NeedRentCarViews.h"
#include "controls/Style.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

namespace {

// The card starts 8 points below the cell's top. The header control is 59 tall, and the content
// starts at 60, just under it.
constexpr double kAllNeedCardTop = 8, kAllNeedHeaderHeight = 59, kAllNeedContentTop = 60;

// Layout follows the screen width, not the cell's bounds, so the measuring cell and the table's
// cells compute the same frames.
double allNeedWidth() { return ui::Application::shared().screenBounds().width(); }

// Gives an empty id when no user is signed in. The rules for the badge, the button and the height
// all receive this id.
std::string allNeedUserId() { return JXSingleton::shareInstance().global.userModel.id.value_or(""); }

}  // namespace

AllNeedRentCarTableViewCell::AllNeedRentCarTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    using namespace needviews;
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(style::paper());
    const double w = allNeedWidth();

    // Starts with height 0. loadData gives it the row height minus the 8-point gap above the card.
    bgView = std::make_shared<ui::View>(ui::Rect{0, kAllNeedCardTop, w, 0});
    bgView->setBackgroundColor(ui::Color::whiteColor());
    contentView()->addSubview(bgView);

    headImage = std::make_shared<ui::ImageView>(ui::Rect{10, 8, 44, 44});
    headImage->setCornerRadius(22);
    headImage->setClipsToBounds(true);
    bgView->addSubview(headImage);
    // The name stops 115 points before the right edge, the space the counts label takes at w - 115
    // with its 105-point width.
    nameLabel = label({64, 10, w - 64 - 115, 18}, 15, style::ink());
    bgView->addSubview(nameLabel);
    // The publish time and the city share one line. loadData shrinks the time label to its text
    // and moves the city label right after it.
    publishTimeLabel = label({64, 32, 110, 16}, 12, style::light());
    bgView->addSubview(publishTimeLabel);
    cityLabel = label({64, 32, w - 64 - 10, 16}, 12, style::light());
    bgView->addSubview(cityLabel);
    countsLabel = label({w - 115, 20, 105, 16}, 12, style::accent(), ui::TextAlignment::Right);
    bgView->addSubview(countsLabel);
    // A plain button over the header's left part, leaving out the counts area. It is added after
    // the header labels, so it lies on top of them and receives the taps.
    headerControl = std::make_shared<ui::Button>(ui::Rect{0, 0, w - 115, kAllNeedHeaderHeight});
    // Reads model when the tap happens, so it reports the renter of the need last loaded into this
    // reused cell. It does nothing once the delegate is gone.
    headerControl->addTarget(this, "goRenterInfoPageCtrClick", ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (auto target = delegate.lock()) target->goRenterInfoPageCtrClick(model.userId.value_or(""));
    });
    bgView->addSubview(headerControl);

    contentLabel = label({10, kAllNeedContentTop, w - 20, 0}, 14, style::ink());
    contentLabel->setNumberOfLines(0);
    contentLabel->setLineBreakMode(ui::LineBreak::WordWrap);
    bgView->addSubview(contentLabel);

    // The detail views get y = 0 here. Their real tops depend on the content height and are set in
    // loadData.
    topLine = picture({10, 0, w - 20, 1}, "manager_line");
    bgView->addSubview(topLine);
    timeLabel = label({10, 0, w - 20 - 80, 20}, 13, style::ink());
    bgView->addSubview(timeLabel);
    daysLabel = label({10, 0, w - 20 - 80, 20}, 13, style::ink());
    bgView->addSubview(daysLabel);
    // Beside a badge on a narrow screen the two lines shrink a little rather than lose the return time or the days.
    for (const auto& line : {timeLabel, daysLabel}) {
        line->setAdjustsFontSizeToFitWidth(true);
        line->setMinimumScaleFactor(0.7);
    }
    // Its width stays 0 until loadData sets it to the measured width of "用车时间：".
    placeTitle = label({10, 0, 0, 20}, 13, style::ink());
    placeTitle->setText("取车地点：");
    bgView->addSubview(placeTitle);
    placeButton = needviews::placeButton();
    placeButton->addTarget(this, "byCarLocationBtnClick", ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (auto target = delegate.lock()) target->byCarLocationBtnClick(row);
    });
    bgView->addSubview(placeButton);
    demandLabel = label({10, 0, w - 20, 20}, 13, style::ink());
    bgView->addSubview(demandLabel);
    modelsLabel = label({10, 0, 0, 0}, 14, style::ink());
    modelsLabel->setNumberOfLines(0);
    modelsLabel->setLineBreakMode(ui::LineBreak::WordWrap);
    bgView->addSubview(modelsLabel);
    // Hidden until loadData finds a badge image name for the need.
    badge = std::make_shared<ui::ImageView>(ui::Rect{w - 80, 0, 70, 90});
    badge->setHidden(true);
    bgView->addSubview(badge);

    bottomLine = picture({10, 0, w - 20, 1}, "manager_line");
    bgView->addSubview(bottomLine);
    recommendButton = std::make_shared<ui::Button>(ui::Rect{15, 0, w - 30, 40});
    recommendButton->setCornerRadius(5);
    recommendButton->setBorderWidth(0.5);
    recommendButton->setBorderColor(style::chosen());
    recommendButton->setTitleColor(style::chosen());
    recommendButton->titleLabel()->setFont(style::bodyFont());
    recommendButton->addTarget(this, "allNeedRentCarLstRecommendCarAction", ui::ControlEvent::TouchUpInside,
                               [this](ui::Control&) {
                                   if (auto target = delegate.lock()) target->allNeedRentCarLstRecommendCarAction(row);
                               });
    bgView->addSubview(recommendButton);
}

// Created on first use and never freed, so the returned reference stays valid for the rest of the
// process.
AllNeedRentCarTableViewCell& AllNeedRentCarTableViewCell::instance() {
    static auto* cell = new AllNeedRentCarTableViewCell("measure");
    return *cell;
}

// Depends only on the need, the signed-in user and the screen width, never on this cell's fields.
// That is why the shared instance can measure any row.
double AllNeedRentCarTableViewCell::getCellheight(const NeedRentCarModel& need) const {
    return needs::allNeedsRowHeight(need, allNeedUserId(), allNeedWidth());
}

// model and row are stored first because the three tap handlers read them later.
void AllNeedRentCarTableViewCell::loadData(const NeedRentCarModel& need, long andRow) {
    model = need;
    row = andRow;
    const double w = allNeedWidth();
    const double height = getCellheight(need);

    needviews::loadHead(*headImage, need.headpic, "login_head_portrait");
    nameLabel->setText(need.userName.value_or(""));
    const std::string published = need.publishTime.value_or("");
    publishTimeLabel->setText(published);
    // Example: if the time text measures 70, the city label starts at 64 + 70 + 5 = 139 and is w -
    // 149 wide, so it ends 10 points before the right edge.
    const double publishedWidth = textLayout::calculateTextWidth(published, 12, 16);
    publishTimeLabel->setFrame({64, 32, publishedWidth, 16});
    cityLabel->setText("来自" + need.city.value_or("") + "的租车需求");
    cityLabel->setFrame({64 + publishedWidth + 5, 32, w - 64 - publishedWidth - 15, 16});
    countsLabel->setText(needs::countText(need));
    // Hidden when countText gives an empty string, so no blank label is left over the header.
    countsLabel->setHidden(countsLabel->text().empty());

    const std::string content = need.content.value_or("");
    // Wrapped at the card's inner width (w - 20) in the 14-point font that contentLabel uses.
    const double contentHeight = textLayout::calculateTextHeight(content, w - 20, 14);
    contentLabel->setText(content);
    contentLabel->setFrame({10, kAllNeedContentTop, w - 20, contentHeight});

    // The detail block starts 12 points below the content.
    const double top = kAllNeedContentTop + contentHeight + 12;
    // The two indents are measured in the fonts of the lines they align under: 13 for the time
    // lines and 14 for the models text.
    const double indentTime = textLayout::calculateTextWidth("用车时间：", 13, 20);
    const double indentDemand = textLayout::calculateTextWidth("车辆要求：", 14, 20);
    const auto controls = needs::recommendControls(need, allNeedUserId());
    // The badge stands at the right of the detail area: the lines beside it leave it room only when it shows.
    const double badgeRoom = controls.badge.empty() ? 0 : 80;
    topLine->setFrame({10, top, w - 20, 1});
    timeLabel->setText(needs::timeLine(need));
    timeLabel->setFrame({10, top + 10, w - 20 - badgeRoom, 20});
    daysLabel->setText(needs::daysLine(need));
    // Indented by the width of "用车时间：" so that the days line up under the time values.
    daysLabel->setFrame({10 + indentTime, top + 32, w - 30 - indentTime - badgeRoom, 20});
    placeTitle->setFrame({10, top + 54, indentTime, 20});
    placeButton->setFrame({10 + indentTime, top + 54, 0, 20});
    // setPlace sizes the button to the address. Its widest allowed size is w - 20 - indentTime -
    // badgeRoom.
    needviews::setPlace(*placeButton, need.address, 13, w - 20 - indentTime - badgeRoom);
    demandLabel->setText(needs::demandLine(need));
    demandLabel->setFrame({10, top + 76, w - 20, 20});
    // With no models the block ends at top + 96. Otherwise the models text starts 5 points lower,
    // at top + 101, and bottom moves to its end.
    double bottom = top + 96;
    const std::string models = needs::modelsLine(need);
    modelsLabel->setText(models);
    if (!models.empty()) {
        const double modelsHeight = textLayout::calculateTextHeight(models, w - 20 - indentDemand, 14);
        modelsLabel->setFrame({10 + indentDemand, top + 101, w - 20 - indentDemand, modelsHeight});
        bottom = top + 101 + modelsHeight;
    } else {
        // A zero-size frame keeps the empty models label out of the way.
        modelsLabel->setFrame({10 + indentDemand, top + 96, 0, 0});
    }

    badge->setHidden(controls.badge.empty());
    if (!controls.badge.empty()) badge->setImage(ui::imageNamed(controls.badge));
    // The frame is set even when the badge is hidden. It spans top + 5 to top + 95 at the right
    // edge.
    badge->setFrame({w - 80, top + 5, 70, 90});
    bottomLine->setFrame({10, bottom + 10, w - 20, 1});
    // The bottom line and the button show or hide together, both following controls.buttonShown.
    bottomLine->setHidden(!controls.buttonShown);
    recommendButton->setHidden(!controls.buttonShown);
    recommendButton->setTitle(controls.buttonTitle);
    recommendButton->setFrame({15, bottom + 20, w - 30, 40});
    // The card fills the row below the 8-point gap, so the cell's paper color shows between cards.
    bgView->setFrame({0, kAllNeedCardTop, w, height - kAllNeedCardTop});
}

}  // namespace mulan
