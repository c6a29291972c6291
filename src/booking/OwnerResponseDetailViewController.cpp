/*
 * Shows one rental request to the car's owner and lets the owner respond to it or give it up.
 * viewDidLoad builds fixed panels and a hidden bottom bar, then fetches the request by transitId;
 * didLoad fills the panels, or shows a failure view with a retry when the answer holds no request.
 * When the request's state is "1", the bar appears and a one-second timer counts surplusTime down
 * on the response button. Responding or giving up sends a request, posts RefreshAkeyOwnerList and
 * pops the screen; the timer ends when the screen leaves the navigation stack or is destroyed.
 */
#include "booking/OwnerResponseDetailViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWAKeyRent.h"
#include "Utils/RentTimeRule.h"
#include "booking/AKeyRentRules.h"
#include "controls/BlockAlert.h"
#include "controls/CommonNoDataView.h"
#include "controls/LabelAndButtonMakers.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "Utils/Money.h"

namespace mulan {

namespace {

// Height of the bottom bar that holds the two buttons; the bar sits flush with the screen's bottom
// edge.
constexpr double kFootOwnerDetail = 64;

double ownerDetailWidth() { return ui::Application::shared().screenBounds().width(); }

std::shared_ptr<ui::Label> ownerDetailLabel(ui::View& parent, const ui::Rect& frame, double size,
                                            const ui::Color& color = style::ink()) {
    auto label = JXCustom::labelWithTitle("", frame, size, color, ui::TextAlignment::Left);
    parent.addSubview(label);
    return label;
}

std::shared_ptr<ui::ImageView> ownerDetailPicture(ui::View& parent, const ui::Rect& frame, const std::string& name) {
    auto view = std::make_shared<ui::ImageView>(frame);
    view->setImage(ui::imageNamed(name));
    parent.addSubview(view);
    return view;
}

// Turns a millisecond text into the three-line date of the time panel; an unreadable text gives an
// empty label. The division by 1000 happens before the conversion to double.
std::string ownerDetailTime(const mapping::Text& milliseconds) {
    auto value = AKeyRentRules::milliseconds(milliseconds);
    return value ? RentTimeRule::threeLineDate(static_cast<double>(*value / 1000)) : std::string();
}

}  // namespace

// The repeating timer is bound weakly, but it is still cancelled here so it stops firing once the
// screen is gone.
OwnerResponseDetailViewController::~OwnerResponseDetailViewController() { tableTimer.cancel(); }

void OwnerResponseDetailViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("一键租车");
    buildPage();
    buildBottomBar();
    // The bar stays hidden until an answer with state "1" shows it, so an empty or finished
    // request offers no buttons.
    bottomView->setHidden(true);
    getRentalRequest();
}

void OwnerResponseDetailViewController::getRentalRequest() {
    auto request = std::make_shared<NWAKeyRent>();
    // Bound weakly, so an answer that arrives after the screen is gone is dropped.
    request->setCompletion(bindWeak(*this, &OwnerResponseDetailViewController::didLoad));
    request->showAlert = false;  // a page without its request tells a failure in its place
    request->aKeyRentCarRentalRequest(transitId);
}

void OwnerResponseDetailViewController::viewDidDisappear(bool animated) {
    AbsViewController::viewDidDisappear(animated);
    // Off the stack (back, or after an answer): the countdown ends. Covered by another screen it goes on.
    if (!navigationController()) tableTimer.cancel();
}

// Lays one panel down from top: an optional 30-point grey header, then a "time_bg" box of the
// given height that takes touches. It returns the box's bottom edge for the next panel. Example:
// addPanel(10, nullptr, 74) puts the box at 10 and returns 84; the next call at 89 with a header
// puts its header at 89 and its box at 119.
double OwnerResponseDetailViewController::addPanel(double top, const char* header, double height,
                                                   std::shared_ptr<ui::View>& panel) {
    const double width = ownerDetailWidth() - 20;
    if (header) {
        ownerDetailLabel(*scrollView, {15, top, width, 30}, 16, style::grey())->setText(header);
        top += 30;
    }
    auto box = ownerDetailPicture(*scrollView, {10, top, width, height}, "time_bg");
    box->setUserInteractionEnabled(true);
    panel = box;
    return top + height;
}

