/*
 * Builds the driving score screen. viewDidLoad resets the paging state, builds the table, then
 * requests the score and the first page of records. The score answer builds the header: the ring
 * image, the part-score chips, the rules button and, unless the user is renter-only, a
 * renter/owner tab row plus a copy pinned under the navigation bar. Each record answer adds a page
 * and chooses between the end footer and an empty or failure band. currentSelectedTag,
 * currentPage, total and driverDataArray are shared by the answers, the pull-up footer and the tab
 * buttons; a tab change resets the paging and loads again.
 */
#include "device/DriverScoreViewController.h"

#include <algorithm>
#include <cmath>

#include "Services/Requests/NWJXBot.h"
#include "Services/Singleton/JXSingleton.h"
#include "Utils/Extensions.h"
#include "account/AuthenticationTipViewController.h"
#include "account/RenterMaterialAuthViewController.h"
#include "controls/JXSocialShareView.h"
#include "controls/CommonNoDataView.h"
#include "controls/Style.h"
#include "device/JXBotPanels.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "rules/WebPageRules.h"

namespace mulan {

namespace {

constexpr double kScoreHeaderHeight = 370;
constexpr double kTabRowTop = 280;
constexpr double kEndFooterHeight = 55;

double scoreScreenWidth() { return ui::Application::shared().screenBounds().width(); }

// The web host from the running configuration; the instruction page and the renter state page are
// built on it.
std::string scoreWebSite() { return "https://" + platform::Services::current().config().string("webHost"); }

// A missing value leaves just the unit, such as km.
std::string figure(const mapping::Text& value, const std::string& unit) { return value.value_or("") + unit; }

}  // namespace

// --- DriveDataCell ---

DriveDataCell::DriveDataCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    const double W = scoreScreenWidth();
    setBackgroundColor(style::white());
    contentView()->setBackgroundColor(style::white());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto badge = std::make_shared<ui::ImageView>(ui::Rect{10, 0, 45, 45});
    badge->setImage(ui::imageNamed("DriverScore_car_time"));
    contentView()->addSubview(badge);
    timeLable = device::label("", {0, 0, 45, 45}, 11, style::ink());
    timeLable->setTextAlignment(ui::TextAlignment::Center);
    timeLable->setNumberOfLines(2);
    badge->addSubview(timeLable);
    // Centred under the 45-point badge: 10 + 22.5 is the badge's middle, less half the line's
    // 6-point width.
    auto line = std::make_shared<ui::ImageView>(ui::Rect{10 + 22.5 - 3, 49, 6, 221});
    line->setImage(ui::imageNamed("DriverScore_line"));
    contentView()->addSubview(line);

    const double left = 65, width = W - 75;
    carName = device::label("", {left, 22.5 - 12, width, 25}, 15, style::ink());
    carName->setBackgroundColor(style::scoreBar());
    contentView()->addSubview(carName);
    auto scoreIcon = std::make_shared<ui::ImageView>(ui::Rect{left, carName->frame().maxY() + 25, 15, 15});
    scoreIcon->setImage(ui::imageNamed("DriverScore_score"));
    contentView()->addSubview(scoreIcon);
    scoreLabel = device::label("", {left + 20, scoreIcon->frame().y(), width, 15}, 15, style::accent());
    contentView()->addSubview(scoreLabel);
    // The boxes end 15 points before the right edge: 295 points wide on a 375-point screen, so
    // three columns of about 98 each.
    const double boxWidth = W - 15 - left;
    contentView()->addSubview(
        figureBox({"急刹车", "急加速", "怠速时间比"}, {left, scoreLabel->frame().maxY() + 6, boxWidth, 61}, eventValues));
    auto tripIcon = std::make_shared<ui::ImageView>(ui::Rect{left, scoreLabel->frame().maxY() + 6 + 61 + 25, 15, 15});
    tripIcon->setImage(ui::imageNamed("DriverScore_01xingcheng"));
    contentView()->addSubview(tripIcon);
    auto tripTitle = device::label("行程情况", {left + 20, tripIcon->frame().y(), width, 15}, 15, style::ink());
    contentView()->addSubview(tripTitle);
    contentView()->addSubview(figureBox({"里程", "平均时速", "最高时速", "行驶时间"},
                                        {left, tripTitle->frame().maxY() + 6, boxWidth, 61}, tripValues));
}

