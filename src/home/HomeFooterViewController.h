#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace mulan {

// The home list's footer: "为您推荐" (the cars recommended near the request position) and, when there are any,
// "最近浏览" (the user's recently viewed cars) closed by a line that counts them. The home screen fills
// carListArray and places the table under its own list; a tapped car opens its detail on the home's stack.
class HomeFooterViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    HomeFooterViewController();
    std::string className() const override { return "HomeFooterViewController"; }

    std::shared_ptr<ui::TableView> tableView;
    std::vector<std::vector<CarModel>> carListArray;  // 0: recommended; 1: recently viewed, when any
    // The screen whose navigation stack the car details go on.
    std::weak_ptr<ui::ViewController> hostViewController;

    void viewDidLoad() override;
    static std::string getUserAuthenID();

    long numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 50; }
    double tableViewHeightForFooterInSection(ui::TableView&, long section) override { return section == 1 ? 50 : 0; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
};

}  // namespace mulan
