#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

namespace platform {
struct SocialLoginResponse;
}

// The settings: password, WeChat binding, rating, feedback, about us, the version and logging out, in two groups.
class SettingViewController : public AbsViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
public:
    // A row: its title and the operation a tap runs.
    struct Row {
        std::string content;
        std::string selector;
    };

    // The rows are decided here, the WeChat row among them.
    SettingViewController();
    std::string className() const override { return "SettingViewController"; }

    void viewDidLoad() override;

    // Whether the user's WeChat binding ("isBindWeiXin") reads as true.
    static bool isBoundToWechat();

    void updateAction();
    void wechatAction();
    void appraiseAction();
    void adviseAction();
    void aboutUsAction();
    void currentVersionAction();
    void logoutAction();

    long numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    std::vector<std::vector<Row>> dataArray;
    std::shared_ptr<ui::TableView> tableView;

private:
    void unbindWechat();
    void socialLoginAnswered(const platform::SocialLoginResponse& response);
    void logOut();
};

}  // namespace mulan
