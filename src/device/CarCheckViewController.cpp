/*
 * Shows a car's last device check. NWJXBot fetches the record; on success it is normalised, a
 * header with the verdict ring and check time is built, and a grouped table with one section per
 * `carcheck::rows()` entry is created. A failed fetch or a missing record instead shows a
 * CommonNoDataView, with a retry button for failures. Each CarCheckCell draws a range bar with a
 * pointer for a measured row, or a tappable count button opening the fault-code screen for the
 * fault row. The tip button opens a popup on the key window, closed by `cancleAction`. Two bottom
 * buttons push the statistics and map screens. The cell reads its value from `directiveLabel`, so
 * the data source sets that text before `configueContentWithModel`.
 */
#include "device/CarCheckViewController.h"

#include "Services/Requests/NWJXBot.h"
#include "controls/CommonNoDataView.h"
#include "controls/RootTableView.h"
#include "controls/Style.h"
#include "device/ErrorCodeCheckViewController.h"
#include "device/JXBotMapViewController.h"
#include "device/JXBotPanels.h"
#include "device/JXBotViewController.h"
#include "misc/HelpViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace mulan {

namespace {

// The same identifier is used both to dequeue cells and to make new ones.
constexpr const char* kCheckCellIdentifier = "cellIdentifer";
// Room between the fault-code button's chevron and its right end (inside the 15-point rounded cap).
constexpr double kChevronInset = 12;

double checkScreenWidth() { return ui::Application::shared().screenBounds().width(); }

// "结果：偏低" with its last two characters red.
std::vector<ui::TextRun> resultRuns(const std::string& text, bool alarm) {
    const ui::Font font = style::detailFont();
    if (!alarm) return {{text, font, style::grey()}};
    // Every result text passed in ends in two characters of the same byte length as "偏低", so `cut`
    // falls just before them and only those two characters turn red.
    const std::size_t cut = text.size() - std::string("偏低").size();
    return {{text.substr(0, cut), font, style::grey()}, {text.substr(cut), font, style::warning()}};
}

}  // namespace

// --- CarCheckCell ---

CarCheckCell::CarCheckCell(const std::string& reuseIdentifier)
    : AbsCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    // The card is inset 15 points on each side of the screen.
    const double cardWidth = checkScreenWidth() - 30;
    bgView->setFrame({15, 0, cardWidth, kHeight});
    titleLabel = device::label("", {15, 8, 150, 20}, 18, style::ink());
    resultLabel = device::label("", {cardWidth - 165, 8, 150, 20}, 14, style::grey());
    resultLabel->setTextAlignment(ui::TextAlignment::Right);
    auto rule = std::make_shared<ui::View>(ui::Rect{0, 35, cardWidth, 3});
    rule->setBackgroundColor(style::paper());
    iconView = std::make_shared<ui::ImageView>(ui::Rect{25, 50, 50, 50});
    iconLabel = device::label("", {0, 104, 100, 20}, 15, style::grey());
    iconLabel->setTextAlignment(ui::TextAlignment::Center);
    condtion = std::make_shared<ui::Button>();
    directiveView = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 34, 23});
    directiveLabel = device::label("", {0, 0, 34, 20}, 13, style::white());
    directiveLabel->setTextAlignment(ui::TextAlignment::Center);
    directiveView->addSubview(directiveLabel);
    lowerLabel = device::label("", {}, 15, style::grey());
    lowerLabel->setFont(style::boldBodyFont());
    lowerLabel->setTextAlignment(ui::TextAlignment::Center);
    upperLabel = device::label("", {}, 15, style::grey());
    upperLabel->setFont(style::boldBodyFont());
    upperLabel->setTextAlignment(ui::TextAlignment::Center);
    condtion->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        // The action is copied first, so the call does not run through the member itself.
        if (auto action = conditionAction) action();
    });
    tipButton = std::make_shared<ui::Button>();
    tipButton->setImage(ui::imageNamed("manager_tips"));
    // The cell's own child: it can only call while the cell lives.
    tipButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (buttonAction) buttonAction(*tipButton);
    });
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             titleLabel, resultLabel, rule, iconView, iconLabel, condtion, directiveView, lowerLabel, upperLabel,
             tipButton}) {
        bgView->addSubview(part);
    }
}

