/*
 * Shows the owner's management screen for one car. It requests the car's detail by the opener's
 * carId, merges the answer's parts into a new shared CarDetailModel, and then rebuilds the whole
 * scroll view: the header, the three-tab strip, the selected tab's view and, when there is one,
 * the offline banner. The order matters. buildHeader sets headerView, which places the strip and
 * switches later failures to alerts. buildTabStrip makes the prompt dot and selects tab 0. The tab
 * views receive the same record pointer, so any edits they make reach this screen.
 */
#include "owner/CarManageDetailViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWCarManage.h"
#include "Utils/Extensions.h"
#include "Utils/RemoteImage.h"
#include "Utils/TextLayout.h"
#include "cardetail/OpenCarDetail.h"
#include "controls/CommonNoDataView.h"
#include "controls/RateStarView.h"
#include "controls/Style.h"
#include "device/PeccancyListViewController.h"
#include "owner/CarBaseInfoView.h"
#include "owner/CarManageRules.h"
#include "owner/RentDateView.h"
#include "owner/RentSettingView.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/GestureRecognizer.h"

namespace mulan {

namespace {

// Layout sizes in points: header card height, photo width, tab strip height, and the gap between
// the strip and the tab view.
constexpr double kManageHeaderHeight = 101;
constexpr double kManagePhotoWidth = 145;
constexpr double kManageStripHeight = 40;
constexpr double kManageTabGap = 17;

// "有%@人查看过您的车辆": the number dark, the words around it grey.
std::vector<ui::TextRun> countRuns(const std::string& before, const std::string& number, const std::string& after) {
    const ui::Font font = style::captionFont();
    const ui::Color grey = style::grey();
    return {{before, font, grey}, {number, font, style::ink()}, {after, font, grey}};
}

}  // namespace

// The scroll view starts 64 points down, below the custom bar. The observer is registered before
// the first load, so each RefreshCarManageDetailInfo notification reruns the whole
// load-and-rebuild.
void CarManageDetailViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    // The title is the plate number if the opener gave one, otherwise "车辆资料". A load can still
    // fill it in later.
    mCustomBar()->addNavigationBarTitle(carManageModel.plateNum ? *carManageModel.plateNum : std::string("车辆资料"));
    const ui::Rect bounds = view()->bounds();
    scrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, 64, bounds.width(), bounds.height() - 64));
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setClipsToBounds(true);
    view()->addSubview(scrollView);
    notify::observe(std::static_pointer_cast<CarManageDetailViewController>(shared_from_this()),
                    notify::RefreshCarManageDetailInfo, &CarManageDetailViewController::getDetailInfo);
    getDetailInfo();
}

