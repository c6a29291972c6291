/*
 * Runs the owner's order list on top of the shared list screen: it registers the owner cell,
 * builds a plate filter into the navigation bar, and sends each row button's action to an order
 * request. The order table and the plate table both use this object as data source and delegate,
 * and each callback tells them apart by comparing the table with plateTable. The plates load once,
 * in didBuildList. Picking a plate stores it in selectPlateNum, which plateFilter hands to the
 * base class, and the list reloads from page one. A failure to load the plates waits in
 * plateFailure until didShowPage marks the list as answered. Each order request ends in
 * refreshOrderState, both on success and on a lost answer.
 */
#include "orders/OrderOwnerListViewController.h"

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWOrder.h"
#include "Services/Singleton/JXSingleton.h"
#include "controls/JXRefreshHeader.h"
#include "controls/Style.h"
#include "orders/OrderOwnerListCell.h"
#include "orders/OrderPageCommands.h"
#include "orders/OwnerOrderDetailViewController.h"
#include "orders/RenterInfoPageWebViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "screen/AbsNavigationBar.h"

namespace mulan {

namespace {

constexpr const char* kPlateCellId = "PlateCell";

// An absent token reads as an empty string, so callers only test empty() to tell a signed-out
// user.
std::string ownerListToken() { return JXSingleton::shareInstance().global.userModel.token.value_or(""); }

}  // namespace

void OrderOwnerListViewController::registerOrderCell(ui::TableView& table) {
    table.registerCellFactory(OrderOwnerListCell::kReuseIdentifier,
                              [](const std::string& id) { return std::make_shared<OrderOwnerListCell>(id); });
}

bool OrderOwnerListViewController::morePagesAfter(std::size_t) const {
    // The parameter is ignored: the answer depends on the count of all rows loaded so far, not on
    // the size of the last page.
    return orderlist::ownerHaveMoreData(orderListArray.size());
}

void OrderOwnerListViewController::didBuildList() {
    // The filter's title in place of the bar's own.
    auto& bar = *mCustomBar();
    // The bar's own title is blanked so that only filterTitle shows; filterTitle sits at the
    // title's x and width, 20 down and 44 high.
    bar.titleLabel->setText("");
    filterTitle = std::make_shared<ui::Label>(ui::Rect{bar.titleLabel->frame().x(), 20, bar.titleLabel->frame().width(), 44});
    filterTitle->setFont(style::largeFont());
    filterTitle->setTextColor(style::ink());
    filterTitle->setTextAlignment(ui::TextAlignment::Center);
    filterTitle->setTag(kFilterTitleTag);
    filterTitle->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        bindWeak(*this, [](OrderOwnerListViewController& screen, ui::GestureRecognizer&) { screen.toggleFilter(); })));
    // The arrow is placed 50 points right of the label's centre, beside the plate text. It stays
    // hidden until a plate list arrives.
    const double centre = filterTitle->frame().width() / 2;
    filterArrow = std::make_shared<ui::ImageView>(ui::imageNamed("common_arrow_blue_down"));
    filterArrow->setFrame({centre + 50, 16, 12, 12});
    filterArrow->setHidden(true);
    filterTitle->addSubview(filterArrow);
    bar.addSubview(filterTitle);

    const ui::Rect screen = ui::Application::shared().screenBounds();
    // The plate filter: over the whole screen, its bar included; a tap beside the plates closes it.
    filterOverlay = std::make_shared<ui::ImageView>(ui::imageNamed("common_bg_black"));
    filterOverlay->setFrame(screen);
    filterOverlay->setUserInteractionEnabled(true);
    filterOverlay->setHidden(true);
    filterOverlay->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        bindWeak(*this, [](OrderOwnerListViewController& list, ui::GestureRecognizer& tap) {
            // The tap point is taken in the overlay's coordinates, the same space as the plate
            // table's frame, so a tap on a plate row never closes the filter.
            if (!list.plateTable->frame().contains(tap.locationInView(list.filterOverlay.get()))) list.toggleFilter();
        })));
    auto pointer = std::make_shared<ui::ImageView>(ui::imageNamed("home_sort_arrow_up"));
    pointer->setFrame({(screen.width() - 20) / 2, 64, 20, 10});
    filterOverlay->addSubview(pointer);
    // The plate table starts 0 high; didLoadPlates sets its real height once the count of entries
    // is known.
    plateTable = std::make_shared<ui::TableView>(ui::Rect{(screen.width() - 150) / 2, 74, 150, 0});
    // Opaque on its own ground: at any alpha the orders under the plates would read through them.
    plateTable->setBackgroundColor(style::paper());
    plateTable->setCornerRadius(2);
    plateTable->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    plateTable->setShowsVerticalScrollIndicator(false);
    plateTable->registerCellFactory(kPlateCellId, [](const std::string& id) {
        return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, id);
    });
    plateTable->setDataSource(weakOf(*this));
    plateTable->setTableDelegate(weakOf(*this));
    filterOverlay->addSubview(plateTable);
    view()->addSubview(filterOverlay);

    // No plate is chosen at first, so plateFilter returns an empty string until the user picks a
    // plate.
    selectPlateNum.clear();
    // Signed out, the title is fixed to the all-plates text and cannot be tapped, and no plate
    // request is made.
    if (ownerListToken().empty()) {
        filterTitle->setUserInteractionEnabled(false);
        filterTitle->setText(orderlist::kAllPlates);
    } else {
        auto request = std::make_shared<NWOrder>();
        request->setCompletion(bindWeak(*this, &OrderOwnerListViewController::didLoadPlates));
        request->showAlert = false;  // told by tellPlateFailure, once beside the list's own failure
        request->getOrderPlateNumRequest();
    }
}

