/*
 * Lists the service's car brands in letter sections with an index, and refilters them from the
 * full list as the search text changes. carArray keeps every brand from one category request,
 * tempData the filtered subset, and grouping is rebuilt from tempData before each reload. A tapped
 * brand goes to brandCompletion or to the shared model screen, which is given the mode and the
 * selection first. In the car-need mode the strip and the delegate follow the selection, which is
 * copied back from the model screen on each reappearance.
 */
#include "search/CarBrandViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWSearch.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ToastCenter.h"
#include "search/CarPickerViews.h"
#include "search/CarSelectionStrip.h"
#include "search/CarTypeViewController.h"

namespace mulan {

namespace {
// Sections without brands get height 0 instead, so empty letters take no space.
constexpr double kSectionHeader = 25;
}

// One model screen is made here and reused for every tapped brand, so its selection survives
// between pushes and is read back in viewWillAppear.
CarBrandViewController::CarBrandViewController() : typeViewController(std::make_shared<CarTypeViewController>()) {
    setTitle("车辆品牌");
}

void CarBrandViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    mCustomBar()->addNavigationBarTitle("车辆品牌");
    const ui::Rect screen = ui::Application::shared().screenBounds();
    // Views stack downwards from below the bar; top grows by each one's height, so the table takes
    // whatever height remains.
    double top = style::kBarHeight;

    // configureSearchBar
    searchBar = std::make_shared<ui::SearchBar>(ui::Rect{0, top, screen.width(), ui::SearchBar::kHeight});
    searchBar->setPlaceholder("请输入关键字");
    searchBar->setDelegate(weakOf(*this));
    view()->addSubview(searchBar);
    top += ui::SearchBar::kHeight;

    // Only the car-need mode gets the strip and a right button titled "不限品牌"; the other modes add
    // a no-limit row instead, and only when brandCompletion is set, since the row reports through
    // it.
    if (isFromNeedRentCarPlan) {
        selectedView = std::make_shared<CarSelectionStrip>(screen.width());
        selectedView->setFrame({0, top, screen.width(), CarSelectionStrip::kHeight});
        // Closing a strip entry removes that entry from the selection by its index.
        selectedView->onClose = bindWeak(*this, [](CarBrandViewController& self, std::size_t index) {
            self.onBrandCarTypeClick(index);
        });
        view()->addSubview(selectedView);
        top += CarSelectionStrip::kHeight;
        mCustomBar()->rightButton->setTitle("不限品牌");
        mCustomBar()->setNavigationBarButtonHidden(false, false);
    } else {
        mCustomBar()->setNavigationBarButtonHidden(false, true);
        if (brandCompletion) {
            auto row = CarPickerViews::noLimitRow({0, top, screen.width(), style::kRowHeight}, "不限品牌");
            row->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &CarBrandViewController::onNoLimitAction));
            noLimitView = row;
            view()->addSubview(row);
            top += style::kRowHeight;
        }
    }

    tableView = std::make_shared<ui::TableView>(ui::Rect{0, top, screen.width(), screen.height() - top});
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);

    auto request = std::make_shared<NWSearch>();
    request->setCompletion(bindWeak(*this, &CarBrandViewController::didLoadBrands));
    request->carCategoryRequestWithCategoryId(std::string("0"));
    // Groups whatever tempData holds now, so the table has its sections before the brand answer
    // arrives.
    getCarBrandData();
}

void CarBrandViewController::viewWillAppear(bool animated) {
    AbsViewController::viewWillAppear(animated);
    // Only the car-need mode shares a selection with the model screen.
    if (!isFromNeedRentCarPlan) return;
    // The model picker may have added or removed entries.
    selection = typeViewController->selection;
    loadSelectedView();
}

void CarBrandViewController::didLoadBrands(const ApiAnswer& answer) {
    // On failure the list stays as it is and only a toast is shown.
    if (!answer.ok()) {
        ui::ToastCenter::defaultCenter().postToastWithMessage("未获取到列表信息");
        return;
    }
    // A missing or unreadable "carCategory" list counts as no brands.
    auto brands = answer.records<CarBrandModel>("carCategory").value_or(std::vector<CarBrandModel>{});
    carArray.insert(carArray.end(), brands.begin(), brands.end());
    // The filtered copy restarts as the whole list, so a search text typed earlier is applied
    // again only when it next changes.
    tempData = carArray;
    getCarBrandData();
}