void OwnerResponseDetailViewController::buildPage() {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    // Panels are inset 10 points on each side. The time panel splits at half, with a separator
    // drawn there. On a 375-point screen, width is 355 and half is 177.5, so the return-time label
    // starts at 248.5.
    const double width = screen.width() - 20, half = width / 2;
    scrollView = std::make_shared<ui::ScrollView>(
        ui::Rect{0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight});
    scrollView->setShowsVerticalScrollIndicator(false);
    view()->addSubview(scrollView);

    std::shared_ptr<ui::View> panel;
    double bottom = addPanel(10, nullptr, 74, panel);
    ownerDetailPicture(*panel, {half, 12, 1, 50}, "search_time_line");
    ownerDetailPicture(*panel, {22, 23, 27, 27}, "time_03");
    ownerDetailPicture(*panel, {half + 22, 23, 27, 27}, "time_04");
    byCarTimeLabel = ownerDetailLabel(*panel, {71, 12, half - 80, 50}, 12);
    backCarTimeLabel = ownerDetailLabel(*panel, {half + 71, 12, half - 80, 50}, 12);
    byCarTimeLabel->setNumberOfLines(3);
    backCarTimeLabel->setNumberOfLines(3);

    bottom = addPanel(bottom + 5, "请求租用车辆", 80, panel);
    carImageView = ownerDetailPicture(*panel, {10, 10, 80, 60}, "default-carImage");
    carImageView->setContentMode(ui::ContentMode::AspectFill);
    carImageView->setClipsToBounds(true);
    carNameLabel = ownerDetailLabel(*panel, {100, 15, width - 110, 22}, 15);
    plateNumLabel = ownerDetailLabel(*panel, {100, 42, width - 110, 20}, 13, style::grey());

    bottom = addPanel(bottom + 5, "租客信息", 90, panel);
    renterHeadView = ownerDetailPicture(*panel, {10, 15, 50, 50}, "person_head_portrait_03");
    renterHeadView->setCornerRadius(25);
    renterHeadView->setClipsToBounds(true);
    renterHeadView->setBorderWidth(1);
    renterHeadView->setBorderColor(ui::Color::lightGray());
    renterNameLabel = ownerDetailLabel(*panel, {70, 10, width - 80, 22}, 15);
    renterPhoneLabel = ownerDetailLabel(*panel, {70, 34, width - 80, 20}, 13, style::grey());
    renterDescLabel = ownerDetailLabel(*panel, {70, 58, width - 80, 20}, 12, style::grey());

    bottom = addPanel(bottom + 5, "预计收入", 44, panel);
    moneyLabel = ownerDetailLabel(*panel, {15, 0, width - 30, 44}, 18, style::money());

    bottom = addPanel(bottom + 5, "保障", 44, panel);
    ownerDetailLabel(*panel, {15, 0, width - 90, 44}, 14)->setText("本订单将由中国人保全程保障");
    ownerDetailPicture(*panel, {width - 65, 9, 55, 26}, "order_picc");
    // The extra 100 points let the last panel scroll clear of the 64-point bottom bar that covers
    // the scroll view's lower part.
    scrollView->setContentSize({screen.width(), bottom + 100});
}

void OwnerResponseDetailViewController::buildBottomBar() {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    bottomView = std::make_shared<ui::View>(ui::Rect{0, screen.height() - kFootOwnerDetail, screen.width(), kFootOwnerDetail});
    bottomView->setBackgroundColor(style::paper());
    // Three 10-point gaps (left, between, right) are taken from the width, and the rest is split
    // 1:2. At 375 points, room is 345: "放弃" is 115 wide at x 10, and "立即响应" is 230 wide at x 135,
    // ending 10 points from the edge.
    const double room = screen.width() - 30;
    giveUpButton = std::make_shared<ui::Button>(ui::Rect{10, 10, room / 3, 44});
    giveUpButton->setBackgroundImage(ui::imageNamed("common_button_blueline"));
    giveUpButton->setTitle("放弃");
    giveUpButton->setTitleColor(style::brand());
    giveUpButton->titleLabel()->setFont(style::titleFont());
    giveUpButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &OwnerResponseDetailViewController::giveUpAction));
    responseButton = std::make_shared<ui::Button>(ui::Rect{20 + room / 3, 10, room * 2 / 3, 44});
    responseButton->setBackgroundImage(ui::imageNamed("common_button_blue"));
    responseButton->setTitle("立即响应");
    responseButton->setTitleColor(ui::Color::whiteColor());
    responseButton->titleLabel()->setFont(style::titleFont());
    responseButton->addAction(ui::ControlEvent::TouchUpInside,
                              bindWeak(*this, &OwnerResponseDetailViewController::responseAction));
    bottomView->addSubview(giveUpButton);
    bottomView->addSubview(responseButton);
    view()->addSubview(bottomView);
}

