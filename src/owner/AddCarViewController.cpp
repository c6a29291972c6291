/*
 * Drives the add-car wizard. viewDidLoad places the step indicator under the navigation bar. It
 * then either opens the base-information step for a new car, or loads the existing car's record,
 * whose merged states pick the step through showStep. Each step view is built by addBaseInfoView,
 * nextStepAction or commitReviewAction. Each of these drops any earlier copy of its own view (and,
 * for the later steps, the view of the step before), fills the stepFrame area below the indicator,
 * and sets the indicator to 1, 2 or 3. Every step view reads carDetailModel, so it must be set
 * before a step is built.
 */
#include "owner/AddCarViewController.h"

#include "Services/Models/AnswerParts.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWCarManage.h"
#include "Utils/Extensions.h"
#include "controls/Style.h"
#include "misc/HelpViewController.h"
#include "owner/AddCarTopView.h"
#include "owner/CarInfoReviewView.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"

namespace mulan {

void AddCarViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("上传车辆");
    mCustomBar()->rightButton->setImage(ui::imageNamed("leftSlider_help"));
    mCustomBar()->rightButton->setHidden(false);

    const double width = ui::Application::shared().screenBounds().width();
    topView = std::make_shared<AddCarTopView>(ui::Rect(0, AbsNavigationBar::kHeight, width, AddCarTopView::kHeight));
    // Step 1 is marked even while an existing car loads, until the answer picks the real step.
    topView->updateTopTips(1);
    view()->addSubview(topView);

    // A car with an id is loaded from the server and its states choose the step; without one the
    // model is reset to empty records, including an empty category, before the first step reads
    // it.
    if (!Extensions::isEmpty(carDetailModel.id)) {
        getCarDetailInfo();
    } else {
        carDetailModel = CarDetailModel{};
        carDetailModel.tCarCategory = CarCategoryModel{};
        addBaseInfoView();
    }
    // Each AddCarRefreshInfo notification runs the load again, so the step is rebuilt from the
    // fresh states.
    notify::observe(weakOf(*this).lock(), notify::AddCarRefreshInfo, &AddCarViewController::getCarDetailInfo);
}

// The area below the navigation bar and the indicator: with a 64-point bar, the 90-point indicator
// and a 667-point screen, the frame starts at 154 and is 513 high.
ui::Rect AddCarViewController::stepFrame() const {
    const auto screen = ui::Application::shared().screenBounds();
    const double top = AbsNavigationBar::kHeight + AddCarTopView::kHeight;
    return ui::Rect(0, top, screen.width(), screen.height() - top);
}

void AddCarViewController::getCarDetailInfo() {
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [](AddCarViewController& wizard, const ApiAnswer& answer) {
        // A failed answer leaves the current model and step as they are.
        if (!answer.ok()) return;
        CarDetailModel car = answer.record<CarDetailModel>("car").value_or(CarDetailModel{});
        // When a finish record is present, its six review states and notes overwrite those of the
        // "car" record; the "car" record read as CarPictures supplies the map images only when it
        // has them.
        if (auto finish = answer.record<CarKindFinishModel>()) {
            car.carBaseInfoState = finish->carBaseInfoState;
            car.carCertificatePicState = finish->carCertificatePicState;
            car.carHeadPicState = finish->carHeadPicState;
            car.finishState = finish->finishState;
            car.carCertificateDesc = finish->carCertificateDesc;
            car.carHeadPicDesc = finish->carHeadPicDesc;
        }
        if (auto photos = answer.record<CarPictures>("car").value_or(CarPictures{}).mapimages) {
            car.mapImages = std::move(photos);
        }
        wizard.carDetailModel = std::move(car);
        wizard.showStep(ownercars::stepFor(wizard.carDetailModel));
    }));
    // An unset id is sent as an empty string.
    request->carManageDetaiRequestWithCarId(carDetailModel.id.value_or(""));
}

void AddCarViewController::showStep(ownercars::AddCarStep step) {
    using ownercars::AddCarStep;
    // Both review cases open the same review view and differ only in isFormerTrial, which must be
    // set before commitReviewAction reads it; None leaves the current step showing.
    switch (step) {
        case AddCarStep::BaseInfo: addBaseInfoView(); break;
        // Reaching step 2 from a loaded car also logs the next-click event, since nextStepAction
        // always sends it.
        case AddCarStep::MoreInfo: nextStepAction(); break;
        case AddCarStep::ReviewInProgress:
            isFormerTrial = false;
            commitReviewAction();
            break;
        case AddCarStep::ReviewNotPassed:
            isFormerTrial = true;
            commitReviewAction();
            break;
        case AddCarStep::None: break;
    }
}

void AddCarViewController::addBaseInfoView() {
    if (baseInfoView) baseInfoView->removeFromSuperview();
    // The current carDetailModel is handed over at creation, so the view starts from the model as
    // it stands.
    baseInfoView = AddCarBaseInfoView::initWithFrame(stepFrame(), AddCarBaseInfoView::kWizardMode, carDetailModel);
    auto self = std::static_pointer_cast<AddCarViewController>(weakOf<ui::ViewController>(*this).lock());
    // The wizard is both the delegate that receives the step's next action and its parent
    // controller.
    baseInfoView->setDelegate(self);
    baseInfoView->setParentVC(self);
    view()->addSubview(baseInfoView);
    topView->updateTopTips(1);
}

void AddCarViewController::nextStepAction() {
    platform::AnalyticsService::shared().event("OwnerCertification_CarBaseInfo_NextClick");
    if (baseInfoView) baseInfoView->removeFromSuperview();
    // The base view is dropped, so a later return to step 1 builds a fresh one from
    // carDetailModel.
    baseInfoView.reset();
    if (moreInfoView) moreInfoView->removeFromSuperview();
    moreInfoView = AddCarMoreInfoView::initWithFrame(stepFrame());
    auto self = std::static_pointer_cast<AddCarViewController>(weakOf<ui::ViewController>(*this).lock());
    moreInfoView->setCarDetailModel(carDetailModel);
    moreInfoView->setDelegate(self);
    moreInfoView->setParentVC(self);
    view()->addSubview(moreInfoView);
    topView->updateTopTips(2);
    // Cleared here, so a review opened from this step shows the in-progress variant unless
    // showStep sets it again.
    isFormerTrial = false;
}

void AddCarViewController::commitReviewAction() {
    if (moreInfoView) moreInfoView->removeFromSuperview();
    moreInfoView.reset();
    if (infoReviewView) infoReviewView->removeFromSuperview();
    // isFormerTrial picks the review variant and is fixed when the view is created.
    infoReviewView = CarInfoReviewView::initWithFrame(stepFrame(), isFormerTrial);
    infoReviewView->setCarDetailModel(carDetailModel);
    infoReviewView->parentVC = std::static_pointer_cast<AbsViewController>(weakOf<ui::ViewController>(*this).lock());
    view()->addSubview(infoReviewView);
    // Step 3 also stands for a review that did not pass.
    topView->updateTopTips(3);
}

void AddCarViewController::rightAction() {
    // Only car states that helpEvent maps to an event are logged; the help page opens in every
    // case, with paramStr "1".
    if (auto event = ownercars::helpEvent(carDetailModel.carState)) platform::AnalyticsService::shared().event(*event);
    auto help = std::make_shared<HelpViewController>();
    help->paramStr = "1";
    push(help);
}

}  // namespace mulan