void CarCheckCell::configueContentWithModel(const CarCheckModel& model) {
    const double cardWidth = checkScreenWidth() - 30;
    // The bar scales with the screen: 220 points on a 375-wide screen, about 242.9 on a 414-wide
    // one.
    const double barWidth = 220.0 / 375 * checkScreenWidth();
    // The bar's right end sits 15 points inside the card.
    const double barLeft = cardWidth - 15 - barWidth;
    titleLabel->setText(model.sysName);
    iconView->setImage(ui::imageNamed(model.icon));
    iconLabel->setText(model.iconDes);
    // The value comes from the pointer's label, which the table's data source fills before this
    // call.
    const std::string value = directiveLabel->text();

    if (model.sysName != "故障码系统") {
        // The tip button sits 5 points after the title's measured width.
        const double titleWidth = AbsViewController::calculateTextWidth(model.sysName, 18, 20);
        tipButton->setHidden(false);
        tipButton->setFrame({15 + titleWidth + 5, 10.5, 15, 15});
        // A reused cell may come from the fault-code row: its chevron, insets and border go.
        condtion->setFrame({barLeft, 80, barWidth, 8});
        condtion->setBackgroundImage(ui::imageNamed(model.condionImageView));
        condtion->setBackgroundColor(ui::Color::clear());
        condtion->setImage(nullptr);
        condtion->setImageEdgeInsets({});
        condtion->setTitleEdgeInsets({});
        condtion->setTitle("");
        condtion->setBorderWidth(0);
        condtion->setCornerRadius(0);
        condtion->setUserInteractionEnabled(false);
        lowerLabel->setHidden(false);
        upperLabel->setHidden(false);
        lowerLabel->setFrame({barLeft, 95, barWidth / 2, 20});
        lowerLabel->setText(model.lower);
        upperLabel->setFrame({barLeft + barWidth / 2, 95, barWidth / 2, 20});
        upperLabel->setText(model.upper);
        const auto measured = carcheck::reading(value, model.lower, model.upper);
        // Example: on a 375-wide screen the card is 345 wide, the bar 220 wide and barLeft 110, so
        // a Low reading puts the pointer's centre at 110 + 220/8 = 137.5.
        const double centre = barLeft + barWidth * carcheck::pointerFraction(measured);
        directiveView->setHidden(false);
        directiveView->setImage(ui::imageNamed(model.directiveBG));
        directiveView->setBackgroundColor(style::brand());
        // The 23-point pointer ends 4 points above the bar's top at y 80.
        directiveView->setFrame({centre - 17, 80 - 27, 34, 23});
        resultLabel->setAttributedText(
            resultRuns(carcheck::readingText(measured), measured != carcheck::Reading::Normal));
        return;
    }
    tipButton->setHidden(true);
    directiveView->setHidden(true);
    lowerLabel->setHidden(true);
    upperLabel->setHidden(true);
    // The count button is two thirds of the bar's width, right-aligned like the bar.
    const double buttonWidth = barWidth * 2 / 3;
    condtion->setFrame({cardWidth - 15 - buttonWidth, 60, buttonWidth, 30});
    condtion->setCornerRadius(15);
    condtion->setBorderWidth(1);
    condtion->setBorderColor(style::brand());
    condtion->setBackgroundColor(style::white());
    condtion->setBackgroundImage(ui::imageNamed(model.condionImageView));
    condtion->setImage(ui::imageNamed("manager_click"));
    condtion->setUserInteractionEnabled(true);
    // A fault count of "0", which `normalised` gives for an empty or missing value, counts as no
    // faults.
    const bool none = value == "0";
    condtion->setTitle(value + "个");
    condtion->setTitleColor(none ? style::brand() : style::warning());
    // The chevron at the button's right end, inside its rounded cap; the count stays in the middle.
    const double chevron = condtion->currentImage() ? condtion->currentImage()->width() : 0;
    const double title = condtion->titleLabel()->sizeThatFits({}).width;
    // Example: a 146.7-wide button, a 30-wide title and a 10-wide chevron give shift
    // (146.7+30−10)/2−12 ≈ 71.3.
    const double shift = (buttonWidth + title - chevron) / 2 - kChevronInset;
    condtion->setImageEdgeInsets({0, shift, 0, -shift});
    // Moving the title left by half the chevron's width centres the count alone in the button.
    condtion->setTitleEdgeInsets({0, -chevron / 2, 0, chevron / 2});
    resultLabel->setAttributedText(resultRuns(none ? "结果：正常" : "结果：异常", !none));
}

// --- CarCheckViewController ---

void CarCheckViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("JXBot数据");
    mCustomBar()->rightButton->setImage(ui::imageNamed("leftSlider_help"));
    mCustomBar()->rightButton->setTitle("");
    mCustomBar()->rightButton->setHidden(false);
    getTheCarDetectionData();
    creatBottomTwoBtn();
}

