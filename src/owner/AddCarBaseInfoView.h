#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Services/Models/CarModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace mulan {

class AbsViewController;
class ApiAnswer;
class ChoosePlateNumberCell;

class AddCarBaseInfoDelegate {
public:
    virtual ~AddCarBaseInfoDelegate() = default;
    // The base information was saved in the wizard: go on to the next step.
    virtual void nextStepAction() = 0;
};

// The car's base information: plate, registration year, brand and model, gearbox and displacement (and the seat
// count of a listed car in edit mode). Wizard mode (0) saves and hands over to the next step; edit mode (1) loads
// the car, saves and closes its screen. Fields are locked while the car is in review or listed.
class AddCarBaseInfoView : public ui::View,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::TextFieldDelegate {
public:
    static constexpr int kWizardMode = 0;
    static constexpr int kEditMode = 1;
    static constexpr double kRowHeight = 55;

    // `record` is the host's record, which the form reads and writes and which outlives the form.
    static std::shared_ptr<AddCarBaseInfoView> initWithFrame(const ui::Rect& frame, int baseInfoType,
                                                             CarDetailModel& record);
    AddCarBaseInfoView(const ui::Rect& frame, int baseInfoType, CarDetailModel& record);
    std::string className() const override { return "AddCarBaseInfoView"; }

    CarDetailModel& carDetailModel;
    int baseInfoType = kWizardMode;
    std::weak_ptr<AddCarBaseInfoDelegate> delegate;
    std::weak_ptr<AbsViewController> parentVC;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> nextStepButton;  // absent in edit mode for a car in review or listed
    std::optional<std::string> tempShortPlateStr;  // the picked (or stored) prefix
    std::string tempPlateNumStr;                   // the characters as last entered or shown
    bool showsSeats = false;
    std::set<int> markedRows;   // rows marked red by a failed save
    std::optional<ui::Color> plateColor;  // grey after a passed plate check, red after a refused one

    void setParentVC(const std::shared_ptr<AbsViewController>& parent) { parentVC = parent; }
    void setDelegate(const std::shared_ptr<AddCarBaseInfoDelegate>& wizard) { delegate = wizard; }

    void getDetailInfo();
    void theTimeOfRegister(long row);
    void theBrandOfCar(long row);
    void theTypeOfGearBox(long row);
    void theSweptVolume(long row);
    void plateNumActiom();
    void nextStepAction();

    long numberOfSectionsInTableView(ui::TableView&) override { return showsSeats ? 6 : 5; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 8; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    bool textField(ui::TextField& field, ui::Range range, const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    void build();
    // The value row's text: the name of the field's value, or "请设置".
    std::string valueText(int row) const;
    bool sheetIsOpen() const;
    void showSheet(int row, const char* event, const char* title, const std::vector<std::string>& rows,
                   const char* defaultsKey);
    void checkPlate();
    void tip(const std::string& text);
    std::shared_ptr<ChoosePlateNumberCell> plateCell() const;
};

}  // namespace mulan
