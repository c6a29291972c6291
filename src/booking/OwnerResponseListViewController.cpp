/*
 * Shows the signed-in owner the renters' one-key rent requests page by page as card rows, and
 * opens a request's detail screen on tap. viewDidLoad builds the table with pull-down and pull-up
 * refreshers and asks for page 1. loadPage sends the request, and didLoadPage replaces the rows
 * for page 1 or appends them for later pages, then works out whether more pages exist. An empty
 * first page puts the explanation view over the list and retitles the bar; a later first page with
 * rows takes it away again. Reloads from either refresher or the RefreshAkeyOwnerList notification
 * go through headerRereshing or footerRereshing, which set currentPage before calling loadPage.
 */
#include "booking/OwnerResponseListViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWAKeyRent.h"
#include "Services/Singleton/GlobalModel.h"
#include "booking/AKeyProgressView.h"
#include "booking/AKeyRentRules.h"
#include "booking/OwnerResponseDetailViewController.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXProgressHUD.h"
#include "controls/JXRefreshHeader.h"
#include "controls/LabelAndButtonMakers.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Refresh.h"
#include "rules/Paging.h"

namespace mulan {

namespace {

// Builds an image view at the given frame showing the named bundled image; the state picture
// starts with an empty name and gets its image later.
std::shared_ptr<ui::ImageView> ownerResponsePicture(const ui::Rect& frame, const std::string& name) {
    auto view = std::make_shared<ui::ImageView>(frame);
    view->setImage(ui::imageNamed(name));
    return view;
}

// Formats a millisecond timestamp held as text into a date string; a missing or unparseable value
// gives an empty string, so the row shows only its prefix, e.g. "取车时间: ".
std::string ownerResponseTime(const mapping::Text& milliseconds) {
    auto value = AKeyRentRules::milliseconds(milliseconds);
    return value ? AbsViewControllerToolbox::confromDate(*value) : std::string();
}

}  // namespace

// --- Row ---

OwnerResponseListCell::OwnerResponseListCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The table is inset 10 points on each side, so the card is 20 narrower than the screen; its
    // 15-point top offset plus its 204-point height make the 219 the list returns as row height.
    const double width = ui::Application::shared().screenBounds().width() - 20;
    const ui::Color dark = style::ink(), grey = style::grey();
    cardView = ownerResponsePicture({0, 15, width, 204}, "akey_cell_bg");
    cardView->setBackgroundColor(ui::Color::whiteColor());
    contentView()->addSubview(cardView);
    // Adds an empty left-aligned label to the card and returns it so each field can be kept; the
    // text comes later from setCarListModel.
    auto add = [&](const ui::Rect& frame, double size, const ui::Color& color) {
        auto label = JXCustom::labelWithTitle("", frame, size, color, ui::TextAlignment::Left);
        cardView->addSubview(label);
        return label;
    };
    cardView->addSubview(ownerResponsePicture({15, 14, 20, 20}, "akey_car"));
    carNameLabel = add({42, 12, width - 150, 24}, 18, dark);
    plateNumLabel = add({42, 38, width - 150, 18}, 13, grey);
    byCarTimeLabel = add({15, 62, width - 30, 20}, 15, grey);
    backCarTimeLabel = add({15, 84, width - 30, 20}, 15, grey);
    useLongTimeLabel = add({15, 106, width - 30, 20}, 15, grey);
    cardView->addSubview(ownerResponsePicture({15, 134, width - 30, 1}, "login_line"));
    cardView->addSubview(ownerResponsePicture({15, 146, 20, 20}, "akey_head"));
    renterNameLabel = add({42, 144, width - 90, 24}, 18, dark);
    renterDescLabel = add({15, 172, width - 60, 20}, 15, grey);
    cardView->addSubview(ownerResponsePicture({width - 30, 160, 10, 16}, "common_arrow_blue_right"));
    // The state picture sits in the card's top-right corner and is filled by getStateMethod each
    // time the row is configured.
    stateImageView = ownerResponsePicture({width - 97, 0, 97, 95}, "");
    cardView->addSubview(stateImageView);
}