void CarCheckViewController::getTheCarDetectionData() {
    auto request = std::make_shared<NWJXBot>();
    // A failure shows its tip with a retry, a missing record shows the plain empty view, and only
    // a record builds the header and table.
    request->setCompletion(bindWeak(*this, [](CarCheckViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return screen.noDataTips(answer.failureTip());
        auto check = answer.record<JXBotCarDetectionModel>("carDetection");
        if (!check) return screen.noDataTips();
        // On success, an empty view left by an earlier failure is removed before the table
        // appears.
        if (screen.noDataView) screen.noDataView->removeFromSuperview();
        screen.noDataView.reset();
        screen.detection = carcheck::normalised(*check);
        screen.CreatHeadView();
        screen.configureTableView();
    }));
    request->showAlert = false;  // a failure is told on the page
    // With no car id, an empty id is sent.
    request->jxbotGetcarDetectionWithCarId(carId.value_or(""));
}

int CarCheckViewController::judgeCurrentCarCheckState() const {
    // Without a record the verdict reads 0.
    return detection ? carcheck::verdict(*detection) : 0;
}

void CarCheckViewController::CreatHeadView() {
    const double W = view()->bounds().width();
    headerView = std::make_shared<ui::View>(ui::Rect{0, 0, W, kHeaderHeight});
    const int code = judgeCurrentCarCheckState();
    auto ring = std::make_shared<ui::ImageView>(ui::Rect{(W - 265) / 2, 40, 265, 265});
    ring->setImage(ui::imageNamed("manager_condition"));
    headerView->addSubview(ring);
    auto picture = std::make_shared<ui::ImageView>(ui::Rect{82.5, 70, 100, 100});
    // The verdict code, 0 to 2, picks one of three pictures.
    picture->setImage(ui::imageNamed("manager_carDetection_" + std::to_string(code)));
    ring->addSubview(picture);
    auto verdict = device::label(carcheck::verdictText(code), {0, 180, 265, 20}, 15, style::brand());
    verdict->setTextAlignment(ui::TextAlignment::Center);
    ring->addSubview(verdict);
    // Only called after `detection` is set in the fetch completion.
    auto time = device::label("本次检测时间：" + detection->detectGenTime.value_or(""), {0, ring->frame().maxY() + 30, W, 18},
                              15, style::grey());
    time->setTextAlignment(ui::TextAlignment::Center);
    headerView->addSubview(time);
    auto note = device::label("本次检测是对您爱车以下系统状态得出结论", {0, time->frame().maxY() + 5, W, 14}, 12,
                              style::grey());
    note->setTextAlignment(ui::TextAlignment::Center);
    headerView->addSubview(note);
}

void CarCheckViewController::configureTableView() {
    const ui::Rect bounds = view()->bounds();
    // Each successful fetch replaces the previous table instead of stacking a second one.
    if (tableView) tableView->removeFromSuperview();
    // The table fills the space between the custom bar and the bottom buttons.
    tableView = std::make_shared<ui::TableView>(
        ui::Rect{0, AbsNavigationBar::kHeight, bounds.width(), bounds.height() - AbsNavigationBar::kHeight - kBottomHeight},
        ui::TableViewStyle::Grouped);
    tableView->setBackgroundColor(style::paper());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    tableView->setTableHeaderView(headerView);
    view()->insertSubviewBelow(tableView, *mCustomBar());
}

long CarCheckViewController::numberOfSectionsInTableView(ui::TableView&) {
    // No sections until a record arrives, so the table stays empty before that.
    return detection ? static_cast<long>(carcheck::rows().size()) : 0;
}

std::shared_ptr<ui::TableViewCell> CarCheckViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<CarCheckCell>(table.dequeueReusableCellWithIdentifier(kCheckCellIdentifier));
    if (!cell) cell = std::make_shared<CarCheckCell>(kCheckCellIdentifier);
    // Each row model has its own section, so the section number is the row index.
    const int row = static_cast<int>(path.section);
    const std::string value = detection ? carcheck::rowValue(row, *detection) : std::string();
    cell->condtion->setTitle(value);
    // This text is the value that `configueContentWithModel` reads to place the pointer and pick
    // the result.
    cell->directiveLabel->setText(value);
    cell->buttonAction = bindWeak(*this, [row](CarCheckViewController& screen, ui::Button&) {
        screen.showAlertViewWithIndexPath(row);
    });
    // Cleared because a reused cell may still carry the fault row's action.
    cell->conditionAction = nullptr;
    if (row == carcheck::kFaultRow) cell->conditionAction = bindWeak(*this, &CarCheckViewController::buttonClicked);
    cell->configueContentWithModel(carcheck::rows()[static_cast<std::size_t>(row)]);
    return cell;
}

