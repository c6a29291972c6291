/*
 * Lists one brand's models, reloaded on each appearance. In single-choice mode a pick goes back
 * through typeCompletion and the screen pops; in multiple-choice mode models and the whole brand
 * are added to `selection` and shown in the strip. The bar, the optional strip, the optional
 * no-limit row and the table are stacked, each pushing the next one down. Refusals from the
 * selection rules are shown as messages, and accepted changes reload the strip.
 */
#include "search/CarTypeViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWSearch.h"
#include "controls/JXProgressHUD.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ToastCenter.h"
#include "search/CarPickerViews.h"
#include "search/CarSelectionStrip.h"
#include "search/SearchViewController.h"

namespace mulan {

namespace {
}

CarTypeViewController::CarTypeViewController() { setTitle("选择车型"); }

void CarTypeViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    mCustomBar()->setNavigationBarButtonHidden(false, true);
    const ui::Rect screen = ui::Application::shared().screenBounds();
    double top = style::kBarHeight;
    if (isFromNeedRentCarPlan) {
        selectedView = std::make_shared<CarSelectionStrip>(screen.width());
        selectedView->setFrame({0, top, screen.width(), CarSelectionStrip::kHeight});
        // A tap on a close button goes to onBrandCarTypeClick, which removes the entry and reloads
        // the strip.
        selectedView->onClose = bindWeak(*this, [](CarTypeViewController& self, std::size_t index) {
            self.onBrandCarTypeClick(index);
        });
        view()->addSubview(selectedView);
        top += CarSelectionStrip::kHeight;
    }
    // The no-limit row is offered to the search screen and the car-need form, never to the add-car step.
    const auto* navigation = navigationController();
    const bool fromSearch = navigation && navigation->firstViewControllerOfType<SearchViewController>();
    const bool hasParent = brand && brand->parentId;
    // The row is left out only when the brand has a parentId and the screen is neither under
    // search nor in multiple-choice mode.
    if (!hasParent || fromSearch || isFromNeedRentCarPlan) {
        auto row = CarPickerViews::noLimitRow({0, top, screen.width(), style::kRowHeight}, "不限车型");
        row->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &CarTypeViewController::onNoLimitAction));
        noLimitView = row;
        view()->addSubview(row);
        top += style::kRowHeight;
    }
    // The table takes the height left below whatever rows are stacked above it.
    tableView = std::make_shared<ui::TableView>(ui::Rect{0, top, screen.width(), screen.height() - top});
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    AbsViewController::setExtraCellLineHidden(*tableView);
    view()->addSubview(tableView);
}

void CarTypeViewController::viewWillAppear(bool animated) {
    AbsViewController::viewWillAppear(animated);
    // Falls back to the default title when there is no brand or its name is missing or empty.
    mCustomBar()->addNavigationBarTitle(brand && brand->cateName && !brand->cateName->empty() ? *brand->cateName
                                                                                              : "选择车型");
    // Reloaded on each appearance so the strip shows whatever `selection` holds when the screen is
    // pushed again.
    if (isFromNeedRentCarPlan && selectedView) selectedView->load(selection);
    getCarCategoryMethod();
}

void CarTypeViewController::getCarCategoryMethod() {
    // Cleared and shown empty before the request because answers append to listArray; without
    // this, the previous brand's models would remain.
    listArray.clear();
    if (tableView) tableView->reloadData();
    auto request = std::make_shared<NWSearch>();
    request->setCompletion(bindWeak(*this, &CarTypeViewController::didLoadModels));
    // Without a brand, the request is sent with no category id.
    request->carCategoryRequestWithCategoryId(brand ? brand->id : std::nullopt);
}

void CarTypeViewController::didLoadModels(const ApiAnswer& answer) {
    // On failure the list stays empty and only a toast is shown.
    if (!answer.ok()) {
        ui::ToastCenter::defaultCenter().postToastWithMessage("未获取到列表信息");
        return;
    }
    auto models = answer.records<CarTypeModel>("carCategory").value_or(std::vector<CarTypeModel>{});
    listArray.insert(listArray.end(), models.begin(), models.end());
    tableView->reloadData();
}

void CarTypeViewController::chose(const std::optional<CarTypeModel>& model) {
    // Without a completion, a choice does nothing and the screen stays.
    if (!typeCompletion) return;
    typeCompletion(model);
    // The opener returns to its own screen in the block; step back only when this screen is still on top.
    auto* navigation = navigationController();
    if (navigation && navigation->topViewController().get() == this) navigation->popViewControllerAnimated(true);
}

void CarTypeViewController::refused(const std::optional<std::string>& reason) {
    // A refusal reason is shown and the selection is left as it was; on success the strip is
    // reloaded.
    if (reason) return showMessage(*reason);
    if (selectedView) selectedView->load(selection);
}

void CarTypeViewController::onNoLimitAction() {
    // Single-choice mode returns the whole brand as nullopt; multiple-choice mode adds the brand
    // itself, and does nothing when there is no brand.
    if (!isFromNeedRentCarPlan) return chose(std::nullopt);
    if (brand) refused(selection.addBrand(*brand));
}

void CarTypeViewController::onBrandCarTypeClick(std::size_t index) {
    // An index past the end of the selection is ignored, with no message.
    if (!selection.remove(index)) return;
    selectedView->load(selection);
    showMessage("删除成功");
}

long CarTypeViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(listArray.size());
}

std::shared_ptr<ui::TableViewCell> CarTypeViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& path) {
    return CarPickerViews::nameCell(table, kReuseIdentifier,
                                    listArray[static_cast<std::size_t>(path.row)].cateName.value_or(""));
}

void CarTypeViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    const CarTypeModel model = listArray[static_cast<std::size_t>(path.row)];
    // In single-choice mode a tap picks the model and leaves; in multiple-choice mode it only adds
    // the model, subject to the limit and the duplicate rules.
    if (!isFromNeedRentCarPlan) return chose(model);
    refused(selection.addModel(model));
}

}  // namespace mulan