void CarManageDetailViewController::getDetailInfo() {
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [](CarManageDetailViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) {
            // A car shown stays (the request layer tipped the failure); a page without one tells it in its place.
            if (!screen.headerView) {
                CommonNoDataView::showFailureIn(*screen.scrollView, answer.failureTip(),
                                                bindWeak(screen, &CarManageDetailViewController::getDetailInfo));
            }
            return;
        }
        // A missing "car" part still yields a default record, so the page draws with empty fields
        // instead of stopping.
        auto car = std::make_shared<CarDetailModel>(answer.record<CarDetailModel>("car").value_or(CarDetailModel{}));
        // The review states and their descriptions are copied only when that part of the answer is
        // present.
        if (auto finish = answer.record<CarKindFinishModel>()) {
            car->carBaseInfoState = finish->carBaseInfoState;
            car->carCertificatePicState = finish->carCertificatePicState;
            car->carHeadPicState = finish->carHeadPicState;
            car->finishState = finish->finishState;
            car->carCertificateDesc = finish->carCertificateDesc;
            car->carHeadPicDesc = finish->carHeadPicDesc;
        }
        if (auto periods = answer.record<CarPeriods>()) {
            // Each pair maps a field of the periods part onto the same field of the car. A field
            // is copied only when set, so a missing one keeps whatever "car" gave.
            for (auto [from, to] : {std::pair{&CarPeriods::byCarPeriod, &CarDetailModel::byCarPeriod},
                                    std::pair{&CarPeriods::backCarPeriod, &CarDetailModel::backCarPeriod},
                                    std::pair{&CarPeriods::carIntentionCount, &CarDetailModel::carIntentionCount}}) {
                if ((*periods).*from) (*car).*to = (*periods).*from;
            }
        }
        // The photos come under "mapimages".
        if (auto photos = answer.record<CarPictures>("car").value_or(CarPictures{}).mapimages) {
            car->mapImages = std::move(photos);
        }
        screen.carDetailModel = std::move(car);
        screen.offersViolations_ = carmanage::offersViolations(screen.carDetailModel->carState);
        // Each load decides afresh: a car whose state changed loses the button it had.
        if (screen.offersViolations_) screen.mCustomBar()->rightButton->setTitle(std::string("违章查询"));
        screen.mCustomBar()->rightButton->setHidden(!screen.offersViolations_);
        // The plate fills the title only when viewDidLoad left it empty.
        if (screen.mCustomBar()->titleLabel->text().empty()) {
            screen.mCustomBar()->addNavigationBarTitle(screen.carDetailModel->plateNum.value_or(""));
        }
        // Each load draws everything anew: nothing of the last one stays.
        for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(screen.scrollView->subviews())) {
            sub->removeFromSuperview();
        }
        // The old banner was removed with the other subviews; clearing the member drops the last
        // reference to it.
        screen.offlineBanner.reset();
        screen.buildHeader();
        screen.buildTabStrip();
        screen.pointView->setHidden(!carmanage::showsPromptDot(screen.carDetailModel->isPrompt));
        if (auto reason = carmanage::offlineReason(screen.carDetailModel->paltformDistanceReason)) {
            // The record keeps the prefixed banner text in place of the raw reason.
            screen.carDetailModel->paltformDistanceReason = *reason;
            screen.showOfflineBanner(*reason);
        }
    }));
    request->showAlert = headerView != nullptr;  // a page without its car tells a failure in its place
    // A missing carId is sent as an empty string.
    request->carManageDetaiRequestWithCarId(carManageModel.carId.value_or(""));
}

void CarManageDetailViewController::buildHeader() {
    // Leaves a 10-point margin on each side of the scroll view.
    const double width = scrollView->bounds().width() - 20;
    headerView = std::make_shared<ui::View>(ui::Rect(10, 10, width, kManageHeaderHeight));
    headerView->setBackgroundColor(ui::Color::whiteColor());
    // Tapping anywhere on the header runs previewAction.
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addAction(bindWeak(*this, &CarManageDetailViewController::previewAction));
    headerView->addGestureRecognizer(tap);
    scrollView->addSubview(headerView);

    carImageView = std::make_shared<ui::ImageView>(ui::Rect(0, 0, kManagePhotoWidth, kManageHeaderHeight));
    carImageView->setContentMode(ui::ContentMode::AspectFill);
    carImageView->setClipsToBounds(true);
    // The photo comes from the opener's carManageModel, not from the loaded record.
    remoteImage::setImageWithURL(carManageModel.imagePic, *carImageView, "car");
    headerView->addSubview(carImageView);

    // 180 points wide where the card has the room; a narrow phone's card ends sooner, and the bar (its stars sized
    // by its width) keeps inside it.
    const double starsWidth = std::min(180.0, width - kManagePhotoWidth - 15 - 5);
    ratingBar = std::make_shared<RatingBar>(ui::Rect(kManagePhotoWidth + 15, 15, starsWidth, 30));
    ratingBar->setEnable(false);
    ratingBar->setUserInteractionEnabled(false);
    ratingBar->setStarNumber(carmanage::stars(carDetailModel->userrate));
    headerView->addSubview(ratingBar);

    intentionLabel = std::make_shared<ui::Label>(ui::Rect(kManagePhotoWidth + 15, 55, width - kManagePhotoWidth - 15, 17));
    intentionLabel->setAttributedText(countRuns("有", carmanage::count(carDetailModel->carIntentionCount), "人查看过您的车辆"));
    headerView->addSubview(intentionLabel);
    // Sits 20 points above the header's bottom edge, at y 81 of 101.
    rentTimesLabel = std::make_shared<ui::Label>(
        ui::Rect(kManagePhotoWidth + 15, kManageHeaderHeight - 20, width - kManagePhotoWidth - 15, 17));
    rentTimesLabel->setAttributedText(countRuns("已成功出租", carmanage::count(carDetailModel->successRentTimes), "次"));
    headerView->addSubview(rentTimesLabel);
}