// ---- Plate filter ----

void OrderOwnerListViewController::didLoadPlates(const ApiAnswer& answer) {
    // Both a failed answer and a record without plateNumList end up as an empty list.
    const auto plates = answer.ok() ? answer.record<OwnerPlates>().value_or(OwnerPlates{}).plateNumList : std::nullopt;
    std::vector<std::string> list;
    // Entries that are not strings are skipped rather than failing the whole list.
    for (const auto& plate : plates.value_or(mapping::List{})) {
        if (plate.is_string()) list.push_back(plate.get<std::string>());
    }
    // An empty list may come from a failure or from an owner with no plates. Only the failure
    // keeps a tip, and it waits in plateFailure until the list has answered.
    if (list.empty()) {
        // No filter to offer: the screen's own title stays.
        filterTitle->setText("出租订单");
        filterTitle->setUserInteractionEnabled(false);
        if (!answer.ok()) {
            plateFailure = answer.failureTip();
            tellPlateFailure();
        }
        return;
    }
    plateNumArray = orderlist::plateEntries(list);
    colorArray.assign(plateNumArray.size(), false);
    // Entry 0 starts highlighted, to match the title. chooseFilterEntry treats index 0 as "no
    // plate", sending an empty selectPlateNum.
    colorArray[0] = true;
    filterTitle->setUserInteractionEnabled(true);
    filterArrow->setHidden(false);
    filterTitle->setText(plateNumArray[0]);
    const auto frame = plateTable->frame();
    // The table's height is taken from the count of entries, so every plate fits without resizing
    // later.
    plateTable->setFrame({frame.x(), frame.y(), frame.width(), orderlist::plateTableHeight(plateNumArray.size())});
    plateTable->reloadData();
}

void OrderOwnerListViewController::didShowPage() {
    // Setting this flag first lets a plates failure that arrived earlier be shown now, after the
    // page.
    listAnswered = true;
    tellPlateFailure();
}

void OrderOwnerListViewController::tellPlateFailure() {
    // Once the list has answered: a list that failed in the same words has told them on the page already.
    if (!plateFailure || !listAnswered) return;
    // If the page has already shown the same words, they are not repeated. Either way the failure
    // is cleared, so it is told at most once.
    if (plateFailure != pageFailure) showMessage(plateFailure);
    plateFailure.reset();
}

