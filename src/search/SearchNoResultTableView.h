#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "platform/ui/TableView.h"

namespace mulan {

class BlockButton;

namespace ui {
class NavigationController;
}

// The online-service banner: the button "客服推荐" and a line under it. Its owner sets the button's click block.
class ContactView : public ui::View {
public:
    explicit ContactView(const ui::Rect& frame);
    std::string className() const override { return "ContactView"; }

    std::shared_ptr<BlockButton> contactButton;
};

// The explanation above the suggested cars: a picture, why nothing was found and how to find more.
class SearchNoResultHeaderView : public ui::View {
public:
    static constexpr const char* kExplanation =
        "暂无合适的车辆，可能的原因:\n1.高峰时段，车辆被提前抢光了\n2.时间和地点，不方便车主交接车\n";

    SearchNoResultHeaderView();
    std::string className() const override { return "SearchNoResultHeaderView"; }
};

// The page a search that found nothing shows in place of its list: the explanation, the suggested cars as compact
// rows under "猜您还喜欢", and the online-service banner. A row opens the car's detail and the banner the
// customer-service chat (type "1"), both on the navigation stack the page was made for.
class SearchNoResultTableView : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "cellSmall";

    // Made by the search result list with the answer's suggested cars.
    static std::shared_ptr<SearchNoResultTableView> initWithCarModels(
        std::vector<CarModel> carModels, const std::shared_ptr<ui::NavigationController>& navigation);
    std::string className() const override { return "SearchNoResultTableView"; }

    const std::vector<CarModel> carModels;
    std::shared_ptr<ContactView> contactView;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 40; }
    double tableViewHeightForFooterInSection(ui::TableView&, long) override { return 25; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    SearchNoResultTableView(std::vector<CarModel> carModels, std::weak_ptr<ui::NavigationController> navigation);

private:
    void openOnlineService();
    std::weak_ptr<ui::NavigationController> navigation_;
};

}  // namespace mulan
