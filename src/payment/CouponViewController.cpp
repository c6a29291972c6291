/*
 * Lists coupons in one of two modes chosen by appearStyle: the user's own coupons, loaded page by
 * page with pull-to-refresh, or the coupons for one order, where the user picks one to bind.
 * viewDidLoad builds the code-entry strip and the table, then either loads page 1 or groups the
 * list the opener supplied. Each request's answer goes through showPage, which merges the coupons
 * into couponListArray, regroups them into sectionArray and reloads the table. Rows refer to
 * places in couponListArray through sectionArray, which couponAt resolves. In order mode, taps go
 * to picker, and the right button turns its choice into a bind or unbind request.
 */
#include "payment/CouponViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWCoupon.h"
#include "Utils/Extensions.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXProgressHUD.h"
#include "controls/JXRefreshHeader.h"
#include "controls/Style.h"
#include "rules/QrCodeRules.h"
#include "misc/QrCodeViewController.h"
#include "misc/RuleViewController.h"
#include "payment/CouponCell.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ToastCenter.h"
#include "platform/ui/Toolbar.h"
#include "rules/Paging.h"
#include "rules/QrCodeRules.h"

namespace mulan {

namespace {

namespace wr = walletrules;

// Height of the code-entry strip under the bar; the table starts at the bar height plus this.
constexpr double kCouponEntryHeight = 64;
constexpr const char* kCouponEmptyText = "暂无优惠券";

}  // namespace

void CouponViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    // Any style other than kOrderCoupons counts as the user's own list; this decides the titles,
    // the right button, the refresh controls and the first load.
    const bool mine = appearStyle != wr::kOrderCoupons;
    mCustomBar()->addNavigationBarTitle(mine ? "我的优惠券" : "可用优惠券");
    mCustomBar()->addRightTitle(mine ? "使用规则" : "确定", this,
                                bindWeak(*this, [](CouponViewController& screen, ui::Control&) {
                                    // appearStyle is read at tap time: the order list confirms the
                                    // pick, any other style opens the rules page.
                                    if (screen.appearStyle == wr::kOrderCoupons) return screen.onRightButtonAction();
                                    screen.useRule();
                                }),
                                std::nullopt, std::nullopt);
    // Each RefreshCoupon post reloads the list from its first page, in either mode.
    auto self = weakOf(*this).lock();
    notify::observe(self, notify::RefreshCoupon, [](CouponViewController& screen) { screen.refreshTableList(); });

