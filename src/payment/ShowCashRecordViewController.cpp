/*
 * Lists the user's withdrawal records grouped by month, and each month can be folded from its
 * header. getCashRecordList fetches one page of 100. recordListArray keeps the records and
 * dataArray their month groups keyed by adminTime, and the table reads its sections and rows from
 * dataArray. ShowCashCell shows one record as a state, a date and a coloured amount, all taken
 * from withdrawrules::recordRow. A failed fetch is shown in the list's place when no records are
 * on screen yet, and as an alert or message when earlier records stay on screen.
 */
#include "payment/ShowCashRecordViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWPersonCenter.h"
#include "controls/CommonNoDataView.h"
#include "controls/Style.h"
#include "payment/MonthSectionHeader.h"
#include "payment/WithdrawRules.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"

namespace mulan {

namespace {

// Number of records asked for in one request; only page 1 is fetched.
constexpr std::size_t kRecordPageSize = 100;

// Makes a label in the system font at the given size, in the ink colour; callers add its text and
// alignment.
std::shared_ptr<ui::Label> recordLabel(const ui::Rect& frame, double fontSize) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(style::ink());
    return label;
}

}  // namespace

ShowCashCell::ShowCashCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = ui::Application::shared().screenBounds().width();
    stateLabel = recordLabel({15, 15, width - 20, 20}, 18);
    contentView()->addSubview(stateLabel);
    dateLabel = recordLabel({15, 40, width - 20, 15}, 12);
    contentView()->addSubview(dateLabel);
    // The amount is 150 points wide, ends 15 points from the screen's right edge and sits
    // vertically between the state and date lines.
    moneyLabel = recordLabel({width - 15 - 150, 21, 150, 20}, 24);
    moneyLabel->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(moneyLabel);
}

void ShowCashCell::configWithModel(const TKitingModel& record) {
    // recordRow turns the record into display texts and a colour choice; the cell only places
    // them.
    const auto row = withdrawrules::recordRow(record);
    dateLabel->setText(row.date);
    moneyLabel->setText(row.amount);
    stateLabel->setText(row.state);
    switch (row.colour) {
    case withdrawrules::RecordRow::Colour::Blue: moneyLabel->setTextColor(style::brand()); break;
    case withdrawrules::RecordRow::Colour::Orange: moneyLabel->setTextColor(style::accent()); break;
    // A reused row does not keep the colour of the record it showed before.
    case withdrawrules::RecordRow::Colour::Plain: moneyLabel->setTextColor(style::ink()); break;
    }
}

void ShowCashRecordViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    mCustomBar()->addNavigationBarTitle("提现记录");
    view()->setBackgroundColor(style::paper());
    configureTableView();
    // The fetch starts after the table exists, because its answer fills that table.
    getCashRecordList();
}

void ShowCashRecordViewController::configureTableView() {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    // The table starts 64 points down, below the bar, and fills the rest of the screen.
    tableView = std::make_shared<ui::TableView>(ui::Rect{0, 64, screen.width(), screen.height() - 64});
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setShowsVerticalScrollIndicator(false);
    AbsViewController::setExtraCellLineHidden(*tableView);
    tableView->registerCellFactory(ShowCashCell::kReuseIdentifier,
                                   [](const std::string& id) { return std::make_shared<ShowCashCell>(id); });
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);
}

void ShowCashRecordViewController::getCashRecordList() {
    auto request = std::make_shared<NWPersonCenter>();
    request->setCompletion(bindWeak(*this, [](ShowCashRecordViewController& screen, const ApiAnswer& answer) {
        // A success whose list cannot be read is no "no records" either: it is told as the failure it is.
        auto read = answer.ok() ? answer.records<TKitingModel>("listTKitingApply") : std::nullopt;
        if (read) {
            screen.recordListArray = std::move(*read);
            screen.dataArray =
                walletrules::groupByMonth(screen.recordListArray, &TKitingModel::adminTime, screen.recordListArray.size());
            screen.tableView->reloadData();
        } else if (screen.recordListArray.empty()) {
            // Not "no records": the failure is told in their place, with a new ask.
            return CommonNoDataView::showFailureIn(*screen.tableView, answer.unusableTip(),
                                                   bindWeak(screen, &ShowCashRecordViewController::getCashRecordList));
        } else if (answer.ok()) {
            screen.showMessage(ApiAnswer::kBadAnswerTip);  // the records shown stay; the request layer tips failures
        }
        // This is shown only after an empty successful list; on the branches that keep earlier
        // records the list is not empty, so the view is hidden.
        screen.showNoDataView(screen.recordListArray.empty());
    }));
    request->showAlert = !recordListArray.empty();  // a list without records tells a failure in their place
    request->listTKitingApplyRequestForApplyList(1, static_cast<int>(kRecordPageSize));
}

void ShowCashRecordViewController::buttonAction(long section) {
    // The table is reloaded only when toggleMonth reports a change.
    if (walletrules::toggleMonth(dataArray, section)) tableView->reloadData();
}

void ShowCashRecordViewController::showNoDataView(bool show) {
    CommonNoDataView::showIn(*tableView, show, "暂未有相关数据");
}

long ShowCashRecordViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return walletrules::shownRows(dataArray, section);
}

std::shared_ptr<ui::TableViewCell> ShowCashRecordViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ShowCashCell>(table.dequeueReusableCellWithIdentifier(ShowCashCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<ShowCashCell>(ShowCashCell::kReuseIdentifier);
    // The section and row index dataArray and the month group's entries directly.
    cell->configWithModel(dataArray[static_cast<std::size_t>(indexPath.section)].entries[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

std::shared_ptr<ui::View> ShowCashRecordViewController::tableViewViewForHeaderInSection(ui::TableView& table,
                                                                                       long section) {
    // The time is read each time a header is built and is passed to billHeaderTitle with the
    // month's key.
    const double now = platform::Services::current().clock().now();
    return monthSectionHeader(table.frame().width(),
                              walletrules::billHeaderTitle(dataArray[static_cast<std::size_t>(section)].key, now),
                              section, this, bindWeak(*this, [section](ShowCashRecordViewController& screen, ui::Control&) {
                                  screen.buttonAction(section);
                              }));
}

}  // namespace mulan