void CarBrandViewController::getCarBrandData() {
    grouping = CarPickerRules::group(tempData);
    if (tableView) tableView->reloadData();
}

void CarBrandViewController::loadSelectedView() {
    if (selectedView) selectedView->load(selection);
    auto listener = delegate.lock();
    if (!listener) return;
    if (selection.empty()) listener->nolimitSelected();
    listener->selectedCarBrandDone(selection.names, selection.ids, selection.parentIds);
}

void CarBrandViewController::onNoLimitAction() {
    if (!brandCompletion) return;
    brandCompletion(std::nullopt);
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void CarBrandViewController::onRightButtonPress() {
    // The right button acts only in the car-need mode; it reports no limit and leaves the
    // selection unchanged.
    if (!isFromNeedRentCarPlan) return;
    if (auto listener = delegate.lock()) listener->nolimitSelected();
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void CarBrandViewController::onBrandCarTypeClick(std::size_t index) {
    // remove returns false when it removed nothing, and then nothing is redrawn or reported.
    if (!selection.remove(index)) return;
    loadSelectedView();
    showMessage("删除成功");
}

long CarBrandViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(grouping.sections.size());
}

long CarBrandViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return static_cast<long>(grouping.sections[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> CarBrandViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& path) {
    const auto& brand = grouping.sections[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)];
    return CarPickerViews::nameCell(table, kReuseIdentifier, brand.cateName.value_or(""));
}

std::vector<std::string> CarBrandViewController::sectionIndexTitlesForTableView(ui::TableView&) {
    return {grouping.indexTitles.begin(), grouping.indexTitles.end()};
}

long CarBrandViewController::tableViewSectionForSectionIndexTitle(ui::TableView&, const std::string& title, long) {
    // An empty title or an unknown one answers -1. For example, titles {"A","B","D"} and "D" give
    // 2.
    if (title.empty()) return -1;
    for (std::size_t i = 0; i < grouping.indexTitles.size(); ++i) {
        if (grouping.indexTitles[i] == title) return static_cast<long>(i);
    }
    return -1;
}

double CarBrandViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    return grouping.sections[static_cast<std::size_t>(section)].empty() ? 0 : kSectionHeader;
}

std::shared_ptr<ui::View> CarBrandViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    if (grouping.sections[static_cast<std::size_t>(section)].empty()) return nullptr;
    auto header = std::make_shared<ui::View>();
    header->setBackgroundColor(style::sectionPaper());
    auto letter = std::make_shared<ui::Label>(ui::Rect{15, 0, 100, kSectionHeader});
    // The letter is taken by section position from CarBrandModel::kIndexLetters, so section k
    // shows the k-th letter of that table whatever indexTitles holds.
    letter->setText(std::string(1, CarBrandModel::kIndexLetters[static_cast<std::size_t>(section)]));
    letter->setFont(style::titleFont());
    letter->setTextColor(ui::Color::black());
    header->addSubview(letter);
    return header;
}

void CarBrandViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    const CarBrandModel brand =
        grouping.sections[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)];
    // The shared model screen gets this screen's mode and selection before each use.
    typeViewController->isFromNeedRentCarPlan = isFromNeedRentCarPlan;
    typeViewController->selection = selection;
    // In the precise search the brand is reported first. The screen then closes, unless the model
    // screen also has a typeCompletion, in which case its models are pushed.
    if (brandCompletion) {
        brandCompletion(brand);
        if (!typeViewController->typeCompletion) {
            if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
            return;
        }
    }
    typeViewController->brand = brand;
    push(typeViewController);
}

void CarBrandViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (searchBar) searchBar->resignFirstResponder();
}

void CarBrandViewController::searchBarTextDidChange(ui::SearchBar&, const std::string& text) {
    // Each change refilters the full carArray rather than the previous result, so deleting
    // characters widens the list again.
    tempData = CarPickerRules::filter(carArray, text);
    getCarBrandData();
}

void CarBrandViewController::searchBarSearchButtonClicked(ui::SearchBar& bar) { bar.resignFirstResponder(); }

}  // namespace mulan
