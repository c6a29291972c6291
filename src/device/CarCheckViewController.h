#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Services/Models/Mapping.h"
#include "controls/AbsCell.h"
#include "device/CarCheckRules.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class CommonNoDataView;

// A row of the car check: the system's name and result, its icon, and either its range bar with a pointer at the
// measured value or, for the fault codes, the count button.
class CarCheckCell : public AbsCell {
public:
    static constexpr double kHeight = 140;
    explicit CarCheckCell(const std::string& reuseIdentifier);
    std::string className() const override { return "CarCheckCell"; }

    std::shared_ptr<ui::Button> condtion;   // the range bar, or the fault-code count button
    std::shared_ptr<ui::Label> directiveLabel;  // the value on the pointer
    std::function<void(ui::Button& tipButton)> buttonAction;
    // What a tap on the fault-code button does (the list sets it for that row only).
    std::function<void()> conditionAction;

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> resultLabel;
    std::shared_ptr<ui::ImageView> iconView;
    std::shared_ptr<ui::Label> iconLabel;
    std::shared_ptr<ui::Label> lowerLabel;
    std::shared_ptr<ui::Label> upperLabel;
    std::shared_ptr<ui::ImageView> directiveView;
    std::shared_ptr<ui::Button> tipButton;

    void configueContentWithModel(const CarCheckModel& model);
};

// The last check of a car's in-car device: the verdict, the check's time and four rows (battery, engine, cooling,
// fault codes), with the way to the fault codes, the monthly statistics, the car's position and the help centre.
// The opener sets the car.
class CarCheckViewController : public AbsViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    static constexpr double kHeaderHeight = 387;
    static constexpr double kBottomHeight = 40;

    CarCheckViewController() { setTitle("JXBot数据"); }
    std::string className() const override { return "CarCheckViewController"; }

    mapping::Text carId;
    std::optional<JXBotCarDetectionModel> detection;
    std::shared_ptr<ui::View> headerView;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<CommonNoDataView> noDataView;
    std::shared_ptr<ui::View> tipsPopup;

    void viewDidLoad() override;
    void onRightButtonPress() override { rightBtnClicked(); }
    void getTheCarDetectionData();
    int judgeCurrentCarCheckState() const;
    void bottomBtnDidPressed(int tag);
    void showAlertViewWithIndexPath(int row);
    void cancleAction();
    void buttonClicked();
    void rightBtnClicked();

    long numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return CarCheckCell::kHeight;
    }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 0.1; }

private:
    void CreatHeadView();
    void configureTableView();
    void noDataTips(const std::string& failure = "");
    void creatBottomTwoBtn();
};

}  // namespace mulan