// Draws a two-row grid with one equal column per title: the title in the top half and an empty
// value label in the bottom half. Each value label is appended to values, so the caller's vector
// grows on every call; the constructor fills each vector once.
std::shared_ptr<ui::View> DriveDataCell::figureBox(const std::vector<std::string>& titles, const ui::Rect& frame,
                                                   std::vector<std::shared_ptr<ui::Label>>& values) {
    auto box = std::make_shared<ui::View>(frame);
    const double w = frame.width(), h = frame.height();
    const double n = static_cast<double>(titles.size());
    auto background = std::make_shared<ui::ImageView>(ui::Rect{0, 0, w, 61});
    background->setImage(ui::imageNamed("driving_score_bg"));
    background->setBorderWidth(0.5);
    background->setBorderColor(style::scoreBar());
    box->addSubview(background);
    auto across = std::make_shared<ui::ImageView>(ui::Rect{0, h / 2, w, 1});
    across->setImage(ui::imageNamed("driving_score_line"));
    across->setBackgroundColor(style::scoreBar());
    box->addSubview(across);
    for (std::size_t column = 0; column < titles.size(); ++column) {
        const double x = static_cast<double>(column) * w / n;
        // Dividers go only between columns, never at the left edge.
        if (column > 0) {
            auto border = std::make_shared<ui::ImageView>(ui::Rect{x, 0, 1, h});
            border->setImage(ui::imageNamed("driving_score_line_02"));
            border->setBackgroundColor(style::scoreBar());
            box->addSubview(border);
        }
        auto title = device::label(titles[column], {x, 0, w / n, h / 2}, 11, style::grey());
        title->setTextAlignment(ui::TextAlignment::Center);
        box->addSubview(title);
        auto value = device::label("", {x, h / 2, w / n, h / 2}, 11, style::ink());
        value->setTextAlignment(ui::TextAlignment::Center);
        box->addSubview(value);
        values.push_back(value);
    }
    return box;
}

void DriveDataCell::setDriverDataModel(const DriverDataModel& record) {
    driverDataModel = record;
    // Type 2 (owner records) adds the plate in brackets; other types show the car name alone.
    carName->setText(cellType == 2 ? "  驾驶车辆:" + record.carName.value_or("") + "(" + record.palteNum.value_or("") + ")"
                                   : "  租用车辆:" + record.carName.value_or(""));
    const ui::Font font = style::bodyFont();
    scoreLabel->setAttributedText({{"驾驶得分:", font, style::ink()}, {record.score.value_or(""), font, style::accent()}});
    eventValues[0]->setText(figure(record.breaksCountAvg, "次/百公里"));
    eventValues[1]->setText(figure(record.rapidCountAvg, "次/百公里"));
    eventValues[2]->setText(figure(record.idleTimePercent, "%"));
    tripValues[0]->setText(figure(record.tripMileage, "km"));
    tripValues[1]->setText(figure(record.speedAvg, "km/h"));
    tripValues[2]->setText(figure(record.speedMax, "km/h"));
    tripValues[3]->setText(figure(record.tripTime, "min"));
}

void DriveDataCell::setIsMostRecently(bool first) {
    isMostRecently = first;
    // Reads the stored record's time, so setDriverDataModel must run first; a cell with no record
    // gets an empty badge unless it is the first row.
    const auto badge = drivescore::timeBadge(driverDataModel ? driverDataModel->byCarTime : std::nullopt, first,
                                             cellType == 2);
    timeLable->setText(badge.line2.empty() ? badge.line1 : badge.line1 + "\n" + badge.line2);
}

