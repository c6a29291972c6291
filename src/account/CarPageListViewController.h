#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "platform/ui/TableView.h"
#include "rules/CarPageList.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
class JXRefreshHeader;
namespace ui {
class RefreshFooter;
}

// The screen of a car list that grows ten cars a page: the favourites and the cars of a scene, a topic or an
// activity. It holds the table of large car rows with pull-to-refresh and pull-up, the empty-list view and the tap
// that opens a car's detail; a subclass names its look and sends the request of a page, and the paging rules of
// CarPageList decide what each answer does.
class CarPageListViewController : public AbsViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    // How the list looks.
    struct Look {
        ui::Color background;    // the table's
        bool separators = false;  // single lines between rows, none under the last
        bool unableRentOverlay = false;  // "平台下线" / "暂不出租" over a car that cannot be rented
        bool noDataAfterFailure = true;  // a failed answer also decides the empty-list view
    };

    CarPageListViewController(CarPageList::Style style, Look look);

    void viewDidLoad() override;
    void headerRereshing();
    void footerRereshing();
    void showNoDataView(bool show);

    // The cars shown, in the server's order.
    const std::vector<CarModel>& tableArray() const { return paging.rows; }

    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    CarPageList paging;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
    std::shared_ptr<ui::RefreshFooter> refreshFooter;

protected:
    // Sends the request of one page; its completion hands the answer to didLoadPage.
    virtual void sendPage(const CarPageList::Request& request) = 0;
    // The bar title, and what an answer that brought cars tells besides them.
    virtual std::string barTitle() const = 0;
    virtual void didTakeCars(const ApiAnswer&) {}
    // Before the car's detail opens.
    virtual void willOpenCar(const CarModel&) {}

    // Applies the answer to `request`, whose cars are the records under "data"."<listKey>".
    // `measuredFromPhone`: the position sent was the phone's; a distance from anywhere else (the city's centre) is
    // not shown as the car's distance from the user.
    void didLoadPage(const CarPageList::Request& request, const ApiAnswer& answer, const char* listKey,
                     bool measuredFromPhone = true);

private:
    void configureTableView();

    Look look_;
};

}  // namespace mulan
