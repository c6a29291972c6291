/*
 * Shows the wallet's bills grouped into foldable months, under a title that opens a filter menu. A
 * choice goes through chooseFilter, tabClicked and getOrderData. The answer comes back to
 * showBills, which drops it unless its filter is still shownFilter. displayArray holds the fetched
 * bills and dataArray their month groups from walletrules; the table's sections, rows and headers
 * all read dataArray. The menu lives on menuLayer, a full-screen layer that stays hidden until the
 * title is tapped.
 */
#include "payment/SettingPaymentDetailsViewController.h"

#include <cmath>

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWPersonCenter.h"
#include "controls/CommonNoDataView.h"
#include "controls/MenuView.h"
#include "controls/Style.h"
#include "payment/MonthSectionHeader.h"
#include "payment/PaymentDetailsCell.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Transform.h"

namespace mulan {

namespace {

namespace wr = walletrules;

// The analytics events of the three filters; the first has an empty id.
constexpr const char* kBillFilterEvents[] = {"", "checksmoney", "checkcost"};

// The current time is passed to billHeaderTitle with each month's key; it is read afresh every
// time a header is built.
double billNow() { return platform::Services::current().clock().now(); }

}  // namespace

void SettingPaymentDetailsViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    const ui::Rect screen = ui::Application::shared().screenBounds();

    // The title is the filter shown, with an arrow; a tap opens the menu.
    const ui::Rect titleArea = mCustomBar()->titleLabel->frame();
    // The bar's own title is emptied, so only the tappable label drawn over the same area shows.
    mCustomBar()->titleLabel->setText("");
    // The label keeps the bar title's x and width but takes its own y of 20 and height of 44.
    titleLabel = std::make_shared<ui::Label>(ui::Rect{titleArea.x(), 20, titleArea.width(), 44});
    titleLabel->setText(menuArray[0]);
    titleLabel->setFont(style::largeFont());
    titleLabel->setTextColor(style::ink());
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    titleLabel->setUserInteractionEnabled(true);
    titleLabel->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        bindWeak(*this, [](SettingPaymentDetailsViewController& bills, ui::GestureRecognizer&) { bills.changeCity(); })));
    mCustomBar()->addSubview(titleLabel);
    // The arrow is placed in the label's coordinates, 50 points right of its centre, beside the
    // filter name.
    titleArrow = std::make_shared<ui::ImageView>(ui::Rect{titleArea.width() / 2 + 50, 16, 12, 12});
    titleArrow->setImage(ui::imageNamed("common_arrow_blue_down"));
    titleLabel->addSubview(titleArrow);

    // The first filter is fetched at once, before any menu choice; shownFilter also starts at 0.
    tabClicked(0);

    tableView = std::make_shared<ui::TableView>(
        ui::Rect{0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight});
    tableView->setBackgroundColor(style::paper());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    tableView->setShowsVerticalScrollIndicator(false);
    AbsViewController::setExtraCellLineHidden(*tableView);
    tableView->registerCellFactory(PaymentDetailsCell::kReuseIdentifier,
                                   [](const std::string& id) { return std::make_shared<PaymentDetailsCell>(id); });
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);

    // The menu layer covers the whole screen, bar included, until a choice or a tap beside the menu closes it.
    menuLayer = std::make_shared<ui::ImageView>(ui::Rect{0, 0, screen.width(), screen.height()});
    menuLayer->setImage(ui::imageNamed("common_bg_black"));
    menuLayer->setUserInteractionEnabled(true);
    menuLayer->setHidden(true);
    // The up arrow sits at the bar's lower edge, centred under the title, above the menu.
    auto arrowUp = std::make_shared<ui::ImageView>(ui::Rect{screen.width() / 2 - 10, style::kBarHeight, 20, 10});
    arrowUp->setImage(ui::imageNamed("home_sort_arrow_up"));
    menuLayer->addSubview(arrowUp);
    // The menu is 150 points wide, centred on the screen, with one button for each title in
    // menuArray.
    menuView = std::make_shared<MenuView>(ui::Rect{screen.width() / 2 - 75, 73, 150, 132}, menuArray);
    menuView->setCornerRadius(2);
    // Opaque on its own ground: at any alpha the bills under the menu would read through its titles.
    menuView->setBackgroundColor(style::mist());
    menuView->setBorderWidth(1);
    menuView->setBorderColor(ui::Color::clear());
    for (const auto& item : menuView->buttons) {
        // Each button gets a 1-point grey line along its top as a divider. The line takes no
        // touches, so taps still reach the button.
        auto line = std::make_shared<ui::View>(ui::Rect{0, 0, 150, 1});
        line->setBackgroundColor(style::grey());
        line->setUserInteractionEnabled(false);
        item->addSubview(line);
    }
    menuView->setClickBlock(bindWeak(*this, [](SettingPaymentDetailsViewController& bills, long index) {
        bills.chooseFilter(index);
    }));
    menuLayer->addSubview(menuView);
    menuLayer->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        bindWeak(*this, [](SettingPaymentDetailsViewController& bills, ui::GestureRecognizer& tap) {
            // The tap point is taken in menuLayer's coordinates, the same space as menuView's
            // frame, so taps on the menu itself leave the layer open for the menu's buttons.
            if (!bills.menuView->frame().contains(tap.locationInView(bills.menuLayer.get()))) bills.onHideCityView();
        })));
    view()->addSubview(menuLayer);
}