// --- DriverScoreNotDataTipsView ---

DriverScoreNotDataTipsView::DriverScoreNotDataTipsView(const ui::Rect& frame, int withViewType)
    : ui::View(frame), viewType(withViewType) {
    struct Lines {
        const char *one, *two, *three;
    };
    static const Lines kLines[] = {{"暂无驾驶得分哦~", "快去租车向大家炫耀您的车技！", nullptr},
                                   {"最近没有得分哦~", "请确保您的座驾已安装JXBot", "且有行驶记录"},
                                   {"您还不是沐岚租客哦~", "只有通过租客认证才能租车哦", "快去认证租客吧"}};
    // Types outside 1 to 3 are clamped, so 0 shows the first text and 4 the third.
    const Lines& lines = kLines[std::clamp(withViewType, 1, 3) - 1];
    const double W = frame.width();
    auto first = device::label(lines.one, {0, 0, W, 16}, 15, style::ink());
    auto second = device::label(lines.two, {0, 36, W, 14}, 12, style::ink());
    for (const auto& line : {first, second}) {
        line->setTextAlignment(ui::TextAlignment::Center);
        addSubview(line);
    }
    // Type 1 has only two lines.
    if (lines.three) {
        auto third = device::label(lines.three, {0, 60, W, 12}, 12, style::ink());
        third->setTextAlignment(ui::TextAlignment::Center);
        addSubview(third);
    }
}

// --- ScoreInstructionViewController ---

ScoreInstructionViewController::ScoreInstructionViewController() {
    titleStr = "评分说明";
    urlStr = scoreWebSite() + "/agreement/new/" + "scoreExplain.html";
}

// --- DriverScoreViewController ---

bool DriverScoreViewController::isRenterOnly() const {
    const auto& user = globalModel->userModel;
    return drivescore::isRenterOnly(user.tenantType, user.carownerType);
}

void DriverScoreViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    mCustomBar()->addNavigationBarTitle("驾驶评分");
    view()->setBackgroundColor(style::paper());
    // Starts on the renter tab at page 1 with no records; the table is built before either
    // request, since both answers use it.
    driverDataArray.clear();
    total = 0;
    currentPage = 1;
    currentSelectedTag = drivescore::kRenterTag;
    setUptableView();
    getDriveScores();
    getDriveDataList();
}

void DriverScoreViewController::setUptableView() {
    const ui::Rect bounds = view()->bounds();
    tableView = std::make_shared<ui::TableView>(
        ui::Rect{0, AbsNavigationBar::kHeight, bounds.width(), bounds.height() - AbsNavigationBar::kHeight});
    tableView->setBackgroundColor(style::white());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    // The footer reaches the screen through a weak binding, so a pull after the screen is gone
    // does nothing.
    refreshFooter = ui::makeRefresh<ui::RefreshFooter>(bindWeak(*this, &DriverScoreViewController::footerRereshing));
    refreshFooter->attachTo(*tableView);
    // Inserted below the custom bar, so the bar stays on top of the scrolled list.
    view()->insertSubviewBelow(tableView, *mCustomBar());
}