    // The code entry.
    const double width = ui::Application::shared().screenBounds().width();
    const double height = ui::Application::shared().screenBounds().height();
    auto entry = std::make_shared<ui::View>(ui::Rect{0, style::kBarHeight, width, kCouponEntryHeight});
    entry->setBackgroundColor(style::entryPaper());
    view()->addSubview(entry);
    // 15 points of left margin plus width − 100 for the field, 10 of gap and 60 for the exchange
    // button leave 15 points on the right as well.
    couponTextField = std::make_shared<ui::TextField>(ui::Rect{15, 7, width - 100, 44});
    couponTextField->setPlaceholder("   请输入优惠券码");
    couponTextField->setBackgroundColor(ui::Color::pattern("New_coupon_1"));
    couponTextField->setCornerRadius(5);
    couponTextField->setFont(style::captionFont());
    // The keyboard gets a toolbar whose "完成" only dismisses it; nothing is redeemed from there.
    auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect{0, 0, width, 44});
    toolbar->setItems({ui::BarButtonItem::flexibleSpace(),
                       ui::BarButtonItem::withTitle("完成", ui::BarButtonItem::Style::Done,
                                                    bindWeak(*this, [](CouponViewController& screen, ui::BarButtonItem&) {
                                                        screen.couponTextField->resignFirstResponder();
                                                    }))});
    couponTextField->setInputAccessoryView(toolbar);
    entry->addSubview(couponTextField);
    // The scan button sits over the right end of the text field, ending at its maxX (width − 85).
    scanButton = std::make_shared<ui::Button>(ui::Rect{couponTextField->frame().maxX() - 44, 5, 44, 44});
    scanButton->setBackgroundColor(ui::Color::clear());
    scanButton->setImage(ui::imageNamed("coupon_scan"));
    // Insets of 13 on each side draw the icon in 18 points while keeping the full 44-point tap
    // area.
    scanButton->setImageEdgeInsets({13, 13, 13, 13});
    scanButton->addTarget(this, "scanBtnAction", ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, &CouponViewController::scanBtnAction));
    entry->addSubview(scanButton);
    exchangeButton = std::make_shared<ui::Button>(ui::Rect{couponTextField->frame().maxX() + 10, 7, 60, 44});
    exchangeButton->setTitle("兑换");
    exchangeButton->titleLabel()->setFont(style::standardFont());
    exchangeButton->setTitleColor(ui::Color::whiteColor());
    exchangeButton->setBackgroundColor(style::exchange());
    exchangeButton->setCornerRadius(4);
    exchangeButton->addTarget(this, "addCouponBtn", ui::ControlEvent::TouchUpInside,
                              bindWeak(*this, &CouponViewController::addCouponBtn));
    entry->addSubview(exchangeButton);

    // The list.
    const double top = style::kBarHeight + kCouponEntryHeight;
    // The table fills the rest of the screen below the entry strip.
    tableView = std::make_shared<ui::TableView>(ui::Rect{0, top, width, height - top});
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    AbsViewController::setExtraCellLineHidden(*tableView);
    // The factory lets dequeue build CouponCells; the cell method still creates one if dequeue
    // gives none.
    tableView->registerCellFactory(CouponCell::kReuseIdentifier,
                                   [](const std::string& id) { return std::make_shared<CouponCell>(id); });
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    // Only the user's own list pages; the order list has no pull-to-refresh or load-more controls.
    if (mine) {
        refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &CouponViewController::refreshTableList));
        refreshHeader->attachTo(*tableView);
        refreshFooter = ui::makeRefresh<ui::RefreshFooter>(bindWeak(*this, &CouponViewController::loadMoreTableList));
        refreshFooter->attachTo(*tableView);
    }
    view()->addSubview(tableView);

    // The user's list starts empty and fills when the first answer arrives; the order list is
    // grouped at once from the coupons the opener passed in.
    if (mine) {
        couponListArray.clear();
        currentPage = 1;
        getCouponListWithPage();
    } else {
        sectionArray = wr::openingSection(couponListArray);
    }
    // The picker starts from the coupon the opener marked as selected.
    picker = wr::CouponPicker(selectedCouponModel);
    // haveMoreData stays false until an answer says otherwise, so pulling up before then only
    // shows the "no more" toast.
    currentPage = 1;
    haveMoreData = false;
}

// ---- Loading ----

void CouponViewController::getCouponListWithPage() {
    // Every load sends its own request; nothing here cancels an earlier one still under way.
    auto request = std::make_shared<NWCoupon>();
    // The page is captured so the answer is applied as the page that was asked for, even if
    // currentPage changes before it arrives.
    const int page = currentPage;
    request->setCompletion(bindWeak(*this, [page](CouponViewController& screen, const ApiAnswer& answer) {
        screen.showPage(page, answer);
    }));
    // A list without coupons tells a failure in their place; only one with coupons to keep is tipped.
    request->showAlert = !couponListArray.empty();
    // An order with a non-empty id asks for its coupons 100 at a time; otherwise the user's
    // coupons come in pages of kCouponPageSize.
    if (ordersCoupons()) {
        request->getOrderCouponListRequestWithPage(std::to_string(page), "100", orderId);
    } else {
        request->couponListRequestWithPage(std::to_string(page), std::to_string(wr::kCouponPageSize));
    }
}

void CouponViewController::showPage(int page, const ApiAnswer& answer) {
    // Both spinners stop whatever the outcome, before any early return.
    if (refreshHeader) refreshHeader->endRefreshing();
    if (refreshFooter) refreshFooter->endRefreshing();
    if (!answer.ok()) {
        // The coupons shown stay; a list with none tells the failure, never "no coupons", and offers to ask again.
        if (couponListArray.empty()) {
            CommonNoDataView::showFailureIn(*tableView, answer.failureTip(),
                                            bindWeak(*this, &CouponViewController::refreshTableList));
        }
        return;
    }
    // An answer without "couponList" counts as a page with no coupons.
    auto coupons = answer.records<OrderCouponModel>("couponList").value_or(std::vector<OrderCouponModel>{});
    // Page 1 replaces the list and tells the picker its indices changed; later pages append.
    if (page == 1) {
        couponListArray.clear();
        picker.listReplaced();
    }
    couponListArray.insert(couponListArray.end(), coupons.begin(), coupons.end());
    // Whether more exists is judged from the total held; the footer's no-more state also weighs
    // the size of this page.
    haveMoreData = wr::haveMoreData(couponListArray.size());
    if (refreshFooter) {
        refreshFooter->setNoMoreData(paging::listComplete(coupons.size(), wr::kCouponPageSize, haveMoreData));
    }
    // The whole list is regrouped after every page, so rows always point into the current
    // couponListArray.
    sectionArray = wr::groupCoupons(couponListArray, appearStyle);
    tableView->reloadData();
    // The empty view appears only after a successful answer leaves the list empty.
    showNoDataView(couponListArray.empty());
}

