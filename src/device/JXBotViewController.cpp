/*
 * Shows a car's monthly device statistics, the sheet that picks the month, and a fixed menu
 * screen. On load the statistics screen builds a scroll view, a tappable month title and the
 * year-and-month sheet, then asks the server for the current month and lays out the dial and three
 * figure columns. When the sheet is done it reports a month and year, which retitle the screen and
 * send a new request. shownYear and shownMonth hold the month last asked for, and each answer is
 * dropped unless its own month still matches them. The figure labels are found again by their
 * tags, 100 to 102.
 */
#include "device/JXBotViewController.h"

#include "Services/Requests/NWJXBot.h"
#include "Utils/DatePattern.h"
#include "Utils/Money.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "controls/Style.h"
#include "device/JXBotPanels.h"
#include "device/JXBotRules.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"

namespace mulan {

MULAN_RECORD(JXBotModel, MULAN_FIELD(tripCostFee), MULAN_FIELD(tripMileage), MULAN_FIELD(tripOilWear),
             MULAN_FIELD(avgOilWear))

namespace {

// These are the tags of the three figure labels: 100 is distance, 101 fuel and 102 the average;
// show and showFiguresNotKnown find labels by these tags, so no other scroll view subview may use
// 100 to 102.
constexpr int kFirstFigureTag = 100;

// Today in the phone's zone as "yyyyMMdd".
std::string statisticsToday() {
    const auto now = static_cast<std::int64_t>(platform::Services::current().runLoop().now());
    // If no date can be formatted the text is "20140101", so callers that cut out and parse the
    // year and month still get digits.
    return dates::format(now, "yyyyMMdd", dates::Zone::Local).value_or("20140101");
}

}  // namespace

// --- JXBotPickerViewActionSheet ---

void JXBotPickerViewActionSheet::customView(std::vector<std::string> months, const std::string& pickerTitle,
                                            long defaultRow, long) {
    toolsBarWithTitleItem(pickerTitle);
    data = std::move(months);
    yearArray = jxbot::statisticsYears(std::stoi(statisticsToday().substr(0, 4)));
    pickerView = addSheetWheel(*this);
    // The last year row is the current year, because statisticsYears ends there; the month row
    // comes from the caller, which is month − 1 on the statistics screen.
    pickerView->selectRow(static_cast<long>(yearArray.size()) - 1, 0, true);
    pickerView->selectRow(defaultRow, 1, true);
}

long JXBotPickerViewActionSheet::numberOfRowsInComponent(ui::PickerView&, long component) {
    return static_cast<long>(component == 0 ? yearArray.size() : data.size());
}

std::shared_ptr<ui::View> JXBotPickerViewActionSheet::viewForRow(ui::PickerView& picker, long row, long component) {
    std::string text;
    // A row outside either list gets an empty label instead of an index error.
    if (component == 0 && row >= 0 && row < static_cast<long>(yearArray.size())) {
        text = std::to_string(yearArray[static_cast<std::size_t>(row)]);
    } else if (component == 1 && row >= 0 && row < static_cast<long>(data.size())) {
        text = data[static_cast<std::size_t>(row)];
    }
    // Each row as wide as its column: at 296 points from 10 in, a month would run out of a narrow column.
    return pickerRowLabel({0, 0, picker.frameOfComponent(component).width(), 22}, text);
}

void JXBotPickerViewActionSheet::done(ui::BarButtonItem* sender) {
    const long yearRow = pickerView->selectedRowInComponent(0);
    const long monthRow = pickerView->selectedRowInComponent(1);
    // The callback runs only when both wheels are on real rows; the sheet closes in either case.
    if (finishPicker && yearRow >= 0 && yearRow < static_cast<long>(yearArray.size()) && monthRow >= 0 &&
        monthRow < static_cast<long>(data.size())) {
        finishPicker(data[static_cast<std::size_t>(monthRow)], yearArray[static_cast<std::size_t>(yearRow)]);
    }
    CustomActionSheetBase::done(sender);
}

void JXBotPickerViewActionSheet::cancel(ui::BarButtonItem* sender) {
    // The sheet closes before cancelPicker runs, which is the reverse of done: done reports first
    // and closes after.
    CustomActionSheetBase::cancel(sender);
    if (cancelPicker) cancelPicker();
}

// --- JXBotViewController ---

void JXBotViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    const ui::Rect screen = view()->bounds();
    view()->setBackgroundColor(style::paper());
    // The scroll view starts under the custom navigation bar and fills the rest of the screen; its
    // content height is fixed at 800 points whatever the screen height.
    scrollView = std::make_shared<ui::ScrollView>(ui::Rect{0, AbsNavigationBar::kHeight, screen.width(),
                                                           screen.height() - AbsNavigationBar::kHeight});
    scrollView->setBackgroundColor(style::paper());
    scrollView->setContentSize({screen.width(), 800});
    view()->addSubview(scrollView);

