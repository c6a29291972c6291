/*
 * Shows the push messages as a table grouped by year over a vertical line, with its data kept by a
 * MessageListRules. Opening, pull-down and the RefreshMessageList notification each start a
 * refresh, and pull-up asks for the next page when the rules allow. Each answer goes through
 * didLoadPage, which lets the rules drop stale answers and then updates the footer, table, empty
 * or failure view and line. Tapping a message with a paramId opens that car's detail.
 */
#include "misc/MessageListViewController.h"

#include "Services/Models/AnswerParts.h"
#include "Services/Models/CarModels.h"
#include "Services/Models/Mapping.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWPersonCenter.h"
#include "Utils/TextLayout.h"
#include "cardetail/OpenCarDetail.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "controls/Style.h"
#include "misc/SettingMessageCell.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Refresh.h"
#include "rules/Paging.h"

namespace mulan {

namespace {

constexpr double kYearHeaderHeight = 55;

// Handed to the rules as their Measure; heights are measured at a 12-point font.
float measureMessageText(const std::string& text, double width) {
    return textLayout::calculateTextHeight(text, width, 12);
}

}  // namespace

MessageListViewController::MessageListViewController()
    : messages(SettingMessageCell::textWidth(), &measureMessageText) {
    setTitle("我的消息");
}

void MessageListViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    const ui::Rect screen = ui::Application::shared().screenBounds();
    tableView = std::make_shared<ui::TableView>(
        ui::Rect{0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight});
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setShowsVerticalScrollIndicator(false);
    AbsViewController::setExtraCellLineHidden(*tableView);
    tableView->registerCellFactory(SettingMessageCell::kReuseIdentifier,
                                   [](const std::string& id) { return std::make_shared<SettingMessageCell>(id); });
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));

    // The line sits at x 30 and stays hidden until messages arrive; stretchLine later sizes it to
    // the content.
    lineView = std::make_shared<ui::View>(ui::Rect{30, 0, 1, tableView->bounds().height()});
    lineView->setBackgroundColor(style::listSeparator());
    lineView->setHidden(true);
    tableView->addSubview(lineView);

    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &MessageListViewController::headerRereshing));
    refreshHeader->attachTo(*tableView);
    refreshFooter = ui::makeRefresh<ui::RefreshFooter>(bindWeak(*this, &MessageListViewController::footerRereshing));
    refreshFooter->attachTo(*tableView);
    view()->addSubview(tableView);

    notify::observe(weakOf(*this).lock(),
                    notify::RefreshMessageList, &MessageListViewController::headerRereshing);
    // The first refresh starts as soon as the view loads.
    headerRereshing();
}

void MessageListViewController::headerRereshing() { refreshMessageList(messages.refresh()); }

void MessageListViewController::footerRereshing() {
    // When the rules refuse another page, no request is sent; the user is told, and the footer
    // shows that nothing more follows.
    if (auto next = messages.loadMore()) return refreshMessageList(*next);
    showMessage("已加载完毕");
    refreshFooter->endRefreshingWithNoMoreData();
}

void MessageListViewController::refreshMessageList(const MessageListRules::Request& request) {
    auto call = std::make_shared<NWPersonCenter>();
    // The request is captured so the answer is applied to the page and generation that asked for
    // it.
    call->setCompletion(bindWeak(*this, [request](MessageListViewController& screen, const ApiAnswer& answer) {
        screen.didLoadPage(request, answer);
    }));
    // A list without messages tells a failure in their place; only one with messages to keep is tipped.
    call->showAlert = !messages.empty();
    call->pushMessageListRequestForPushMessageListWithPage(request.page, MessageListRules::kPageSize);
}

void MessageListViewController::didLoadPage(const MessageListRules::Request& request, const ApiAnswer& answer) {
    refreshHeader->endRefreshing();
    refreshFooter->endRefreshing();
    std::optional<nlohmann::json> list;
    if (answer.ok()) {
        // A successful answer without a page or list counts as an empty list, not a failure, so a
        // pull-down then clears the groups.
        list = answer.record<PushMessagePage>().value_or(PushMessagePage{}).pushMessageList.value_or(mapping::List{});
    }
    // Both refresh controls were stopped above, so a dropped answer still ends any spinner.
    if (!messages.apply(request, list)) return;  // overtaken by a newer pull-down
    if (list) {
        const std::size_t pageRows = list->is_array() ? list->size() : 0;
        // The footer's state changes only on a successful answer; a failure leaves it as it was.
        refreshFooter->setNoMoreData(paging::listComplete(pageRows, MessageListRules::kPageSize, messages.total == 1));
    }
    tableView->reloadData();
    const bool empty = messages.empty();
    // A failure with nothing to show gets a failure view whose retry runs headerRereshing.
    // Otherwise the empty view follows emptiness, so a failure over kept messages still shows the
    // list.
    if (!answer.ok() && empty) {
        CommonNoDataView::showFailureIn(*tableView, answer.failureTip(),
                                        bindWeak(*this, &MessageListViewController::headerRereshing));
    } else {
        showNoDataView(empty);
    }
    lineView->setHidden(empty);
    stretchLine();
}

