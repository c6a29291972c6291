/*
 * Shows the cars under the home list as a fixed-height table with one section per inner vector of
 * carListArray. Section 0 is headed "为您推荐" with a star, section 1 is headed "最近浏览" with an eye,
 * and section 1 gets a footer counting its cars. Cells are NearByDetailCell, registered under
 * "CellSmall" in viewDidLoad, so viewDidLoad must run before the table asks for rows. A tap logs
 * an analytics event, writes the scene fields of the global model, builds the car's detail screen
 * and pushes it on the host's navigation stack.
 */
#include "home/HomeFooterViewController.h"

#include "Services/Singleton/JXSingleton.h"
#include "cardetail/OpenCarDetail.h"
#include "controls/NearByDetailCell.h"
#include "controls/Style.h"
#include "home/HomeRules.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "screen/AbsViewControllerToolbox.h"

namespace mulan {

namespace {

constexpr const char* kCellIdentifier = "CellSmall";

// Read on each call, so headers and row heights follow the current screen width.
double homeFooterViewControllerScreenWidth() { return ui::Application::shared().screenBounds().width(); }

// A one-point rule drawn with the shared line picture, used on both sides of each header and
// footer title.
std::shared_ptr<ui::ImageView> line(const ui::Rect& frame) {
    auto view = std::make_shared<ui::ImageView>(frame);
    view->setImage(ui::imageNamed("search_car_line_02"));
    return view;
}

}  // namespace

HomeFooterViewController::HomeFooterViewController() : tableView(std::make_shared<ui::TableView>()) {}

void HomeFooterViewController::viewDidLoad() {
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    tableView->setSeparatorInset({0, -10, 0, 0});
    tableView->setScrollEnabled(false);
    tableView->setTilesOnlyWhereShown(true);  // laid out at the height of all its rows under the home list
    tableView->setBackgroundColor(style::paper());
    AbsViewControllerToolbox::setExtraCellLineHidden(*tableView);
    tableView->registerCellFactory(kCellIdentifier,
                                   [](const std::string& id) { return std::make_shared<NearByDetailCell>(id); });
    // The table holds this controller only weakly, as both its data source and its delegate.
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);
}

std::string HomeFooterViewController::getUserAuthenID() { return AbsViewControllerToolbox::getUserAuthenID(); }

// With a single inner vector, only the recommended section exists and no footer is drawn.
long HomeFooterViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(carListArray.size());
}

long HomeFooterViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    // Sections come from numberOfSectionsInTableView, so the index is always inside carListArray.
    return static_cast<long>(carListArray[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> HomeFooterViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    // static_pointer_cast depends on the factory registered for "CellSmall" always making a
    // NearByDetailCell.
    auto cell = std::static_pointer_cast<NearByDetailCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(kCellIdentifier, indexPath));
    cell->setBackgroundColor(ui::Color::whiteColor());
    cell->setCarModel(carListArray[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

double HomeFooterViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return home::carRowHeight(homeFooterViewControllerScreenWidth());
}

std::shared_ptr<ui::View> HomeFooterViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    // Places items across width w. On a 375-point screen the left rule runs 10–137.5, the icon
    // starts at 147.5, the title at 169.5, and the right rule runs 237.5–365, all centred on y 25.
    const double w = homeFooterViewControllerScreenWidth();
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, w, 50});
    header->setBackgroundColor(ui::Color::clear());
    header->addSubview(line({10, 25, w / 2 - 60, 1}));
    header->addSubview(line({w / 2 + 50, 25, w / 2 - 60, 1}));
    auto icon = std::make_shared<ui::ImageView>(ui::Rect{w / 2 - 40, 16, 18, 18});
    icon->setImage(ui::imageNamed(section == 0 ? "home_star" : "home_eye"));
    header->addSubview(icon);
    auto title = std::make_shared<ui::Label>(ui::Rect{w / 2 - 18, 10, 110, 30});
    title->setFont(style::bodyFont());
    title->setTextColor(style::accent());
    title->setText(section == 0 ? "为您推荐" : "最近浏览");
    header->addSubview(title);
    return header;
}

std::shared_ptr<ui::View> HomeFooterViewController::tableViewViewForFooterInSection(ui::TableView&, long section) {
    // Matches tableViewHeightForFooterInSection, which gives 50 only to section 1.
    if (section != 1) return nullptr;
    const double w = homeFooterViewControllerScreenWidth();
    auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, w, 50});
    footer->setBackgroundColor(ui::Color::clear());
    footer->addSubview(line({30, 25, w / 2 - 110, 1}));
    footer->addSubview(line({w / 2 + 80, 25, w / 2 - 110, 1}));
    auto label = std::make_shared<ui::Label>(ui::Rect{w / 2 - 110, 10, 220, 30});
    label->setFont(style::smallFont());
    label->setTextColor(style::grey());
    label->setTextAlignment(ui::TextAlignment::Center);
    // The count is the number of recently viewed cars; three cars give "以上是您最近浏览的3辆车".
    label->setText("以上是您最近浏览的" + std::to_string(carListArray[1].size()) + "辆车");
    footer->addSubview(label);
    return footer;
}

void HomeFooterViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto& global = JXSingleton::shareInstance().global;
    const std::string identity = getUserAuthenID();
    // Logged as empty when no city is selected or the city has no dicName.
    const std::string city = global.selectedCity ? global.selectedCity->dicName.value_or("") : "";
    platform::AnalyticsService::shared().event(
        "HomePage_RecommendCar", {{"Identity", identity}, {"City", city}, {"City-Identity", city + identity}});
    const bool recommended = indexPath.section == 0;
    // The global scene, click type and analytics key are written before the detail screen is
    // built.
    global.sceneStr = recommended ? "推荐车辆" : "最近浏览";
    global.clickType = 2;
    global.analyticsKey = recommended ? "RecommendCar" : "RecentBrowseCar";
    auto detail = carDetailScreen(carListArray[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)]);
    auto host = hostViewController.lock();
    // With no host, or a host outside a navigation controller, nothing opens, but the event and
    // the global fields are already written.
    if (host && host->navigationController()) host->navigationController()->pushViewController(detail, true);
}

}  // namespace mulan