void OrderOwnerListViewController::toggleFilter() {
    // The overlay's hidden state is the only record of whether the filter is open; each call flips
    // it and swaps the arrow between up and down.
    const bool open = filterOverlay->isHidden();
    filterOverlay->setHidden(!open);
    filterArrow->setImage(ui::imageNamed(open ? "common_arrow_blue_up" : "common_arrow_blue_down"));
    plateTable->reloadData();
}

void OrderOwnerListViewController::chooseFilterEntry(std::size_t index) {
    // An index beyond the entries does nothing, so nothing is cleared or fetched.
    if (index >= plateNumArray.size()) return;
    filterTitle->setText(plateNumArray[index]);
    selectPlateNum = index == 0 ? "" : plateNumArray[index];
    // Old rows are cleared and the table redrawn before the fetch, so orders of the previous plate
    // never show under the new title while the request runs.
    orderListArray.clear();
    orderTable->reloadData();
    currentPage = 1;
    // Loads page one of the current tab, selectIndex, with the new plate from plateFilter.
    getOrderData(selectIndex);
    colorArray.assign(plateNumArray.size(), false);
    colorArray[index] = true;
    plateTable->reloadData();
    filterOverlay->setHidden(true);
    filterArrow->setImage(ui::imageNamed("common_arrow_blue_down"));
}

std::shared_ptr<ui::TableViewCell> OrderOwnerListViewController::plateCell(ui::TableView& table,
                                                                           const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifierForIndexPath(kPlateCellId, path);
    const auto row = static_cast<std::size_t>(path.row);
    // A row past colorArray counts as not chosen. The chosen row gets white text on the chosen
    // colour; the others get ink on the pattern.
    const bool chosen = row < colorArray.size() && colorArray[row];
    auto& label = *cell->textLabel();
    label.setText(plateNumArray[row]);
    label.setFont(style::bodyFont());
    label.setTextAlignment(ui::TextAlignment::Center);
    label.setTextColor(chosen ? ui::Color::whiteColor() : style::ink());
    cell->setBackgroundColor(chosen ? style::chosen() : ui::Color::pattern("home_sort_normal"));
    return cell;
}

// ---- Loading ----

void OrderOwnerListViewController::getOrderData(unsigned long index) {
    if (ownerListToken().empty()) {
        refreshHeader->endRefreshing();
        // Without a session no request is made; the refresh header is ended here so a
        // pull-to-refresh does not keep spinning.
        showNoDataView(true, emptyText(index));  // nothing is asked without a session
        return;
    }
    OrderListScreen::getOrderData(index);
}

// ---- Rows ----

long OrderOwnerListViewController::tableViewNumberOfRowsInSection(ui::TableView& table, long) {
    // One data source serves both tables: the plate table shows the plate entries and any other
    // table shows the orders.
    return static_cast<long>(&table == plateTable.get() ? plateNumArray.size() : orderListArray.size());
}

std::shared_ptr<ui::TableViewCell> OrderOwnerListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    if (&table == plateTable.get()) return plateCell(table, path);
    auto cell = std::dynamic_pointer_cast<OrderOwnerListCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(OrderOwnerListCell::kReuseIdentifier, path));
    auto& order = orderListArray[static_cast<std::size_t>(path.row)];
    const auto entry = rowEntry(order).value_or(orderstate::ListEntry{});
    // rowEntry supplies the state text and the buttons for this role. An order without an entry
    // gets an empty entry, so the cell shows no state and no buttons.
    cell->setOrderListModel(order, path.row, entry.text, entry.buttons,
                            bindWeak(*this, &OrderOwnerListViewController::performAction));
    // The renter-info link appears only on the first tab.
    const bool firstTab = selectIndex == 0;
    cell->checkRentInfoTitle->setHidden(!firstTab);
    cell->pushLogo->setHidden(!firstTab);
    cell->goUserInfoPageCtr->setHidden(!firstTab);
    // The tag carries the row, so the handler opens the order the cell shows now, not the one it
    // showed before reuse.
    cell->goUserInfoPageCtr->setTag(static_cast<int>(path.row));
    // A reused cell keeps its old targets; they are removed first so that one tap opens the renter
    // page once.
    cell->goUserInfoPageCtr->removeTarget(nullptr);
    cell->goUserInfoPageCtr->addTarget(cell.get(), "goUserInfoPage", ui::ControlEvent::TouchUpInside,
                                       bindWeak(*this, [](OrderOwnerListViewController& screen, ui::Control& control) {
                                           screen.openRenterPage(control.tag());
                                       }));
    return cell;
}

double OrderOwnerListViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    if (&table == plateTable.get()) return style::kRowHeight;
    auto& order = orderListArray[static_cast<std::size_t>(path.row)];
    // Working out the state first fills bottomButtonArray, so the height counts the button strip
    // before the cell is ever shown.
    getOrderStateMethod(order);  // the actions count before the first display
    return orderlist::ownerRowHeight(order, !order.bottomButtonArray.value_or(mapping::List{}).empty());
}

void OrderOwnerListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // Deselects at once, so a row does not stay highlighted after the user comes back from the
    // detail.
    table.deselectRowAtIndexPath(path, false);
    const auto row = static_cast<std::size_t>(path.row);
    if (&table == plateTable.get()) return chooseFilterEntry(row);
    if (row >= orderListArray.size()) return;
    const auto& order = orderListArray[row];
    auto detail = std::make_shared<OwnerOrderDetailViewController>();
    detail->orderId = order.id;
    // An order without rentInfo passes no user id to the detail.
    detail->userId = order.rentInfo ? order.rentInfo->id : std::nullopt;
    push(detail);
}

void OrderOwnerListViewController::openRenterPage(long row) {
    // The row comes from a control's tag and may be out of date after a reload, so it is checked
    // against the current rows.
    if (row < 0 || static_cast<std::size_t>(row) >= orderListArray.size()) return;
    const auto& order = orderListArray[static_cast<std::size_t>(row)];
    auto page = std::make_shared<RenterInfoPageWebViewController>();
    // Missing renter or order ids become empty strings in the address. The token is added so the
    // web page can check the owner.
    page->urlStr = orderpage::renterPageAddress(platform::Services::current().config().string("webHost"),
                                                order.rentInfo ? order.rentInfo->id.value_or("") : "",
                                                order.id.value_or(""), ownerListToken());
    push(page);
}

// ---- Buttons ----

void OrderOwnerListViewController::performAction(orderstate::Action action, ui::Button& button) {
    using enum orderstate::Action;
    switch (action) {
    case Accept: return acceptOrderClicked(button);
    case Refuse: return refuseOrderClicked(button);
    case AcceptRelet: return acceptReletOrderClicked(button);
    case RefuseRelet: return refuseReletOrderClicked(button);
    case ConfirmBackCar: return confirmBackCarClicked(button);
    case Comment: return commentOrderClicked(button);
    case SearchHitch: return searchHitchClicked(button);
    // Actions that belong to the renter reach here only if a descriptor offers them, and they do
    // nothing.
    default: return;  // the renter's
    }
}

void OrderOwnerListViewController::handle(const OrderListModel& order, const char* action, const char* target,
                                          const std::string& comment, const std::string& choice,
                                          const std::string& successTip) {
    auto request = std::make_shared<NWOrder>();
    // From the call sites, action "0" accepts and "2" refuses; target "0" is the order and "1" the
    // renewal. So only refusing an order logs the extra "Refuse" event.
    const bool refusal = std::string(action) == "2" && std::string(target) == "0";
    request->setCompletion(bindWeak(*this, [successTip, refusal](OrderOwnerListViewController& screen,
                                                                 const ApiAnswer& answer) {
        if (!answer.ok()) {
            // The request layer told it; a lost answer's action may have been taken: the list shows the order now.
            if (answer.answerLost()) screen.refreshOrderState();
            return;
        }
        if (refusal) listEvent("Refuse");
        screen.showMessage(successTip);
        screen.refreshOrderState();
    }));
    request->handleOrderRequestWithOrderId(order.id, action, "1", target, comment, choice);
}

void OrderOwnerListViewController::acceptOrderClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    listEvent("RentalOrderList_Agree");
    handle(*order, "0", "0", "", "", "接受订单成功");
}