void CarManageDetailViewController::buildTabStrip() {
    const double width = scrollView->bounds().width() - 20;
    // Placed 25 points below the header: 10 + 101 + 25 = 136.
    tabStrip = std::make_shared<ui::View>(ui::Rect(10, headerView->frame().maxY() + 25, width, kManageStripHeight));
    tabStrip->setBackgroundColor(ui::Color::whiteColor());
    tabStrip->setBorderWidth(0.5);
    tabStrip->setBorderColor(style::brand());
    scrollView->addSubview(tabStrip);
    // Three equal buttons; a 300-point strip gives 100 each.
    const double buttonWidth = width / 3;
    for (int i = 0; i < 3; ++i) {
        auto button = std::make_shared<ui::Button>(ui::Rect(i * buttonWidth, 0, buttonWidth, kManageStripHeight));
        button->setTitle(kTabTitles[static_cast<std::size_t>(i)]);
        button->setTitleColor(style::brand());
        button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Selected);
        button->setBackgroundImage(ui::imageNamed("common_button_blue"), ui::ControlState::Selected);
        button->titleLabel()->setFont(style::bodyFont());
        // Tags run 501 to 503 in tab order.
        button->setTag(501 + i);
        // Each action captures its own index, so button i always selects tab i.
        button->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, [i](CarManageDetailViewController& screen) {
                              screen.selectButtonAction(i);
                          }));
        tabStrip->addSubview(button);
        tabButtons[static_cast<std::size_t>(i)] = button;
        // Dividers are drawn only between buttons, at one third and two thirds of the width.
        if (i > 0) {
            auto line = std::make_shared<ui::View>(ui::Rect(i * buttonWidth, 0, 0.5, kManageStripHeight));
            line->setBackgroundColor(style::brand());
            tabStrip->addSubview(line);
        }
    }
    // The dot sits near the right end of the third tab, "基本信息". It starts hidden, and the load
    // shows it according to isPrompt.
    pointView = std::make_shared<ui::ImageView>(ui::Rect(width - 30, 5, 8, 8));
    pointView->setImage(ui::imageNamed("point"));
    pointView->setHidden(true);
    tabStrip->addSubview(pointView);
    // The previous selectedButton belongs to the strip that was just removed. Clearing it keeps
    // selectButtonAction from deselecting a discarded button, and every rebuild opens on tab 0.
    selectedButton.reset();
    selectButtonAction(0);
}