void MessageListViewController::showNoDataView(bool show) {
    // Every CommonNoDataView in the table is removed first, so repeated loads never stack them.
    for (const auto& old : ui::subviewsOfType<CommonNoDataView>(*tableView)) old->removeFromSuperview();
    if (!show) return;
    auto noData = std::make_shared<CommonNoDataView>(
        ui::Rect{0, 0, tableView->bounds().width(), tableView->bounds().height()});
    noData->showNoDataViewWithText("暂无消息记录", " ");
    tableView->addSubview(noData);
}

void MessageListViewController::stretchLine() {
    // At least the table's height, so the line reaches the bottom even with few rows.
    const double height = std::max(tableView->contentSize().height, tableView->bounds().height());
    lineView->setFrame({30, 0, 1, height});
    // Sent to the back so rows and headers draw over the line.
    tableView->sendSubviewToBack(*lineView);
}

long MessageListViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(messages.groupArray.size());
}

long MessageListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return static_cast<long>(messages.messagesOf(static_cast<std::size_t>(section)).size());
}

const nlohmann::json& MessageListViewController::messageAt(const ui::IndexPath& path) const {
    // Indexes the section's list directly, so the row must be below that section's count.
    return messages.messagesOf(static_cast<std::size_t>(path.section))[static_cast<std::size_t>(path.row)];
}

std::shared_ptr<ui::TableViewCell> MessageListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<SettingMessageCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(SettingMessageCell::kReuseIdentifier, path));
    const auto& message = messageAt(path);
    // The "0" prefix makes a missing height parse as 0 and turns "34.5" into "034.5", which still
    // reads as 34.5.
    cell->updateContentViewWithDay(mapping::textAt(message, "createTime").value_or(""), mapping::textAt(message, "message").value_or(""),
                                   std::stof("0" + mapping::textAt(message, "contentHeight").value_or("")),
                                   mapping::textAt(message, "actionType").value_or(""));
    // The line is resized as each cell is built, following the content size as it grows.
    if (lineView) {
        const double height = std::max(table.contentSize().height, table.bounds().height());
        lineView->setFrame({30, 0, 1, height});
    }
    return cell;
}

double MessageListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // The stored text height plus the cell's fixed extra: 34.5 gives 34.5 + kRowExtra.
    return std::stod("0" + mapping::textAt(messageAt(path), "contentHeight").value_or("")) + SettingMessageCell::kRowExtra;
}

double MessageListViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return kYearHeaderHeight;
}

std::shared_ptr<ui::View> MessageListViewController::tableViewViewForHeaderInSection(ui::TableView& table,
                                                                                      long section) {
    // Each header is built afresh. The year label lies over the icon at the icon's size, so the
    // year is centred on it.
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, table.bounds().width(), kYearHeaderHeight});
    auto icon = std::make_shared<ui::ImageView>(ui::imageNamed("message_section_icon"));
    const auto size = icon->sizeThatFits({});
    icon->setFrame({12, 13, size.width, size.height});
    auto year = std::make_shared<ui::Label>(ui::Rect{0, 0, size.width, size.height});
    year->setText(messages.groupArray[static_cast<std::size_t>(section)]);
    year->setFont(style::detailFont());
    year->setTextColor(style::white());
    year->setTextAlignment(ui::TextAlignment::Center);
    icon->addSubview(year);
    header->addSubview(icon);
    return header;
}

void MessageListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, false);
    const std::string carId = mapping::textAt(messageAt(path), "paramId").value_or("");
    // A message without a paramId does nothing beyond deselection.
    if (carId.empty()) return;
    // Only the id is filled in, so the detail screen gets a car model carrying just that id.
    CarModel car;
    car.id = carId;
    auto detail = carDetailScreen(car);
    push(detail);
}

}  // namespace mulan