    createNavigationTitle();
    const std::string today = statisticsToday();
    // The month is set from today before the first request; the picker's default row is shownMonth
    // − 1 because row 0 holds month "1".
    shownYear = std::stoi(today.substr(0, 4));
    shownMonth = std::stoi(today.substr(4, 2));
    std::vector<std::string> months;
    for (int month = 1; month <= 12; ++month) months.push_back(std::to_string(month));
    obdPickerActionSheet = std::make_shared<JXBotPickerViewActionSheet>(
        ui::Rect{0, screen.height(), screen.width(), CustomActionSheetBase::kSheetHeight});
    obdPickerActionSheet->customView(std::move(months), "请选择时间", shownMonth - 1, 0);
    obdPickerActionSheet->finishPicker = bindWeak(*this, [](JXBotViewController& stats, const std::string& month,
                                                            int year) {
        stats.titleLabel->setText(jxbot::pickedMonthTitle(year, month));
        stats.getOBDDataWithYear(year, std::stoi(month));
    });
    // This request goes out before creatHeadView and creatCarDataLabel build the labels its answer
    // fills; creatCarDataLabel reads bgImageView's frame, so those two calls must stay in this
    // order.
    getOBDDataWithYear(shownYear, shownMonth);
    creatHeadView();
    creatCarDataLabel();
}

void JXBotViewController::createNavigationTitle() {
    const ui::Rect titleArea = mCustomBar()->titleLabel->frame();
    // The month title takes the bar title's area, whose own text is emptied below, and a tap on it
    // opens the picker.
    titleLabel = device::label(jxbot::openingMonthTitle(statisticsToday()), {titleArea.x(), 20, titleArea.width(), 44},
                               20, style::brand());
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    titleLabel->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>(bindWeak(*this, &JXBotViewController::changeTime));
    titleLabel->addGestureRecognizer(tap);
    mCustomBar()->titleLabel->setText("");
    mCustomBar()->addSubview(titleLabel);
    // The down arrow sits 55 points right of the title's centre, e.g. at x 155 in a title 200
    // wide.
    auto arrow = std::make_shared<ui::ImageView>(ui::Rect{titleArea.width() / 2 + 55, 16, 12, 12});
    arrow->setImage(ui::imageNamed("common_arrow_blue_down"));
    titleLabel->addSubview(arrow);
}

void JXBotViewController::changeTime() { obdPickerActionSheet->showInView(view()); }

void JXBotViewController::getOBDDataWithYear(int year, int Month) {
    // The month is recorded before sending, so a later call for another month makes this answer
    // stale.
    shownYear = year;
    shownMonth = Month;
    auto request = std::make_shared<NWJXBot>();
    request->setCompletion(bindWeak(*this, [year, Month](JXBotViewController& stats, const ApiAnswer& answer) {
        // An answer for a month no longer titled came late: it changes nothing.
        if (year != stats.shownYear || Month != stats.shownMonth) return;
        // A failed answer shows money::kUnreadable in all four figures; a successful answer
        // without obdIndexInfo gives an empty record, which figureText shows as 0.00.
        if (!answer.ok()) return stats.showFiguresNotKnown();
        stats.show(answer.record<JXBotModel>("obdIndexInfo").value_or(JXBotModel{}));
    }));
    // Without a car the request is still sent, with an empty id.
    request->jxbotForMonthRequestWithCarId(carId.value_or(""), year, Month);
}

void JXBotViewController::show(const JXBotModel& figures) {
    // One line that shrinks to fit the dial.
    const std::string cost = jxbot::figureText(figures.tripCostFee);
    double size = jxbot::totalCostFontSize(view()->bounds().width());
    while (size > 12 && calculateTextWidth(cost, size, 60) > totalCost->frame().width()) size -= 1;
    totalCost->setFont(ui::Font::system(size));
    totalCost->setText(cost);
    // The values follow the label tags: column 0 is distance (tag 100), 1 is fuel and 2 the
    // average, matching the units set in creatCarDataLabel.
    const mapping::Text* values[] = {&figures.tripMileage, &figures.tripOilWear, &figures.avgOilWear};
    for (int column = 0; column < 3; ++column) {
        for (const auto& child : scrollView->subviews()) {
            auto* label = dynamic_cast<ui::Label*>(child.get());
            if (label && child->tag() == kFirstFigureTag + column) label->setText(jxbot::figureText(*values[column]));
        }
    }
}

void JXBotViewController::showFiguresNotKnown() {
    totalCost->setText(money::kUnreadable);
    for (const auto& child : scrollView->subviews()) {
        auto* label = dynamic_cast<ui::Label*>(child.get());
        // Subviews with any other tag give a column outside 0 to 2 and are left alone.
        const long column = child->tag() - kFirstFigureTag;
        if (label && column >= 0 && column < 3) label->setText(money::kUnreadable);
    }
}