void DriverScoreViewController::getDriveScores() {
    auto request = std::make_shared<NWJXBot>();
    request->setCompletion(bindWeak(*this, [](DriverScoreViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;
        // A missing scores record gives an empty model, whose fields then read as no score.
        screen.driveScoreModel = answer.record<DriveScoreModel>("scores").value_or(DriveScoreModel{});
        // The header is rebuilt on every answer and must be built first: it creates the chips and
        // score label set below.
        screen.headerView = screen.headerViewForTableView();
        screen.tableView->setTableHeaderView(screen.headerView);
        auto& scores = *screen.driveScoreModel;
        // tripMileageLabel exists only for a renter-only user with a score, hence the check.
        if (screen.isRenterOnly() && screen.tripMileageLabel) {
            screen.tripMileageLabel->setText("租车累计行驶里程：" + scores.tripMileage.value_or("") + "km");
        }
        screen.idleTimeScoreLabel->setText("原地怠速：" + drivescore::scoreLevel(scores.idleTimeScore));
        screen.breaksCountScoreLabel->setText("急刹车：" + drivescore::scoreLevel(scores.breaksCountScore));
        screen.rapidCountScoreLabel->setText("急加速：" + drivescore::scoreLevel(scores.rapidCountScore));
        if (drivescore::hasScore(scores.score)) {
            screen.currentScoreLabel->setText(*scores.score);
            screen.mCustomBar()->rightButton->setTitle("分享");
            screen.mCustomBar()->rightButton->setTitleColor(style::ink());
            screen.mCustomBar()->rightButton->setImage(nullptr);
            screen.mCustomBar()->rightButton->setHidden(false);
            // Filled only with a positive score; without it, onRightShareButtonClick returns at
            // once.
            scores.shareInfo = answer.record<ShareInfoModel>("shareInfo").value_or(ShareInfoModel{});
        } else {
            screen.currentScoreLabel->setText("0");
        }
        // Runs 0.1 second later through a weak binding, so a closed screen skips it.
        platform::Services::current().runLoop().after(
            0.1, bindWeak(screen, &DriverScoreViewController::circleImageViewAnimations));
    }));
    request->jxbotRentDriverScoresRequestWithUserId(globalModel->userModel.id.value_or(""));
}

void DriverScoreViewController::circleImageViewAnimations() {
    // Before the first score answer there is no ring to turn.
    if (!circleImageView) return;
    // One full turn in 0.5 second (6.2831855 is 2π as a float), held at its end. After 0.6 second,
    // 0.1 after the turn ends, a turn back from 2π to 0 under the same key replaces it.
    ui::LayerAnimation turn;
    turn.keyPath = "transform.rotation.z";
    turn.from = 0;
    turn.to = 6.2831855f;
    turn.duration = 0.5;
    turn.keptAtEnd = true;
    circleImageView->addAnimation("rotate-layer", turn);
    platform::Services::current().runLoop().after(0.6, bindWeak(*this, [](DriverScoreViewController& screen) {
        // Reads circleImageView again, since a later score answer may have replaced it.
        if (!screen.circleImageView) return;
        ui::LayerAnimation back;
        back.keyPath = "transform.rotation.z";
        back.from = 6.2831855f;
        back.to = 0;
        back.duration = 0.5;
        back.keptAtEnd = true;
        screen.circleImageView->addAnimation("rotate-layer", back);
    }));
}

// Builds one renter/owner tab row into parent at top and hands back its buttons and underline
// through the references. The header and the pinned copy each get one row, and both rows call
// recordBtnDidPressed with tag 100 or 200.
void DriverScoreViewController::addTabRow(ui::View& parent, double top, std::shared_ptr<ui::Button>& renter,
                                          std::shared_ptr<ui::Button>& owner, std::shared_ptr<ui::View>& line) {
    const double W = parent.frame().width(), half = W / 2;
    const char* titles[] = {"租车记录", "车主记录"};
    std::shared_ptr<ui::Button>* buttons[] = {&renter, &owner};
    for (int index = 0; index < 2; ++index) {
        auto button = std::make_shared<ui::Button>(ui::Rect{half * index, top, half, 45});
        button->setTitle(titles[index]);
        button->titleLabel()->setFont(style::bodyFont());
        button->setTitleColor(style::ink());
        button->setTitleColor(style::brand(), ui::ControlState::Selected);
        // Index 0 gives 100 (kRenterTag) and index 1 gives 200 (kOwnerTag).
        const int tag = (index + 1) * 100;
        button->setTag(tag);
        button->setSelected(tag == currentSelectedTag);
        button->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, [tag](DriverScoreViewController& screen) {
            screen.recordBtnDidPressed(tag);
        }));
        parent.addSubview(button);
        *buttons[index] = button;
    }
    auto rule = std::make_shared<ui::View>(ui::Rect{0, top + 44, W, 1});
    rule->setBackgroundColor(style::paper());
    parent.addSubview(rule);
    // The 60-point underline is centred under the chosen half: on a 375-point screen x is 63.75
    // for renter and 251.25 for owner.
    line = std::make_shared<ui::View>(
        ui::Rect{(currentSelectedTag / 100 - 1) * half + (half - 60) / 2, top + 43, 60, 2});
    line->setBackgroundColor(style::brand());
    parent.addSubview(line);
}