void OwnerResponseListCell::setCarListModel(const AKeyRentSearchCarModel& request) {
    // Every missing field shows as empty text, so a reused row never keeps the previous request's
    // values.
    carNameLabel->setText(request.carName.value_or(""));
    plateNumLabel->setText(request.plateNum.value_or(""));
    byCarTimeLabel->setText("取车时间: " + ownerResponseTime(request.byCarTime));
    backCarTimeLabel->setText("还车时间: " + ownerResponseTime(request.backCarTime));
    useLongTimeLabel->setText("合计租用: " + request.useLongTime.value_or(""));
    renterNameLabel->setText("租客: " + request.renterName.value_or(""));
    renterDescLabel->setText(request.renterDesc.value_or(""));
    getStateMethod(request.state);
}

void OwnerResponseListCell::getStateMethod(const std::optional<std::string>& state) {
    // A state outside 1 to 5 shows no picture, not the one a reused row showed before.
    const auto image = AKeyRentRules::stateImage(state);
    stateImageView->setImage(image ? ui::imageNamed(*image) : platform::Image{});
    stateImageView->setHidden(!image);
}

// --- List ---

void OwnerResponseListViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->setNavigationBarButtonHidden(false, true);  // the explanation button comes with the first rows
    // The screen as a shared pointer, which the notification observer below is given.
    auto self = weakOf(*this).lock();
    const ui::Rect screen = ui::Application::shared().screenBounds();
    // The table is inset 10 points per side and starts under the custom bar, filling the rest of
    // the screen.
    aKeyTableView = std::make_shared<ui::TableView>(
        ui::Rect{10, style::kBarHeight, screen.width() - 20, screen.height() - style::kBarHeight});
    aKeyTableView->setBackgroundColor(ui::Color::clear());
    aKeyTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    aKeyTableView->setShowsVerticalScrollIndicator(false);
    AbsViewController::setExtraCellLineHidden(*aKeyTableView);
    aKeyTableView->registerCellFactory(OwnerResponseListCell::kIdentifier,
                                       [](const std::string&) { return std::make_shared<OwnerResponseListCell>(); });
    aKeyTableView->setDataSource(weakOf(*this));
    aKeyTableView->setTableDelegate(weakOf(*this));
    // Both refreshers call back through weak binds to this screen.
    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &OwnerResponseListViewController::headerRereshing));
    refreshHeader->attachTo(*aKeyTableView);
    refreshFooter = ui::makeRefresh<ui::RefreshFooter>(bindWeak(*this, &OwnerResponseListViewController::footerRereshing));
    refreshFooter->attachTo(*aKeyTableView);
    view()->addSubview(aKeyTableView);

    // The first load always starts from page 1; the notification reload below goes through
    // headerRereshing, which resets to page 1 too.
    currentPage = 1;
    loadPage();
    notify::observe(self, notify::RefreshAkeyOwnerList, [](OwnerResponseListViewController& list) { list.headerRereshing(); });
}

void OwnerResponseListViewController::loadPage() {
    // The page is captured now so the answer is handled as that page even if a refresher changes
    // currentPage before it arrives.
    const unsigned page = currentPage;
    auto request = std::make_shared<NWAKeyRent>();
    request->setCompletion(bindWeak(*this, [page](OwnerResponseListViewController& list, const ApiAnswer& answer) {
        list.didLoadPage(page, answer);
    }));
    request->showAlert = !dataArray.empty();  // a list without requests tells a failure in their place
    // Rows are asked for by the current user's id, with the page number and page size sent as
    // decimal text.
    request->aKeyRentResponseListRequest(globalModel->userModel.id, std::to_string(page),
                                         std::to_string(AKeyRentRules::kOwnerPageSize));
}

