#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/DriverScoreRules.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"
#include "screen/CommonWebViewController.h"

namespace mulan {

// A driving record row: the time badge on the time line, the car, the record's score, the three driving events
// and the four trip figures. The list sets cellType, then the record, then isMostRecently.
class DriveDataCell : public ui::TableViewCell {
public:
    static constexpr double kHeight = 284;
    explicit DriveDataCell(const std::string& reuseIdentifier);
    std::string className() const override { return "DriveDataCell"; }

    long cellType = 1;  // 1 renter record, 2 owner record
    std::optional<DriverDataModel> driverDataModel;
    bool isMostRecently = false;
    std::shared_ptr<ui::Label> timeLable;
    std::shared_ptr<ui::Label> carName;
    std::shared_ptr<ui::Label> scoreLabel;
    std::vector<std::shared_ptr<ui::Label>> eventValues;  // content1Labe … content3Labe
    std::vector<std::shared_ptr<ui::Label>> tripValues;   // content1Labe2 … content4Labe2

    void setCellType(long type) { cellType = type; }
    void setDriverDataModel(const DriverDataModel& record);
    void setIsMostRecently(bool first);

private:
    std::shared_ptr<ui::View> figureBox(const std::vector<std::string>& titles, const ui::Rect& frame,
                                        std::vector<std::shared_ptr<ui::Label>>& values);
};

// The tips of an empty record list: type 1 renter records, 2 owner records, 3 a user who is not an authenticated
// renter.
class DriverScoreNotDataTipsView : public ui::View {
public:
    DriverScoreNotDataTipsView(const ui::Rect& frame, int withViewType);
    std::string className() const override { return "DriverScoreNotDataTipsView"; }
    int viewType;
};

// The explanation of the driving score: the service's page in the page component.
class ScoreInstructionViewController : public CommonWebViewController {
public:
    ScoreInstructionViewController();
    std::string className() const override { return "ScoreInstructionViewController"; }
};

// The signed-in user's driving score: the score with its ring, the three part levels, sharing and the rules, and
// the driving records page by page (renter records, and for any user but a renter-only one, owner records on a
// second tab).
class DriverScoreViewController : public AbsViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    DriverScoreViewController() { setTitle("驾驶评分"); }
    std::string className() const override { return "DriverScoreViewController"; }

    std::optional<DriveScoreModel> driveScoreModel;
    int currentSelectedTag = drivescore::kRenterTag;
    std::vector<DriverDataModel> driverDataArray;
    long long currentPage = 1;
    long long total = 0;

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::RefreshFooter> refreshFooter;
    std::shared_ptr<ui::View> headerView;
    std::shared_ptr<ui::Label> currentScoreLabel;
    std::shared_ptr<ui::Label> idleTimeScoreLabel;
    std::shared_ptr<ui::Label> breaksCountScoreLabel;
    std::shared_ptr<ui::Label> rapidCountScoreLabel;
    std::shared_ptr<ui::Label> tripMileageLabel;
    std::shared_ptr<ui::ImageView> circleImageView;
    std::shared_ptr<ui::Button> renterBtn;
    std::shared_ptr<ui::Button> carOwnerBtn;
    std::shared_ptr<ui::View> selectedLine;
    std::shared_ptr<ui::View> topTabView;
    std::shared_ptr<ui::Button> topTabRenterBtn;
    std::shared_ptr<ui::Button> topTabCarOwnerBtn;
    std::shared_ptr<ui::View> topTarSelectedLine;
    std::shared_ptr<ui::Label> topTipsLabel;
    std::shared_ptr<ui::Button> authRentBtn;

    void viewDidLoad() override;
    void onRightButtonPress() override { onRightShareButtonClick(); }
    void getDriveScores();
    void getDriveDataList();
    void footerRereshing();
    void recordBtnDidPressed(int tag);
    void showNoDataView(bool show, const std::string& failure = "");
    void authBtnDidPressed();
    void onRightShareButtonClick();
    void tipsClick();
    bool isRenterOnly() const;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return DriveDataCell::kHeight;
    }
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

private:
    void setUptableView();
    std::shared_ptr<ui::View> headerViewForTableView();
    std::shared_ptr<ui::View> footerViewForTableView();
    void addTabRow(ui::View& parent, double top, std::shared_ptr<ui::Button>& renter, std::shared_ptr<ui::Button>& owner,
                   std::shared_ptr<ui::View>& line);
    void circleImageViewAnimations();
};

}  // namespace mulan