void SettingPaymentDetailsViewController::changeCity() {
    menuLayer->setHidden(false);
    // A half turn points the arrow up while the menu is open.
    ui::setTransform(*titleArrow, ui::AffineTransform::rotation(M_PI));
    tableView->reloadData();
}

void SettingPaymentDetailsViewController::onHideCityView() {
    menuLayer->setHidden(true);
    // The identity transform turns the arrow back down, and its image is set again as well.
    ui::setTransform(*titleArrow, ui::AffineTransform::identity());
    titleArrow->setImage(ui::imageNamed("common_arrow_blue_down"));
}

void SettingPaymentDetailsViewController::chooseFilter(long index) {
    // An out-of-range index does nothing: no event, no fetch and no title change.
    if (index < 0 || index >= static_cast<long>(menuArray.size())) return;
    platform::AnalyticsService::shared().event(kBillFilterEvents[index], {});
    tabClicked(index);
    titleLabel->setText(menuArray[static_cast<std::size_t>(index)]);
    onHideCityView();
}

void SettingPaymentDetailsViewController::tabClicked(long index) {
    // The old bills are dropped and shownFilter moves at once, so showBills ignores any answer
    // still coming for the previous filter. dataArray keeps the old months until the new answer
    // arrives.
    displayArray.clear();
    shownFilter = index;
    getOrderData(index);
}

void SettingPaymentDetailsViewController::getOrderData(long index) {
    auto request = std::make_shared<NWPersonCenter>();
    // The filter index is captured so the answer can be matched to the filter it was asked for.
    request->setCompletion(bindWeak(*this, [index](SettingPaymentDetailsViewController& bills, const ApiAnswer& answer) {
        bills.showBills(index, answer);
    }));
    request->showAlert = false;  // every filter starts without rows: a failure is told in their place
    // Asks for page "1" only, with kBillLimit as the size and the bill type that selectType maps
    // from the filter.
    request->userBillListRequestWithBillType(wr::selectType(index), "1", std::to_string(wr::kBillLimit));
}

void SettingPaymentDetailsViewController::showBills(long filter, const ApiAnswer& answer) {
    if (filter != shownFilter) return;  // an answer for a filter chosen away from
    // A success whose bills cannot be read is a damaged answer, never "no bills".
    auto read = answer.ok() ? answer.records<BillRecordModel>("billRecord") : std::nullopt;
    if (read) {
        // On success, the new bills replace the old ones and are regrouped by month. An empty list
        // gives no sections and, below, the no-data view.
        displayArray = std::move(*read);
        dataArray = wr::groupBills(displayArray);
        tableView->reloadData();
    } else {
        // The months of the filter chosen away from go; the failure is told in place of this one's.
        dataArray.clear();
        tableView->reloadData();
        // The retry asks again for this same filter. Returning here means showNoDataView is not
        // called on a failure.
        return CommonNoDataView::showFailureIn(*tableView, answer.unusableTip(),
                                               bindWeak(*this, [filter](SettingPaymentDetailsViewController& bills) {
                                                   bills.getOrderData(filter);
                                               }));
    }
    showNoDataView(displayArray.empty());
}

void SettingPaymentDetailsViewController::buttonAction(long section) {
    // toggleMonth reports whether a month's folding changed, and the table is reloaded only then.
    if (wr::toggleMonth(dataArray, section)) tableView->reloadData();
}

void SettingPaymentDetailsViewController::showNoDataView(bool show) {
    CommonNoDataView::showIn(*tableView, show, "暂未有相关数据");
}

long SettingPaymentDetailsViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return wr::shownRows(dataArray, section);
}

std::shared_ptr<ui::TableViewCell> SettingPaymentDetailsViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<PaymentDetailsCell>(
        table.dequeueReusableCellWithIdentifier(PaymentDetailsCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<PaymentDetailsCell>(PaymentDetailsCell::kReuseIdentifier);
    // The section and row index dataArray and the group's entries directly.
    const auto& group = dataArray[static_cast<std::size_t>(indexPath.section)];
    cell->configWithModel(group.entries[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

std::shared_ptr<ui::View> SettingPaymentDetailsViewController::tableViewViewForHeaderInSection(ui::TableView& table,
                                                                                              long section) {
    // A tap on the header toggles this section's month through buttonAction, with the section
    // captured when the header is built.
    return monthSectionHeader(table.frame().width(),
                              wr::billHeaderTitle(dataArray[static_cast<std::size_t>(section)].key, billNow()), section,
                              this, bindWeak(*this, [section](SettingPaymentDetailsViewController& bills, ui::Control&) {
                                  bills.buttonAction(section);
                              }));
}

}  // namespace mulan