void CarManageDetailViewController::selectButtonAction(int index) {
    // Does nothing for an index outside 0 to 2, or before the first successful load has made the
    // strip.
    if (index < 0 || index > 2 || !tabStrip) return;
    if (selectedButton) selectedButton->setSelected(false);
    selectedButton = tabButtons[static_cast<std::size_t>(index)];
    selectedButton->setSelected(true);

    // Removes whichever tab view is shown and clears all three members, so at most one tab view
    // exists at a time.
    for (std::shared_ptr<ui::View> old : {std::shared_ptr<ui::View>(rentSettingView), std::shared_ptr<ui::View>(rentDateView),
                                          std::shared_ptr<ui::View>(carBaseInfoView)}) {
        if (old) old->removeFromSuperview();
    }
    rentSettingView.reset();
    rentDateView.reset();
    carBaseInfoView.reset();

    const ui::Rect screen = view()->bounds();
    const double top = tabStrip->frame().maxY() + kManageTabGap, width = scrollView->bounds().width() - 20;
    auto self = std::static_pointer_cast<CarManageDetailViewController>(shared_from_this());
    if (index == 0) {
        // Rent settings has a fixed height. The content size covers the strip, this view and a
        // 30-point margin, so the page scrolls when that exceeds the screen.
        rentSettingView = RentSettingView::initWithFrame(ui::Rect(10, top, width, RentSettingView::kHeight), carDetailModel);
        rentSettingView->setParentVC(self);
        // A saved rent plan reaches changeCarStateComplete, which edits the shared record.
        rentSettingView->changeCarStateComplete = bindWeak(*this, &CarManageDetailViewController::changeCarStateComplete);
        scrollView->addSubview(rentSettingView);
        scrollView->setContentSize({screen.width(), tabStrip->frame().maxY() + RentSettingView::kHeight + 30});
        return;
    }
    // The other two tabs get the remaining height. For example, on a 568-point screen with the
    // strip ending at 176: 568 − 64 − 176 + 17 = 345.
    const ui::Rect frame(10, top, width, screen.height() - 64 - tabStrip->frame().maxY() + kManageTabGap);
    if (index == 1) {
        rentDateView = RentDateView::initWithFrame(frame);
        rentDateView->parentVC = self;
        rentDateView->setCarDetailModel(carDetailModel);
        scrollView->addSubview(rentDateView);
    } else {
        carBaseInfoView = CarBaseInfoView::initWithFrame(frame);
        carBaseInfoView->setParentVC(self);
        carBaseInfoView->setCarDetailModel(carDetailModel);
        scrollView->addSubview(carBaseInfoView);
    }
    // These tabs set the content size to the screen's own size.
    scrollView->setContentSize({screen.width(), screen.height()});
}

void CarManageDetailViewController::changeCarStateComplete(const nlohmann::json& data) {
    // Writes into the shared record, so every view holding it sees the new state and dates.
    carmanage::takePublishedPlan(*carDetailModel, data);
}

void CarManageDetailViewController::showOfflineBanner(const std::string& text) {
    const double width = view()->bounds().width();
    // The height fits the wrapped text at the full width, with 15 passed as the size, plus 20
    // points of padding.
    const double height = textLayout::calculateTextHeight(text, width, 15) + 20;
    offlineBanner = std::make_shared<ui::Label>(ui::Rect(0, 0, width, height));
    offlineBanner->setBackgroundColor(style::accent());
    offlineBanner->setTextColor(ui::Color::whiteColor());
    offlineBanner->setFont(style::bodyFont());
    offlineBanner->setTextAlignment(ui::TextAlignment::Center);
    offlineBanner->setNumberOfLines(0);
    offlineBanner->setText(text);
    scrollView->addSubview(offlineBanner);
}

void CarManageDetailViewController::onRightButtonPress() {
    // The right button is hidden when violations are not offered; this check also ignores a press
    // in that case.
    if (offersViolations_) thePeccancy();
}

void CarManageDetailViewController::thePeccancy() {
    auto next = std::make_shared<PeccancyListViewController>();
    next->titleName = "违章查询";
    // Passes the plate from the loaded record, not the opener's.
    next->plateNum = carDetailModel->plateNum;
    push(next);
}

void CarManageDetailViewController::previewAction() {
    // Builds a minimal CarModel from the opener's record (name, id and photo) to open the car's
    // detail screen.
    CarModel car;
    car.carName = carManageModel.carName;
    car.id = carManageModel.carId;
    car.imagePic = carManageModel.imagePic;
    auto next = carDetailScreen(car);
    push(next);
}

}  // namespace mulan
