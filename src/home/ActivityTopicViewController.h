#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/SearchModels.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class JXRefreshHeader;

// A topic row: the topic's cover picture.
class ActivityTopicCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ActivityTopicCell";

    explicit ActivityTopicCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "ActivityTopicCell"; }
    // The row's height and its picture's height on a screen `width` wide.
    static double rowHeight(double width);
    static double pictureHeight(double width);

    void setFeature(const FeatureModel& feature);
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> topicImageView;
};

// The featured topics of the selected city as pictures; a tap opens the topic's car list.
class ActivityTopicViewController : public AbsViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    ActivityTopicViewController() = default;
    std::string className() const override { return "ActivityTopicViewController"; }

    std::optional<std::string> titleStr;  // the bar title

    void viewDidLoad() override;
    void addTableView();
    void getFeatureList();
    void showNoDataView(bool show);

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    // The topics, or nothing while no list has come.
    std::optional<std::vector<FeatureModel>> tableArray;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
};

}  // namespace mulan