std::shared_ptr<ui::View> DriverScoreViewController::headerViewForTableView() {
    const double W = view()->bounds().width();
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, W, kScoreHeaderHeight});
    auto block = std::make_shared<ui::View>(ui::Rect{0, 0, W, 270});
    block->setBackgroundColor(style::white());
    header->addSubview(block);
    circleImageView = std::make_shared<ui::ImageView>(ui::Rect{(W - 200) / 2, 50, 200, 200});
    circleImageView->setImage(ui::imageNamed("DriverScore_circleIBG"));
    header->addSubview(circleImageView);
    currentScoreLabel = device::label("", {0, 115, W, 53}, 53, style::ink());
    currentScoreLabel->setTextAlignment(ui::TextAlignment::Center);
    header->addSubview(currentScoreLabel);
    auto caption = device::label("当前得分", {0, currentScoreLabel->frame().maxY() + 5, W, 12}, 12, style::grey());
    caption->setTextAlignment(ui::TextAlignment::Center);
    header->addSubview(caption);
    // The side chips sit 45 points above the ring's bottom at 250, so at 205, or at 230 on screens
    // 320 points wide or less.
    const double b = circleImageView->frame().maxY() - (W <= 320 ? 20 : 45);
    auto tag = [&](const ui::Rect& frame) {
        auto label = device::label("", frame, 14, style::ink());
        label->setBackgroundColor(style::chip());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setCornerRadius(3);
        header->addSubview(label);
        return label;
    };
    idleTimeScoreLabel = tag({(W - 120) / 2, 20, 110, 30});
    breaksCountScoreLabel = tag({10, b, 95, 30});
    rapidCountScoreLabel = tag({W - 105, b, 95, 30});
    auto rules = std::make_shared<ui::Button>(ui::Rect{W - 75, 20, 70, 30});
    rules->setImage(ui::imageNamed("driverscore_tips"));
    rules->setTitle("规则说明");
    rules->titleLabel()->setFont(style::smallFont());
    rules->setTitleColor(style::caption());
    rules->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &DriverScoreViewController::tipsClick));
    header->addSubview(rules);
    topTipsLabel = device::label(currentSelectedTag == drivescore::kOwnerTag ? "驾驶得分每周计算一次" : "驾驶得分每订单计算一次",
                                 {0, 343, W, 14}, 14, style::noteText());
    topTipsLabel->setTextAlignment(ui::TextAlignment::Center);
    header->addSubview(topTipsLabel);

    auto band = std::make_shared<ui::View>(ui::Rect{0, 270, W, 10});
    band->setBackgroundColor(style::paper());
    if (isRenterOnly()) {
        // Without a score, a renter-only header keeps only the white block and leaves out the grey
        // band and the mileage line; its height stays 370.
        if (!drivescore::hasScore(driveScoreModel ? driveScoreModel->score : std::nullopt)) return header;
        header->addSubview(band);
        auto section = device::label("租车记录", {0, 295, W, 15}, 15, style::brand());
        section->setTextAlignment(ui::TextAlignment::Center);
        header->addSubview(section);
        // A rule on each side of the centred section title, each (W-110)/2 wide, leaving 90 points
        // free between them.
        for (double x : {10.0, W - 10 - (W - 110) / 2}) {
            auto rule = std::make_shared<ui::View>(ui::Rect{x, 302, (W - 110) / 2, 0.5});
            rule->setBackgroundColor(style::scoreBar());
            header->addSubview(rule);
        }
        tripMileageLabel = device::label("租车累计行驶里程", {0, section->frame().maxY() + 12, W, 15}, 13, style::grey());
        tripMileageLabel->setTextAlignment(ui::TextAlignment::Center);
        header->addSubview(tripMileageLabel);
        return header;
    }
    header->addSubview(band);
    addTabRow(*header, 280, renterBtn, carOwnerBtn, selectedLine);
    // Each answer rebuilds the header, so the old pinned row is removed before a new one is added.
    if (topTabView) topTabView->removeFromSuperview();
    topTabView = std::make_shared<ui::View>(ui::Rect{0, AbsNavigationBar::kHeight, W, 45});
    topTabView->setBackgroundColor(style::white());
    // Hidden until the list scrolls past the header's own tab row (see scrollViewDidScroll).
    topTabView->setHidden(true);
    addTabRow(*topTabView, 0, topTabRenterBtn, topTabCarOwnerBtn, topTarSelectedLine);
    view()->addSubview(topTabView);
    return header;
}

