#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "Services/Models/SearchModels.h"
#include "platform/outside/Location.h"
#include "platform/ui/TableView.h"
#include "rules/SearchListRules.h"
#include "screen/AbsViewController.h"
#include "search/CommonListHeadView.h"

namespace mulan {

class ApiAnswer;
class JXRefreshHeader;
class SearchNoResultTableView;
namespace ui {
class RefreshFooter;
}

// The cars that match a set of search conditions, ten a page, in one of four sort orders, as large photo rows or
// compact rows. It takes one location fix of its own before the first request; a search that finds nothing shows
// the suggested cars (the no-result page) or an empty-list view.
class SearchCarListViewController : public AbsViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public CommonListHeadViewDelegate,
                                    public platform::LocationManagerDelegate {
public:
    static constexpr const char* kLargeRow = "carlistcell";
    static constexpr const char* kSmallRow = "carlistcellSmall";

    SearchCarListViewController();
    std::string className() const override { return "SearchCarListViewController"; }

    // The conditions the list shows cars for, shared with the opener (the list writes its sort order); set before
    // the screen is pushed.
    void setSearchModel(std::shared_ptr<CustomSearchModel> model) { searchModel = std::move(model); }
    std::shared_ptr<CustomSearchModel> searchModel;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Pull down, pull up.
    void headerRereshing();
    void footerRereshing();
    // Lays the empty-list view over the table (true) or takes it away (false).
    void showNoDataView(bool show);

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    void listHeadView(CommonListHeadView& head, int commonListType) override;
    void listHeadView(CommonListHeadView& head, long previousSelectIndex, long currentSelectIndex) override;

    void didUpdateToLocation(platform::LocationManager& manager, const platform::Location& newLocation,
                             const std::optional<platform::Location>& oldLocation) override;
    void didFailWithError(platform::LocationManager& manager, const platform::LocationError& error) override;

    std::vector<CarModel> tableArray;
    SearchListPaging paging;
    bool isSmall = false;
    std::optional<SearchPosition> position;  // worked out at the first request, then kept
    std::shared_ptr<platform::LocationManager> locationManager;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
    std::shared_ptr<ui::RefreshFooter> refreshFooter;
    std::shared_ptr<CommonListHeadView> listHead;
    std::shared_ptr<SearchNoResultTableView> noResultView;

private:
    void getUserPositionMethod();
    void locationSettled();
    void getCarList(SearchListPaging::Request request);
    void didLoadCars(SearchListPaging::Request request, const ApiAnswer& answer);
    void applyRowMode();
    // Lays an empty-list view with these texts over the table, in place of any other.
    void showPlaceholder(const std::string& text, const std::string& subtext);

    bool located_ = false;
};

}  // namespace mulan
