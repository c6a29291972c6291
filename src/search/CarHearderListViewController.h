#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableView.h"
#include "rules/CarPageList.h"
#include "screen/AbsViewController.h"
#include "search/CommonListHeadView.h"
#include "search/SearchHotBrandView.h"

namespace mulan {

class ApiAnswer;
class JXRefreshHeader;
namespace ui {
class RefreshFooter;
}

// The cars of a home scene, ten a page in one of four sort orders, as large photo rows or compact rows. By
// `fromType`: 0 the scene's hot brands, with the brand strip above the list filtering it; 1 monthly rent (prices per
// month, the detail opened for monthly rent) and 2 a daily scene, both with the scene's banner above the list.
class CarHearderListViewController : public AbsViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public CommonListHeadViewDelegate,
                                     public SearchHotBrandViewDelegate {
public:
    static constexpr const char* kLargeRow = "carlistcell";
    static constexpr const char* kSmallRow = "cellSmall";
    static constexpr double kBannerMargin = 20;
    static constexpr double kBrandHeaderHeight = 120;
    static constexpr double kBrandStripHeight = 100;

    CarHearderListViewController();
    std::string className() const override { return "CarHearderListViewController"; }

    // Inputs, set before the push.
    std::optional<std::string> titleStr;  // the bar title
    std::optional<std::string> sceneId;
    int fromType = 0;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void headerRereshing();
    void footerRereshing();

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    void listHeadView(CommonListHeadView& head, int commonListType) override;
    void listHeadView(CommonListHeadView& head, long previousSelectIndex, long currentSelectIndex) override;
    void searchHotBrandViewDidSelectBrand(const SearchListBrandModel& brand) override;

    CarPageList list{CarPageList::sceneList()};  // the rows (`tableArray`), `currentPage` and `total`
    std::string orderType = "1";
    std::string categoryId;  // "" all brands
    bool isSmall = false;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
    std::shared_ptr<ui::RefreshFooter> refreshFooter;
    std::shared_ptr<CommonListHeadView> listHead;
    std::shared_ptr<SearchHotBrandView> hotBrandView;

private:
    void getCarList(const CarPageList::Request& request);
    void didLoadCars(const CarPageList::Request& request, const ApiAnswer& answer);
    void addBannerHeader(const std::string& bannerImg);
    void addHotBrandHeader();
    void setBarTitle(const std::string& title);
};

}  // namespace mulan
