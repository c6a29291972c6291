#pragma once

#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "owner/AddCarBaseInfoView.h"
#include "owner/AddCarMoreInfoView.h"
#include "owner/OwnerCarRules.h"
#include "screen/AbsViewController.h"

namespace mulan {

class AddCarTopView;
class CarInfoReviewView;

// The add-car wizard: the four-step indicator and one step at a time (base information, more information, review).
// A new car (no id) starts at the base information at once; an existing car is loaded and its states choose the
// step. "AddCarRefreshInfo" loads it again.
class AddCarViewController : public AbsViewController, public AddCarBaseInfoDelegate, public AddCarMoreInfoDelegate {
public:
    AddCarViewController() { setTitle("上传车辆"); }
    std::string className() const override { return "AddCarViewController"; }

    CarDetailModel carDetailModel;  // the opener sets the id of a car to go on with
    std::shared_ptr<AddCarTopView> topView;
    std::shared_ptr<AddCarBaseInfoView> baseInfoView;
    std::shared_ptr<AddCarMoreInfoView> moreInfoView;
    std::shared_ptr<CarInfoReviewView> infoReviewView;
    bool isFormerTrial = false;

    void viewDidLoad() override;
    void onRightButtonPress() override { rightAction(); }
    void rightAction();
    void getCarDetailInfo();
    void addBaseInfoView();
    void nextStepAction() override;
    void commitReviewAction() override;

private:
    ui::Rect stepFrame() const;
    void showStep(ownercars::AddCarStep step);
};

}  // namespace mulan
