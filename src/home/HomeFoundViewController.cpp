/*
 * Runs the "发现" screen: a full-height table of the selected city's home scenes below the bar, one
 * 210-point picture row each. viewDidLoad builds the table and its pull-to-refresh, then fetches;
 * each refresh calls getFeatureList again. On success the list is replaced and reloaded. On
 * failure the shown list stays, and an empty list gets a failure view with a retry. A tap hands
 * the scene to each HomeViewController on the navigation stack.
 */
#include "home/HomeFoundViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWHomeService.h"
#include "Utils/RemoteImage.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "controls/Style.h"
#include "home/HomeViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Refresh.h"
#include "rules/SearchListRules.h"
#include "screen/AbsNavigationBar.h"

namespace mulan {

namespace {
// The row's picture stands this much lower than the row, leaving a gap above each picture.
constexpr double kFoundRowDrop = 15;
}  // namespace

HomeFoundCell::HomeFoundCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    // The row has no selection highlight and a clear background, so only the picture shows.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    bgImageView = std::make_shared<ui::ImageView>();
    bgImageView->setContentMode(ui::ContentMode::AspectFill);
    bgImageView->setClipsToBounds(true);
    contentView()->addSubview(bgImageView);
}

std::shared_ptr<HomeFoundCell> HomeFoundCell::cellWithTableView(ui::TableView& tableView) {
    auto cell = std::dynamic_pointer_cast<HomeFoundCell>(tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier));
    // A new cell is made when the table has none to reuse or the reused one is another type.
    return cell ? cell : std::make_shared<HomeFoundCell>();
}

void HomeFoundCell::setModel(const HomeScenesModel& scene) {
    model = scene;
    // Without a usable path, the picture is asked to load the empty string.
    bgImageView->setImageWithURL(remoteImage::imageURLWithPath(scene.backImg).value_or(""));
}

void HomeFoundCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = ui::Application::shared().screenBounds().width();
    // Inset 10 on each side; on a 375-point screen the picture spans 10–365 across, starts 15 down
    // and is 200 high.
    bgImageView->setFrame({10, kFoundRowDrop, width - 20, kRowHeight - 10});
}

void HomeFoundViewController::viewDidLoad() {
    // The base screen is set up before the bar title is added.
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("发现");
    setupChildView();
    // Fetched only after setupChildView, because the completion uses the table and the refresh
    // header.
    getFeatureList();
}

void HomeFoundViewController::setupChildView() {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    homeScenesTableView = std::make_shared<ui::TableView>(
        ui::Rect{0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight});
    homeScenesTableView->setBackgroundColor(ui::Color::clear());
    homeScenesTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    homeScenesTableView->setDataSource(weakOf(*this));
    homeScenesTableView->setTableDelegate(weakOf(*this));
    // A pull on the list runs getFeatureList again.
    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &HomeFoundViewController::getFeatureList));
    refreshHeader->attachTo(*homeScenesTableView);
    view()->addSubview(homeScenesTableView);
}

void HomeFoundViewController::getFeatureList() {
    auto features = std::make_shared<NWHomeService>();
    features->setCompletion(bindWeak(*this, [](HomeFoundViewController& screen, const ApiAnswer& answer) {
        // Ends the pull animation on success and failure alike.
        screen.refreshHeader->endRefreshing();
        if (!answer.ok()) {
            // The topics shown stay; a page with none tells the failure in their place, with a new ask.
            if (screen.homeScenesArray.empty()) {
                CommonNoDataView::showFailureIn(*screen.homeScenesTableView, answer.failureTip(),
                                                bindWeak(screen, &HomeFoundViewController::getFeatureList));
            }
            return;
        }
        // A success clears any failure view left on the table.
        CommonNoDataView::showIn(*screen.homeScenesTableView, false, "");
        // An answer without "tIndexScenes" leaves an empty list, which shows no rows and no
        // failure view.
        screen.homeScenesArray = answer.records<HomeScenesModel>("tIndexScenes").value_or(std::vector<HomeScenesModel>{});
        screen.homeScenesTableView->reloadData();
    }));
    features->showAlert = !homeScenesArray.empty();  // a page without topics tells a failure in their place
    // The topics are asked for by the selected city's name, the same on each refresh.
    features->getFeatureListRequest(selectedCityName(*globalModel));
}

long HomeFoundViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(homeScenesArray.size());
}

std::shared_ptr<ui::TableViewCell> HomeFoundViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    auto cell = HomeFoundCell::cellWithTableView(table);
    cell->setModel(homeScenesArray[static_cast<std::size_t>(path.row)]);
    return cell;
}

double HomeFoundViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return HomeFoundCell::kRowHeight;
}

void HomeFoundViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, false);
    // Guards against a row beyond the list, for example after a reload shortened it.
    if (static_cast<std::size_t>(path.row) >= homeScenesArray.size()) return;
    // Copied, so the scene stays valid whatever the home screen does with this screen's list while
    // it opens.
    const HomeScenesModel scene = homeScenesArray[static_cast<std::size_t>(path.row)];
    auto* navigation = navigationController();
    // Without a navigation stack there is no home screen to open the scene through.
    if (!navigation) return;
    // The scene opens through the home screen, as its tile does; the discover list stays under what it opens.
    const auto stackNow = navigation->viewControllers();  // what the home screen opens joins the stack
    for (const auto& screen : stackNow) {
        if (auto home = std::dynamic_pointer_cast<HomeViewController>(screen)) home->touchButtonActions(scene);
    }
}

}  // namespace mulan
