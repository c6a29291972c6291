#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/SearchModels.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class JXRefreshHeader;

// A discover row: the scene's large picture.
class HomeFoundCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "homeFoundCell";
    static constexpr double kRowHeight = 210;

    explicit HomeFoundCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "HomeFoundCell"; }
    // A reused row of the table, or a new one.
    static std::shared_ptr<HomeFoundCell> cellWithTableView(ui::TableView& tableView);

    void setModel(const HomeScenesModel& scene);
    void layoutSubviews() override;

    HomeScenesModel model;
    std::shared_ptr<ui::ImageView> bgImageView;
};

// The discover list ("发现"): the selected city's home scenes as large pictures; a tap opens the scene as the
// home screen's tile does.
class HomeFoundViewController : public AbsViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    HomeFoundViewController() { setTitle("发现"); }
    std::string className() const override { return "HomeFoundViewController"; }

    void viewDidLoad() override;
    void setupChildView();
    void getFeatureList();

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    std::vector<HomeScenesModel> homeScenesArray;
    std::shared_ptr<ui::TableView> homeScenesTableView;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
};

}  // namespace mulan