void OwnerResponseListViewController::didLoadPage(unsigned page, const ApiAnswer& answer) {
    // Both refreshers are stopped on every answer, whichever one started the load.
    refreshHeader->endRefreshing();
    refreshFooter->endRefreshing();
    if (!answer.ok()) {
        // The requests shown stay; a list with none tells the failure in their place, with a new ask.
        if (dataArray.empty()) {
            CommonNoDataView::showFailureIn(*aKeyTableView, answer.failureTip(),
                                            bindWeak(*this, &OwnerResponseListViewController::headerRereshing));
        }
        return;
    }
    // A successful answer removes any no-data or failure view shown before.
    CommonNoDataView::showIn(*aKeyTableView, false, "");
    // A missing record, or a record without listCar, counts as an empty page.
    auto rows = answer.record<AKeyRentSearchCarListModel>().value_or(AKeyRentSearchCarListModel{}).listCar.value_or(
        std::vector<AKeyRentSearchCarModel>{});
    // Counted before the move below empties rows; the footer test uses this page's own count, not
    // the total.
    const std::size_t pageRows = rows.size();
    // Page 1 replaces everything held, so a pull-down or notification reload drops earlier pages.
    if (page == 1) {
        dataArray = std::move(rows);
        if (dataArray.empty()) {
            mCustomBar()->addNavigationBarTitle("接单说明");
            // The explanation view is built once and reused; it is added only when not already on
            // screen, so repeated empty loads don't stack copies.
            if (!progressView) {
                const ui::Rect screen = ui::Application::shared().screenBounds();
                progressView = AKeyProgressView::make(
                    {0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight});
            }
            if (!progressView->superview()) view()->addSubview(progressView);
            // Returns before the paging update, so haveMoreData keeps its previous value after an
            // empty first page.
            aKeyTableView->reloadData();
            return;
        }
        mCustomBar()->addNavigationBarTitle("老板接张单吧");
        // Only a first page with rows gives the bar's right button its picture and shows it.
        mCustomBar()->rightButton->setImage(ui::imageNamed("akey_mark"));
        mCustomBar()->setNavigationBarButtonHidden(false, false);
        // Requests came after all: the explanation gives the list its place back.
        if (progressView) progressView->removeFromSuperview();
    } else {
        dataArray.insert(dataArray.end(), rows.begin(), rows.end());
    }
    aKeyTableView->reloadData();
    // Whether more pages exist is judged from the total rows held, while the footer's no-more
    // state also weighs this page's row count against the page size.
    haveMoreData = AKeyRentRules::hasMorePages(dataArray.size());
    refreshFooter->setNoMoreData(paging::listComplete(pageRows, AKeyRentRules::kOwnerPageSize, haveMoreData));
}

void OwnerResponseListViewController::headerRereshing() {
    currentPage = 1;
    loadPage();
}

void OwnerResponseListViewController::footerRereshing() {
    // With no more pages no request is sent; the tip and the footer state answer the pull instead.
    if (!haveMoreData) {
        progressHUD->showMessageTip("已经是最后一页了", view());
        refreshFooter->endRefreshingWithNoMoreData();  // the footer says so too, until the next load
        return;
    }
    // The next page number is derived from the rows already held, not by adding one to
    // currentPage.
    currentPage = static_cast<unsigned>(AKeyRentRules::nextPage(dataArray.size()));
    loadPage();
}

void OwnerResponseListViewController::onRightButtonPress() {
    push(std::make_shared<AkeyProgressViewCtonroller>());
}

std::shared_ptr<ui::TableViewCell> OwnerResponseListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    // The cast holds because the factory registered for this identifier in viewDidLoad creates
    // only OwnerResponseListCell.
    auto cell = std::static_pointer_cast<OwnerResponseListCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(OwnerResponseListCell::kIdentifier, indexPath));
    // Rows are counted from dataArray, so the table asks only for indices within it.
    cell->setCarListModel(dataArray[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

void OwnerResponseListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(dataArray.size())) return;
    auto detail = std::make_shared<OwnerResponseDetailViewController>();
    // The detail is given only the request's transitId, empty when missing; nothing else of the
    // row is passed.
    detail->transitId = dataArray[static_cast<std::size_t>(indexPath.row)].transitId.value_or("");
    push(detail);
}

}  // namespace mulan