void DriverScoreViewController::getDriveDataList() {
    auto request = std::make_shared<NWJXBot>();
    // The tab and page are captured when the request is sent, so the answer can be matched against
    // the current tab.
    const int kind = currentSelectedTag;
    const long long page = currentPage;
    request->setCompletion(bindWeak(*this, [kind, page](DriverScoreViewController& screen, const ApiAnswer& answer) {
        // The pull-up spinner stops on every answer, even one that is dropped.
        screen.refreshFooter->endRefreshing();
        // An answer for the kind no longer shown is dropped.
        if (kind != screen.currentSelectedTag) return;
        if (answer.ok()) {
            // Page 1 replaces the list; later pages append.
            if (!screen.driverDataArray.empty() && page == 1) screen.driverDataArray.clear();
            const auto rows = answer.records<DriverDataModel>("driveData").value_or(std::vector<DriverDataModel>{});
            for (const auto& row : rows) screen.driverDataArray.push_back(row);
            // Integer division: a full page of 10 rows gives 1, which footerRereshing reads as
            // more to come; 7 rows give 0, which marks the end.
            screen.total = static_cast<long long>(rows.size()) / drivescore::kPageSize;
            screen.tableView->reloadData();
            // Lays out first, so contentSize includes the new rows before the offset is chosen.
            ui::Application::shared().layoutIfNeeded();
            const auto offset = drivescore::repositionedOffset(
                screen.tableView->contentOffset().y, screen.tableView->contentSize().height,
                screen.tableView->bounds().height(), !screen.driverDataArray.empty());
            // Animated; nothing moves when the list sits above the tab row or is empty.
            if (offset) screen.tableView->setContentOffset({0, *offset}, true);
        } else if (page > 1) {
            --screen.currentPage;  // the failed page is asked again
        }
        // The band shows only with an empty list; after a failed answer it carries the failure tip
        // and a retry in place of the empty text.
        screen.showNoDataView(screen.driverDataArray.empty(), answer.ok() ? "" : answer.failureTip());
        screen.tableView->setTableFooterView(nullptr);
        // The end footer shows for a non-empty list unless total is exactly 1; a failed later page
        // keeps the previous total.
        const bool ends = screen.total != 1 && !screen.driverDataArray.empty();
        if (ends) screen.tableView->setTableFooterView(screen.footerViewForTableView());
        screen.refreshFooter->setTitleHidden(ends);  // the end band says it: one message, not two
    }));
    // Decided from the list as it stands when the request is sent.
    request->showAlert = !driverDataArray.empty();  // an empty list tells a failure in its band
    // The last argument asks for owner records with 1 and renter records with 0.
    request->jxbotRentDriverDataRequestWithUserId(globalModel->userModel.id.value_or(""), std::to_string(currentPage),
                                                  std::to_string(drivescore::kPageSize),
                                                  kind == drivescore::kOwnerTag ? "1" : "0");
}