// The shown list is not cleared here; it is replaced only when page 1 arrives, so a failure keeps
// it.
void CouponViewController::refreshTableList() {
    currentPage = 1;
    getCouponListWithPage();
}

// With nothing more to load, the footer is closed and a toast is shown instead of sending a
// request.
void CouponViewController::loadMoreTableList() {
    if (!haveMoreData) {
        ui::ToastCenter::defaultCenter().postToastWithMessage("没有更多数据");
        if (refreshFooter) refreshFooter->endRefreshingWithNoMoreData();
        return;
    }
    // The next page is computed from how many coupons are held, not by adding one to currentPage.
    currentPage = wr::nextPage(couponListArray.size());
    getCouponListWithPage();
}

// The placeholder text "暂无优惠券" is shown over the table when show is true and hidden otherwise.
void CouponViewController::showNoDataView(bool show) { CommonNoDataView::showIn(*tableView, show, kCouponEmptyText); }

// ---- Redeeming a code, scanning, rules ----

void CouponViewController::addCouponBtn() {
    // Surrounding whitespace is trimmed, so a code of spaces only gets the "enter a code" tip and
    // no request.
    const std::string code = getStringByTrimming(couponTextField->text());
    if (code.empty()) return progressHUD->showMessageTip("请输入优惠券码", view());
    auto request = std::make_shared<NWCoupon>();
    // On failure the typed code stays in the field so it can be sent again.
    request->setCompletion(bindWeak(*this, [](CouponViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) {
            screen.progressHUD->showMessageTip(answer.failureTip(), screen.view());
            // The code may have been redeemed all the same: the list shows whether its coupon came.
            if (answer.answerLost()) screen.refreshTableList();
            return;
        }
        // The field is cleared only after a successful redemption, and the list reloads so the new
        // coupon shows.
        screen.couponTextField->setText("");
        // The server's word on the redemption ("兑换成功"), as the scanner shows it for a scanned code.
        if (!Extensions::isEmpty(answer.message)) screen.progressHUD->showMessageTip(answer.message, screen.view());
        screen.refreshTableList();
    }));
    request->activateCouponRequestWithCouponCode(code);
}

// The scanner is opened in its coupon mode; it does the redemption itself.
void CouponViewController::scanBtnAction() {
    auto scanner = std::make_shared<QrCodeViewController>();
    scanner->qrCodeEnteType = QrCodeEnterTypeCoupon;
    push(scanner);
}

void CouponViewController::useRule() {
    push(std::make_shared<RuleViewController>());
}

// ---- Binding ----

void CouponViewController::onRightButtonAction() {
    // A confirm with no action means the order keeps the coupon it already has, so the screen
    // simply closes.
    const auto confirm = picker.confirm();
    if (confirm.action == wr::CouponPicker::Confirm::Action::None) {
        if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
        return;
    }
    // A missing order id is sent as an empty string; the coupon id and action type come from the
    // picker's decision.
    bindOrUnbindCouponWithOrderId(orderId.value_or(""), confirm.couponId, confirm.actionType());
}

void CouponViewController::bindOrUnbindCouponWithOrderId(const std::string& order, const std::string& yhqId,
                                                         const std::string& actionType) {
    auto request = std::make_shared<NWCoupon>();
    // On success the payment and order screens are told to reload before this screen closes; on
    // failure it stays open.
    request->setCompletion(bindWeak(*this, [](CouponViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) {
            ui::ToastCenter::defaultCenter().postToastWithMessage(answer.failureTip());
            // The request layer told it; the binding may have been made all the same: the payment screen under
            // this one and this list show the coupon the order holds now.
            if (answer.answerLost()) {
                notify::post(notify::ReloadPayVC);
                screen.refreshTableList();
            }
            return;
        }
        notify::post(notify::ReloadPayVC);
        notify::post(notify::ReloadOrder);
        if (auto* navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
    }));
    request->couponBindOrUnbindWithOrderId(order, yhqId, actionType);
}