void OrderOwnerListViewController::refuseOrderClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    listEvent("RentalOrderList_Refuse");
    // Only one refuse sheet is kept: an earlier one still on screen is removed before the new one
    // is added.
    if (refuseView) refuseView->removeFromSuperview();
    refuseView = OrderOwnerDetailRefuseView::create(view()->bounds());
    // The sheet holds a copy of the order, so a reload of the list while the sheet is open does
    // not change which order it refuses.
    refuseView->orderModel = *order;
    refuseView->delegate = weakOf(*this).lock();
    view()->addSubview(refuseView);
}

void OrderOwnerListViewController::OrderOwnerDetailRefuseViewDidClickCancleButton(OrderOwnerDetailRefuseView& sheet) {
    sheet.removeFromSuperview();
    // The held pointer is cleared only when it is this same sheet, so closing an older sheet does
    // not drop a newer one.
    if (refuseView.get() == &sheet) refuseView.reset();
}

void OrderOwnerListViewController::OrderOwnerDetailRefuseViewDidClickRefuseButton(OrderOwnerDetailRefuseView& sheet) {
    const auto reason = sheet.refuseReason();
    // Without a reason the sheet stays open and only the tip is shown.
    if (!reason) return showMessage("请选择拒绝理由");
    // The reason's free text goes as the comment and its choice as the choice. A sheet without an
    // order closes with no request.
    if (sheet.orderModel) handle(*sheet.orderModel, "2", "0", reason->other, reason->choice, "拒绝订单成功");
    OrderOwnerDetailRefuseViewDidClickCancleButton(sheet);
}

void OrderOwnerListViewController::acceptReletOrderClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    listEvent("Accept_RentAgain");
    handle(*order, "0", "1", "", "", "接受续租订单成功");
}

void OrderOwnerListViewController::refuseReletOrderClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    listEvent("Refuse_RentAgain");
    // The order is copied into the callback, so the confirmation still acts on the tapped order if
    // the rows reload meanwhile.
    askToConfirm("您确定拒绝续租订单吗？", bindWeak(*this, [chosen = *order](OrderOwnerListViewController& screen, long index) {
                     // Only button index 1 goes on; any other button, or an order without an id,
                     // ends the dialog with no request.
                     if (index != 1 || !chosen.id) return;
                     screen.handle(chosen, "2", "1", "", "", "拒绝续租订单成功");
                 }));
}

void OrderOwnerListViewController::confirmBackCarClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    listEvent("RentalOrderList_ReturnConfirm");
    askToConfirm("您确认还车吗？", bindWeak(*this, [chosen = *order](OrderOwnerListViewController& screen, long index) {
                     if (index != 1) return;
                     // The state is read from the copy taken at the tap. Only an order in state
                     // "5" is sent; any other gets the wait tip and no request.
                     if (chosen.orderState != "5") return screen.showMessage("租客还未确认还车，请等待");
                     auto request = std::make_shared<NWOrder>();
                     request->setCompletion(bindWeak(screen, [id = chosen.id.value_or("")](
                                                                 OrderOwnerListViewController& list, const ApiAnswer& answer) {
                         if (!answer.ok()) {
                             if (answer.answerLost()) list.refreshOrderState();
                             return;
                         }
                         // After a confirmed return the owner goes straight to the comment page
                         // for that order; the list refreshes as well.
                         list.jumpToCommentVC(id);
                         list.refreshOrderState();
                     }));
                     request->confirmBackCarRequestWithOrderId(chosen.id, "1");
                 }));
}

void OrderOwnerListViewController::commentOrderClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    listEvent("RentOrderList_Evaluation");
    jumpToCommentVC(order->id.value_or(""));
}

void OrderOwnerListViewController::jumpToCommentVC(const std::string& orderId) {
    // This logs the evaluation event on every path to the comment page, including the one after a
    // confirmed return.
    listEvent("RentOrderList_Evaluation");
    OrderListScreen::jumpToCommentVC(orderId);
}

void OrderOwnerListViewController::searchHitchClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    listEvent("RentalOrderList_CheckIllegal");
    // Opens the violation records for the order under the given title.
    openViolations(*order, "违章记录");
}

}  // namespace mulan