std::shared_ptr<ui::View> DriverScoreViewController::footerViewForTableView() {
    const double W = view()->bounds().width();
    auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, W, kEndFooterHeight});
    footer->setBackgroundColor(style::white());
    auto badge = std::make_shared<ui::ImageView>(ui::Rect{10, 0, 45, 45});
    badge->setImage(ui::imageNamed("DriverScore_car_time"));
    auto logo = std::make_shared<ui::ImageView>(ui::Rect{10, 10, 25, 25});
    logo->setImage(ui::imageNamed("DriverScore_logo"));
    badge->addSubview(logo);
    footer->addSubview(badge);
    footer->addSubview(device::label("没有更多记录啦~", {70, 16, 100, 13}, 13, style::ink()));
    return footer;
}

void DriverScoreViewController::footerRereshing() {
    // Only total 1, set by a full page, asks for the next page.
    if (total == 1) {
        ++currentPage;
        return getDriveDataList();
    }
    showMessage("已经是最后一页了");
    refreshFooter->endRefreshingWithNoMoreData();  // the footer says so too, until the next load
}

void DriverScoreViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != tableView.get() || !topTabView) return;
    // Past 280 points the header's tab row has scrolled out of sight, so the pinned copy takes its
    // place; above that only the header's row shows.
    topTabView->setHidden(scrollView.contentOffset().y <= kTabRowTop);
}

void DriverScoreViewController::recordBtnDidPressed(int tag) {
    // Tapping the tab already shown does nothing, so no second load starts.
    if (tag == currentSelectedTag) return;
    currentSelectedTag = tag;
    const double W = view()->bounds().width();
    // Any of the four buttons may be null, and a renter-only header has none; a button is selected
    // when its tag is the new one.
    for (const auto& button : {renterBtn, carOwnerBtn, topTabRenterBtn, topTabCarOwnerBtn}) {
        if (button) button->setSelected(button->tag() == tag);
    }
    // The same centring as addTabRow, computed from the view's width.
    const double x = (tag / 100 - 1) * W / 2 + (W / 2 - 60) / 2;
    ui::animate(0.3, bindWeak(*this, [x](DriverScoreViewController& screen) {
        for (const auto& line : {screen.selectedLine, screen.topTarSelectedLine}) {
            if (line) line->setFrame({x, line->frame().y(), line->frame().width(), line->frame().height()});
        }
    }));
    // total 0 and page 1 make the next answer replace the list; the old rows stay on screen until
    // it arrives.
    total = 0;
    currentPage = 1;
    if (topTipsLabel) topTipsLabel->setText(tag == drivescore::kOwnerTag ? "驾驶得分每周计算一次" : "驾驶得分每订单计算一次");
    getDriveDataList();
}