// ---- Rows ----

std::optional<std::size_t> CouponViewController::couponAt(const ui::IndexPath& indexPath) const {
    // Section, row and list index are each bounds-checked, so a stale section entry yields nothing
    // instead of reading past couponListArray.
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(sectionArray.size())) return std::nullopt;
    const auto& rows = sectionArray[static_cast<std::size_t>(indexPath.section)].rows;
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(rows.size())) return std::nullopt;
    const std::size_t at = rows[static_cast<std::size_t>(indexPath.row)];
    if (at >= couponListArray.size()) return std::nullopt;
    return at;
}

// The description wraps in the screen width less 55 points at size 13; the row height and
// fitDescription both use this value.
double CouponViewController::descriptionHeight(const OrderCouponModel& coupon) const {
    const double width = ui::Application::shared().screenBounds().width();
    return calculateTextHeight(coupon.descriptions.value_or(""), width - 55, 13);
}

// A section index out of range has no rows.
long CouponViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    if (section < 0 || section >= static_cast<long>(sectionArray.size())) return 0;
    return static_cast<long>(sectionArray[static_cast<std::size_t>(section)].rows.size());
}

double CouponViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto at = couponAt(indexPath);
    // A row with no coupon gets the height for an empty description.
    return wr::couponRowHeight(at ? descriptionHeight(couponListArray[*at]) : 0);
}

std::shared_ptr<ui::TableViewCell> CouponViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& indexPath) {
    // A dequeued cell of another type fails the cast and is replaced by a new CouponCell.
    auto cell = std::dynamic_pointer_cast<CouponCell>(table.dequeueReusableCellWithIdentifier(CouponCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<CouponCell>(CouponCell::kReuseIdentifier);
    const auto at = couponAt(indexPath);
    // A row that maps to no coupon is returned blank.
    if (!at) return cell;
    const OrderCouponModel& coupon = couponListArray[*at];
    cell->configWithModel(coupon);
    cell->fitDescription(descriptionHeight(coupon));
    // The ticket picture depends on both the coupon's state and the mode.
    cell->cellBgImv->setImage(ui::imageNamed(wr::couponPicture(coupon.couponState, appearStyle)));
    // The check mark appears only in order mode, and only where the picker says.
    cell->selectImage->setHidden(appearStyle != wr::kOrderCoupons || !picker.showsCheck(couponListArray, *at));
    return cell;
}

std::shared_ptr<ui::View> CouponViewController::tableViewViewForHeaderInSection(ui::TableView& table, long section) {
    const double width = table.frame().width();
    // 30 points high, matching the header height reported to the table.
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, width, 30});
    header->setBackgroundColor(style::paper());
    auto title = std::make_shared<ui::Label>(ui::Rect{30, 0, 100, 30});
    if (section >= 0 && section < static_cast<long>(sectionArray.size())) {
        title->setText(sectionArray[static_cast<std::size_t>(section)].title);
    }
    title->setFont(style::captionFont());
    title->setTextColor(style::ink());
    header->addSubview(title);
    // A 1-point rule on the header's last line, inset 15 points on each side.
    auto line = std::make_shared<ui::View>(ui::Rect{15, 29, width - 30, 1});
    line->setBackgroundColor(style::frameLine());
    header->addSubview(line);
    return header;
}

std::shared_ptr<ui::View> CouponViewController::tableViewViewForFooterInSection(ui::TableView& table, long) {
    // A clear 15-point spacer, matching the footer height reported to the table.
    auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, table.frame().width(), 15});
    footer->setBackgroundColor(ui::Color::clear());
    return footer;
}

void CouponViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // The row is deselected at once, so no highlight remains.
    table.deselectRowAtIndexPath(indexPath, false);
    // Only the order list reacts to taps; the user's own list ignores them.
    if (appearStyle != wr::kOrderCoupons) return;
    const auto at = couponAt(indexPath);
    if (!at) return;
    // The whole table reloads after a tap, because picking one coupon can clear the check on
    // another row.
    picker.tap(couponListArray, *at);
    table.reloadData();
}

}  // namespace mulan