void CarCheckViewController::noDataTips(const std::string& failure) {
    const ui::Rect bounds = view()->bounds();
    if (noDataView) noDataView->removeFromSuperview();
    noDataView = std::make_shared<CommonNoDataView>(
        ui::Rect{0, AbsNavigationBar::kHeight, bounds.width(), bounds.height() - AbsNavigationBar::kHeight - kBottomHeight});
    // An empty failure text means no record was found.
    if (failure.empty()) {
        noDataView->showNoDataViewWithText("暂无数据", "有疑问？可以联系客服哦");
    } else {
        noDataView->showFailureWithText(failure, bindWeak(*this, &CarCheckViewController::getTheCarDetectionData));
    }
    view()->addSubview(noDataView);
}

void CarCheckViewController::creatBottomTwoBtn() {
    const ui::Rect bounds = view()->bounds();
    // One point is left between the two buttons: on a 375-wide screen each is 187 wide and the
    // second starts at x 188.
    const double half = (bounds.width() - 1) / 2;
    const char* titles[] = {"里程油耗", "车辆定位"};
    for (int index = 0; index < 2; ++index) {
        auto button = std::make_shared<ui::Button>(
            ui::Rect{index * (half + 1), bounds.height() - kBottomHeight, half, kBottomHeight});
        button->setBackgroundColor(style::brand());
        button->setTitle(titles[index]);
        button->setTitleColor(style::white());
        // Tags 100 and 101 are the cases `bottomBtnDidPressed` handles.
        const int tag = 100 + index;
        button->setTag(tag);
        button->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, [tag](CarCheckViewController& screen) {
            screen.bottomBtnDidPressed(tag);
        }));
        view()->addSubview(button);
    }
}

void CarCheckViewController::bottomBtnDidPressed(int tag) {
    auto* navigation = navigationController();
    // Without a navigation controller the press does nothing.
    if (!navigation) return;
    if (tag == 100) {
        platform::AnalyticsService::shared().event("cardata");
        auto statistics = std::make_shared<JXBotViewController>();
        statistics->carId = carId;
        navigation->pushViewController(statistics, true);
    } else if (tag == 101) {
        platform::AnalyticsService::shared().event("OBD_CarLocation");
        auto map = std::make_shared<JXBotMapViewController>();
        map->carId = carId;
        navigation->pushViewController(map, true);
    }
}

void CarCheckViewController::showAlertViewWithIndexPath(int row) {
    // The fault-code row (3) and any index without a tip open nothing.
    if (row < 0 || row >= static_cast<int>(carcheck::tips().size())) return;
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    // Any open popup is closed first, so at most one is shown.
    cancleAction();
    const auto& tip = carcheck::tips()[static_cast<std::size_t>(row)];
    const ui::Rect screen = window->bounds();
    tipsPopup = std::make_shared<ui::ImageView>(screen);
    std::static_pointer_cast<ui::ImageView>(tipsPopup)->setImage(ui::imageNamed("common_bg_black"));
    tipsPopup->setBackgroundColor(style::dimmer());
    tipsPopup->setUserInteractionEnabled(true);
    // The text is measured at the card's inner width (screen width − 60 − 40) and given 10 points
    // more; the card adds 20 above, 40 for the title and 20 below. Example: 60 points of text give
    // a card 150 tall.
    const double contentHeight = calculateTextHeight(tip.content, screen.width() - 100, 15) + 10;
    const double cardHeight = 20 + 40 + contentHeight + 20;
    auto card = std::make_shared<ui::View>(
        ui::Rect{30, (screen.height() - cardHeight) / 2, screen.width() - 60, cardHeight});
    card->setBackgroundColor(style::paper());
    card->setCornerRadius(10);
    auto title = device::label(tip.title, {0, 20, card->frame().width(), 40}, 20, style::ink());
    title->setFont(style::boldLargeFont());
    title->setTextAlignment(ui::TextAlignment::Center);
    card->addSubview(title);
    auto content = device::label(tip.content, {20, 60, card->frame().width() - 40, contentHeight}, 15, style::ink());
    content->setNumberOfLines(0);
    content->setTextAlignment(ui::TextAlignment::Center);
    card->addSubview(content);
    tipsPopup->addSubview(card);
    auto close = std::make_shared<ui::Button>(ui::Rect{(screen.width() - 39) / 2, card->frame().maxY() + 25, 39, 39});
    close->setImage(ui::imageNamed("manager_cancel"));
    close->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &CarCheckViewController::cancleAction));
    tipsPopup->addSubview(close);
    // The popup is added to the key window, so it covers the whole screen, including the custom
    // bar.
    window->addSubview(tipsPopup);
}

void CarCheckViewController::cancleAction() {
    if (tipsPopup) tipsPopup->removeFromSuperview();
    tipsPopup.reset();
}

void CarCheckViewController::buttonClicked() {
    auto codes = std::make_shared<ErrorCodeCheckViewController>();
    codes->carId = carId;
    push(codes);
}

void CarCheckViewController::rightBtnClicked() {
    push(std::make_shared<HelpViewController>());
}

}  // namespace mulan