void OwnerResponseDetailViewController::didLoad(const ApiAnswer& answer) {
    // The page shows whatever the answer holds, also after a refusal; without a request to show, the failure is
    // told in place of the empty panels, with a new ask.
    returnModel = answer.record<AKeyRentSearchCarModel>("listCar");
    // The retry handler refetches the request and comes back here, so a later success must unhide
    // the scroll view and clear the failure view.
    if (!returnModel) {
        scrollView->setHidden(true);
        CommonNoDataView::showFailureIn(*view(), answer.unusableTip(),
                                        bindWeak(*this, &OwnerResponseDetailViewController::getRentalRequest),
                                        style::kBarHeight);
        return;
    }
    scrollView->setHidden(false);
    // Clears a failure view left by an earlier failed load.
    CommonNoDataView::showIn(*view(), false, "");
    const auto& request = *returnModel;
    byCarTimeLabel->setText(ownerDetailTime(request.byCarTime));
    backCarTimeLabel->setText(ownerDetailTime(request.backCarTime));
    AbsViewControllerToolbox::setImageWithURL(request.imagePic, *carImageView, "default-carImage");
    carNameLabel->setText(request.carName.value_or(""));
    plateNumLabel->setText(request.plateNum.value_or(""));
    AbsViewControllerToolbox::setImageWithURL(request.renterHead, *renterHeadView, "person_head_portrait_03");
    renterNameLabel->setText(request.renterName.value_or(""));
    renterPhoneLabel->setText(request.renterPhone.value_or(""));
    renterDescLabel->setText(request.renterDesc.value_or(""));
    moneyLabel->setText(money::sentAmountText(request.money, "", "元"));
    // Only state "1" shows the buttons. Posting the start to the main run loop begins the
    // countdown after this answer has been handled. startCountdown first cancels any running
    // timer, so a repeated load never leaves two timers.
    if (request.state == "1") {
        bottomView->setHidden(false);
        platform::RunLoop::main().post(bindWeak(*this, &OwnerResponseDetailViewController::startCountdown));
    }
}

void OwnerResponseDetailViewController::startCountdown() {
    tableTimer.cancel();
    tableTimer = platform::RunLoop::main().every(1.0, bindWeak(*this, &OwnerResponseDetailViewController::tick));
}

// Each tick takes 1000 ms off surplusTime and writes it back as text, so the model always holds
// the time left. Example: "5000" becomes "4000" and the title shows that time before "立即响应". An
// unreadable text counts as 0, which goes to -1000 and hides the bar at once.
void OwnerResponseDetailViewController::tick() {
    if (!returnModel) return;
    const auto left = AKeyRentRules::milliseconds(returnModel->surplusTime).value_or(0) - 1000;
    returnModel->surplusTime = std::to_string(left);
    if (left <= 0) return bottomView->setHidden(true);
    responseButton->setTitle(AbsViewControllerToolbox::confromTime(static_cast<std::int32_t>(left)) + "  立即响应");
}

void OwnerResponseDetailViewController::responseAction() {
    platform::AnalyticsService::shared().event("FastestRentCar_OwerAnswerNum");
    auto request = std::make_shared<NWAKeyRent>();
    request->setCompletion(bindWeak(*this, [](OwnerResponseDetailViewController& screen, const ApiAnswer& answer) {
        // A failed response leaves the screen and its countdown as they are, so the owner can
        // press again.
        if (!answer.ok()) return;
        notify::post(notify::RefreshAkeyOwnerList);
        if (auto* navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
    }));
    request->aKeyRentOwnerResponseRequest(transitId);
}

void OwnerResponseDetailViewController::giveUpAction() {
    // Button index 0 is "取消" and index 1 is "确定", so only the confirming button sends the give-up.
    auto alert = AlertView::make("提示", "确定放弃响应吗", "取消", {"确定"});
    AlertView::showWithCompletionHandler(alert, bindWeak(*this, [](OwnerResponseDetailViewController& screen, long index) {
        if (index != 1) return;
        auto request = std::make_shared<NWAKeyRent>();
        // Unlike a response, the give-up's answer is not checked: the owner list is refreshed and
        // the screen pops in every case.
        request->setCompletion(bindWeak(screen, [](OwnerResponseDetailViewController& self, const ApiAnswer&) {
            notify::post(notify::RefreshAkeyOwnerList);
            if (auto* navigation = self.navigationController()) navigation->popViewControllerAnimated(true);
        }));
        request->aKeyGiveUpRequest(screen.transitId);
    }));
}

}  // namespace mulan
