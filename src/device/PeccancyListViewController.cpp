/*
 * Lists a car's or an order's violations as cards in an inset table, from one request for the
 * first page of ten. viewDidLoad builds the table and sends the request; the completion appends
 * the records to dataArray, which backs the row count, the cells and the detail pushed on a tap.
 * An empty answer shows a JXPeccancyNoDataView whose message depends on carOrderFlag. A failure
 * before any record shows the shared failure view with a retry. An order's list gets the bottom
 * notice.
 */
#include "device/PeccancyListViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWCarManage.h"
#include "Utils/TextLayout.h"
#include "Utils/Utf16.h"
#include "controls/CommonNoDataView.h"
#include "controls/Style.h"
#include "device/PeccancyDetailViewController.h"
#include "device/PeccancyViews.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"

namespace mulan {

namespace {
constexpr std::size_t kNoticeMarkUnits = 5;  // "温馨提示："
}  // namespace

void PeccancyListViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle(titleName.value_or(""));
    configureTableView();
    getList();
}

void PeccancyListViewController::configureTableView() {
    const ui::Rect bounds = view()->bounds();
    tableView = std::make_shared<ui::TableView>(ui::Rect(10, 64, bounds.width() - 20, bounds.height() - 64 - 10));
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setShowsHorizontalScrollIndicator(false);
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);
}

void PeccancyListViewController::getList() {
    // An order id takes precedence; with none or an empty one, the plate is requested instead.
    const bool byOrder = orderId && !orderId->empty();
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [](PeccancyListViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok() && screen.dataArray.empty()) {
            // Not "no violations": the failure is told in their place, with a new ask.
            return CommonNoDataView::showFailureIn(*screen.tableView, answer.failureTip(),
                                                   bindWeak(screen, &PeccancyListViewController::getList));
        }
        CommonNoDataView::showIn(*screen.tableView, false, "");
        // Records are appended, not swapped in, so a second answer adds to the cards already
        // there; a missing "list" adds none.
        for (auto& record : answer.records<PeccancyListModel>("list").value_or(std::vector<PeccancyListModel>{})) {
            screen.dataArray.push_back(std::move(record));
        }
        screen.tableView->reloadData();
        if (screen.dataArray.empty()) return screen.showNoDataView(true, !answer.ok());
        // The notice comes only once there is at least one card.
        if (screen.carOrderFlag) screen.setupPromptMessage();
        screen.showNoDataView(false);
    }));
    request->showAlert = !dataArray.empty();  // a list without violations tells a failure in their place
    // Asks for page 1 with 10 records: the order id and "0" for an order, or an empty id, the
    // plate and "1" for a car.
    request->carIllegalRequestWithId(byOrder ? *orderId : "", byOrder ? "" : plateNum.value_or(""), byOrder ? "0" : "1",
                                     1, 10);
}

void PeccancyListViewController::showNoDataView(bool show, bool failed) {
    // Clears any earlier empty view first, so repeated calls never stack messages.
    for (const auto& view : ui::subviewsOfType<JXPeccancyNoDataView>(*tableView, false)) view->removeFromSuperview();
    if (!show) return;
    if (!peccancyNoDataView) peccancyNoDataView = std::make_shared<JXPeccancyNoDataView>(ui::Rect());
    const std::string message = failed ? peccancy::kNoData : carOrderFlag ? peccancy::kOrderEmpty : peccancy::kCarEmpty;
    peccancyNoDataView->setMessage(message);
    const double textHeight = textLayout::calculateTextHeight(
        message, ui::Application::shared().screenBounds().width() - 40, JXPeccancyNoDataView::kFont);
    // The 80 points on top of the text leave room for the icon and the margins laid out in
    // JXPeccancyNoDataView::layoutSubviews.
    peccancyNoDataView->setFrame(ui::Rect(0, 10, tableView->bounds().width(), textHeight + 80));
    tableView->addSubview(peccancyNoDataView);
}

void PeccancyListViewController::setupPromptMessage() {
    // Built once; the kept pointer also stops it from coming back after the drag removes it.
    if (promptView) return;
    const ui::Rect bounds = view()->bounds();
    promptView = std::make_shared<ui::View>(ui::Rect(0, bounds.height() - kNoticeHeight, bounds.width(), kNoticeHeight));
    promptView->setBackgroundColor(style::whiteVeil());
    auto rule = std::make_shared<ui::View>(ui::Rect(0, 0, bounds.width(), 1));
    rule->setBackgroundColor(style::hairline());
    promptView->addSubview(rule);
    auto text = std::make_shared<ui::Label>(ui::Rect(10, 0, bounds.width() - 20, kNoticeHeight));
    text->setFont(style::detailFont());
    text->setNumberOfLines(0);
    const std::string notice = peccancy::kNotice;
    // The std::string holds bytes, so the five-unit mark is turned into a byte offset before
    // substr splits the notice into two coloured runs.
    const std::size_t markBytes = utf16::byteOffset(notice, kNoticeMarkUnits);
    text->setAttributedText({{notice.substr(0, markBytes), style::detailFont(), style::penalty()},
                             {notice.substr(markBytes), style::detailFont(), style::noteText()}});
    promptView->addSubview(text);
    view()->addSubview(promptView);
}

void PeccancyListViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    // The notice goes at the first drag and does not come back.
    if (!promptView) return;
    // Only detached; promptView stays set, so setupPromptMessage returns early on any later
    // answer.
    promptView->removeFromSuperview();
}

std::shared_ptr<ui::TableViewCell> PeccancyListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<JXPeccancyCell>(table.dequeueReusableCellWithIdentifier(JXPeccancyCell::kIdentifier));
    // A dequeued cell that is missing or not a JXPeccancyCell is replaced by a new one.
    if (!cell) cell = std::make_shared<JXPeccancyCell>(JXPeccancyCell::kIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    cell->setPeccancyListModel(dataArray[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

void PeccancyListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    auto detail = std::make_shared<PeccancyDetailViewController>();
    // The row count is dataArray's size, so the row indexes it in range; the record is copied, so
    // the change below stays in the detail.
    detail->peccancyDetailModel = dataArray[static_cast<std::size_t>(indexPath.row)];
    // A non-empty plate given by the opener replaces the record's own plate on the detail card.
    if (plateNum && !plateNum->empty()) detail->peccancyDetailModel.hphm = plateNum;
    // The model must be in place before the detail's view loads, since its viewDidLoad hands the
    // model to the card.
    push(detail);
}

}  // namespace mulan