void DriverScoreViewController::showNoDataView(bool show, const std::string& failure) {
    // The auth button and any earlier band are always removed first, so repeated calls leave at
    // most one of each.
    if (authRentBtn) authRentBtn->removeFromSuperview();
    authRentBtn.reset();
    // Iterates over a copy, since removing a child changes the table's list of subviews.
    for (const auto& child : std::vector<std::shared_ptr<ui::View>>(tableView->subviews())) {
        if (dynamic_cast<DriverScoreNotDataTipsView*>(child.get()) || dynamic_cast<CommonNoDataView*>(child.get())) {
            child->removeFromSuperview();
        }
    }
    if (!show) return;
    const ui::Rect bounds = view()->bounds();
    const bool renterOnly = isRenterOnly();
    if (renterOnly) tableView->setBackgroundColor(style::paper());
    const double y = drivescore::emptyViewTop(bounds.height(), renterOnly);
    if (!failure.empty()) {
        // The records are not known: the band tells why and asks again, never that there are none.
        return tableView->addSubview(CommonNoDataView::compactFailure(
            {0, y, bounds.width(), 72}, failure, bindWeak(*this, &DriverScoreViewController::getDriveDataList)));
    }
    // Type 3 (renter tab, tenantType 3 or less) also adds the renter-authentication button.
    const int type = drivescore::emptyViewType(currentSelectedTag, globalModel->userModel.tenantType);
    if (type == 3) {
        // Added to the screen's view, not to the table, so it stays 10 points above the bottom
        // while the list scrolls.
        authRentBtn = std::make_shared<ui::Button>(ui::Rect{10, bounds.height() - 54, bounds.width() - 20, 44});
        authRentBtn->setBackgroundImage(ui::imageNamed("search_button"));
        authRentBtn->setBackgroundImage(ui::imageNamed("person_finish_bg_click"), ui::ControlState::Highlighted);
        authRentBtn->setBackgroundColor(style::brand());
        authRentBtn->setTitle("租客认证");
        authRentBtn->setTitleColor(style::white());
        authRentBtn->addAction(ui::ControlEvent::TouchUpInside,
                               bindWeak(*this, &DriverScoreViewController::authBtnDidPressed));
        view()->addSubview(authRentBtn);
    }
    // The tips view shows for every empty type, 1 to 3, at the same top as the failure band.
    tableView->addSubview(std::make_shared<DriverScoreNotDataTipsView>(ui::Rect{0, y, bounds.width(), 72}, type));
}

void DriverScoreViewController::authBtnDidPressed() {
    auto* navigation = navigationController();
    if (!navigation) return;
    const auto& user = globalModel->userModel;
    const int tenant = user.tenantType ? Extensions::intValue(*user.tenantType) : 0;
    // tenantType 0, missing or 3 opens the document upload page; any other value opens the
    // authentication state page.
    if (tenant == 0 || tenant == 3) {
        auto documents = std::make_shared<RenterMaterialAuthViewController>();
        documents->userModel = user;
        documents->materialType = 0;
        return navigation->pushViewController(documents, true);
    }
    auto state = std::make_shared<AuthenticationTipViewController>();
    state->fromIdentity = 0;
    state->typeAuth = 0;
    state->urlStr = renterStatePage(scoreWebSite(), user.id);
    navigation->pushViewController(state, true);
}

void DriverScoreViewController::onRightShareButtonClick() {
    if (!driveScoreModel || !driveScoreModel->shareInfo) return;
    JXSocialShareView::create(*driveScoreModel->shareInfo, 0)->show();
}

void DriverScoreViewController::tipsClick() {
    push(std::make_shared<ScoreInstructionViewController>());
}

long DriverScoreViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(driverDataArray.size());
}

std::shared_ptr<ui::TableViewCell> DriverScoreViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                             const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<DriveDataCell>(table.dequeueReusableCellWithIdentifier("DriveDataCell"));
    if (!cell) cell = std::make_shared<DriveDataCell>("DriveDataCell");
    // Set before the record, since the car line and the badge depend on the type: tag 100 gives 1
    // and tag 200 gives 2 (owner).
    cell->setCellType(currentSelectedTag / 100);
    // A row outside the list keeps the cell's earlier record.
    if (path.row >= 0 && path.row < static_cast<long>(driverDataArray.size())) {
        cell->setDriverDataModel(driverDataArray[static_cast<std::size_t>(path.row)]);
    }
    // Comes after the record because the badge reads its time; row 0 shows 最近 instead.
    cell->setIsMostRecently(path.row == 0);
    return cell;
}

}  // namespace mulan