void JXBotViewController::creatHeadView() {
    const double W = view()->bounds().width();
    // Sizes scale from a 375-point-wide layout: on a 320 screen unit is about 0.853 and the dial
    // side is 265 × 0.853 ≈ 226.
    const double unit = W / 375;
    const double side = 265 * unit;
    bgImageView = std::make_shared<ui::ImageView>(ui::Rect{W / 2 - 132 * unit, 40 * unit, side, side});
    bgImageView->setImage(ui::imageNamed("obd_total_cost"));
    scrollView->addSubview(bgImageView);
    // The cost label is inset 45 points and is 90 narrower than the dial; show measures the text
    // against this width.
    totalCost = device::label("0.00", {45, 90 * unit, side - 90, 60}, jxbot::totalCostFontSize(W), style::brand());
    totalCost->setTextAlignment(ui::TextAlignment::Center);
    totalCost->setNumberOfLines(1);
    bgImageView->addSubview(totalCost);
    auto caption = device::label("总费用(元)", {0, totalCost->frame().maxY() + 10 + 20 * unit, side, 24}, 20,
                                 style::brand());
    caption->setTextAlignment(ui::TextAlignment::Center);
    bgImageView->addSubview(caption);
}

void JXBotViewController::creatCarDataLabel() {
    const double W = view()->bounds().width();
    const double unit = W / 375;
    const double dialBottom = bgImageView->frame().maxY();
    const char* units[] = {"km", "L", "L/100km"};
    const char* names[] = {"总里程", "总油耗", "平均油耗"};
    for (int column = 0; column < 3; ++column) {
        const double left = W / 3 * column;
        // Each column is a third of the width: on a 375-point screen the columns start at 0, 125
        // and 250.
        auto value = device::label("0.00", {left, dialBottom + 40 * unit, W / 3, 25 * unit}, 25, style::brand());
        value->setTextAlignment(ui::TextAlignment::Center);
        value->setTag(kFirstFigureTag + column);
        scrollView->addSubview(value);
        auto unitLabel = device::label(units[column], {left, dialBottom + 70 * unit, W / 3, 18}, 15, style::grey());
        unitLabel->setTextAlignment(ui::TextAlignment::Center);
        scrollView->addSubview(unitLabel);
        auto name = device::label(names[column], {left, unitLabel->frame().maxY() + 30 - 18, W / 3, 18}, 15,
                                  style::ink());
        // Both frames give the same top, the unit label's bottom plus 12, which is dialBottom + 70
        // × unit + 30.
        name->setFrame({left, dialBottom + 70 * unit + 30, W / 3, 18});
        name->setTextAlignment(ui::TextAlignment::Center);
        scrollView->addSubview(name);
    }
    for (int divider = 1; divider < 3; ++divider) {
        // The dividers sit on the column borders at W/3 and 2W/3, 60 points under the dial, and
        // are not scaled by unit.
        auto rule = std::make_shared<ui::View>(ui::Rect{W / 3 * divider, dialBottom + 60, 1, 53});
        rule->setBackgroundColor(style::grey());
        scrollView->addSubview(rule);
    }
}

// --- JXBotCarDetectionViewController ---

const std::vector<std::string>& JXBotCarDetectionViewController::rowTitles() {
    // Twelve fixed titles; the table shows one row per title.
    static const std::vector<std::string> titles{"汽车总油耗", "汽车平均油耗", "汽车行驶里程", "汽车实时位置",
                                                 "汽车行驶轨迹查询", "超速", "急刹", "急加速",
                                                 "驾驶里程", "平均速度", "最高速度", "驾驶时间"};
    return titles;
}

void JXBotCarDetectionViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    const ui::Rect screen = view()->bounds();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("JXBot设备");
    tableView = std::make_shared<ui::TableView>(
        ui::Rect{0, AbsNavigationBar::kHeight, screen.width(), screen.height() - AbsNavigationBar::kHeight});
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setShowsVerticalScrollIndicator(false);
    AbsViewController::setExtraCellLineHidden(*tableView);
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);
}

long JXBotCarDetectionViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(rowTitles().size());
}

std::shared_ptr<ui::TableViewCell> JXBotCarDetectionViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier("JXBotMenuCell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "JXBotMenuCell");
    // at() throws for a row past the titles; the row count comes from the same list, so the two
    // agree.
    cell->textLabel()->setText(rowTitles().at(static_cast<std::size_t>(path.row)));
    cell->textLabel()->setFont(style::titleFont());
    cell->setBackgroundColor(style::white());
    return cell;
}

void JXBotCarDetectionViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& path) {
    // Selecting a row only clears its highlight.
    table.deselectRowAtIndexPath(path, true);
}

}  // namespace mulan
