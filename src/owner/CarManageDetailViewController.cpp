#include "owner/CarManageDetailViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWCarManage.h"
#include "Utils/Extensions.h"
#include "owner/AddCarFormCells.h"
#include "owner/CarBaseInfoView.h"
#include "owner/LongRentSetViewController.h"
#include "owner/PromotionToolsViewController.h"
#include "owner/RentPlanningViewController.h"
#include "owner/SendCarViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

namespace {
std::string onOff(const std::optional<std::string>& flag) {
    return flag && Extensions::intValue(*flag) != 0 ? "已开启" : "已关闭";
}

std::string longRentText(const CarDetailModel& car) {
    if (car.isLongRent == "0") return "未申请";
    if (car.isLongRent == "1") return "已申请";
    if (car.longRentState == "0") return "已关闭";
    return car.longRentPrice.value_or("") + "元/月";
}
}  // namespace

ui::Rect CarManageDetailViewController::contentFrame() const {
    const auto screen = ui::Application::shared().screenBounds();
    const double top = AbsNavigationBar::kHeight + ButtonTabView::kHeight;
    return ui::Rect(0, top, screen.width(), screen.height() - top);
}

void CarManageDetailViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white(246 / 255.0));
    mCustomBar()->addNavigationBarTitle("车辆资料");
    tabView = std::make_shared<ButtonTabView>(std::vector<std::string>{"出租设置", "租期设置", "基本信息"},
                                              AbsNavigationBar::kHeight);
    tabView->setDelegate(std::static_pointer_cast<CarManageDetailViewController>(weakOf<ui::ViewController>(*this).lock()));
    view()->addSubview(tabView);

    rentSettingView = std::make_shared<ui::View>(contentFrame());
    rentDateView = std::make_shared<ui::View>(contentFrame());
    carBaseInfoView = CarBaseInfoView::initWithFrame(contentFrame());
    carBaseInfoView->setParentVC(std::static_pointer_cast<AbsViewController>(weakOf<ui::ViewController>(*this).lock()));
    carBaseInfoView->setCarDetailModel(carDetailModel);
    for (const auto& tab : {rentSettingView, rentDateView, std::shared_ptr<ui::View>(carBaseInfoView)}) {
        tab->setHidden(true);
        view()->addSubview(tab);
    }
    tabClicked(0);
    notify::observe(weakOf(*this).lock(), notify::RefreshCarManageDetailInfo, &CarManageDetailViewController::getCarDetailInfo);
    getCarDetailInfo();
}

void CarManageDetailViewController::getCarDetailInfo() {
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [](CarManageDetailViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;
        CarDetailModel car = answer.record<CarDetailModel>("car").value_or(CarDetailModel{});
        if (auto finish = answer.record<CarKindFinishModel>()) {
            car.carBaseInfoState = finish->carBaseInfoState;
            car.carCertificatePicState = finish->carCertificatePicState;
            car.carHeadPicState = finish->carHeadPicState;
            car.finishState = finish->finishState;
            car.carCertificateDesc = finish->carCertificateDesc;
            car.carHeadPicDesc = finish->carHeadPicDesc;
        }
        screen.carDetailModel = std::move(car);
        screen.mCustomBar()->addNavigationBarTitle(Extensions::isEmpty(screen.carDetailModel.plateNum)
                                                       ? std::string("车辆资料")
                                                       : *screen.carDetailModel.plateNum);
        screen.carBaseInfoView->setCarDetailModel(screen.carDetailModel);
        screen.showRentSettings();
    }));
    request->carManageDetaiRequestWithCarId(carDetailModel.id.value_or(""));
}

void CarManageDetailViewController::showRentSettings() {
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(rentSettingView->subviews())) sub->removeFromSuperview();
    using Open = void (CarManageDetailViewController::*)();
    struct Row {
        std::string title, value;
        Open open;
    };
    std::vector<Row> rows{{"送车上门", onOff(carDetailModel.isCarDoor), &CarManageDetailViewController::openSendCar},
                          {"计划出租", "", &CarManageDetailViewController::openRentPlan},
                          {"优惠设置", "", &CarManageDetailViewController::openPromotions}};
    if (!Extensions::isEmpty(carDetailModel.isShowLongRent) && carDetailModel.isShowLongRent != "0") {
        rows.push_back({"长租设置", longRentText(carDetailModel), &CarManageDetailViewController::openLongRent});
    }
    double y = 8;
    for (const auto& row : rows) {
        auto cell = std::make_shared<AddCarTableViewCell>("rentRow");
        cell->setFrame(ui::Rect(10, y, rentSettingView->bounds().width() - 20, AddCarTableViewCell::kHeight));
        cell->setType(2);
        cell->titleLabel->setText(row.title);
        cell->detailLabel->setText(row.value);
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addAction(bindWeak(*this, [open = row.open](CarManageDetailViewController& screen) { (screen.*open)(); }));
        cell->addGestureRecognizer(tap);
        rentSettingView->addSubview(cell);
        y += AddCarTableViewCell::kHeight + 8;
    }
}

void CarManageDetailViewController::openSendCar() {
    auto next = std::make_shared<SendCarViewController>();
    next->carDetailModel = carDetailModel;
    next->carDoorblock = bindWeak(*this, [](CarManageDetailViewController& screen, const std::string& isCarDoor) {
        screen.carDetailModel.isCarDoor = isCarDoor;
        screen.showRentSettings();
    });
    push(next);
}

void CarManageDetailViewController::openRentPlan() {
    // The plan editor opens only when the server allows a plan for the car now.
    auto check = std::make_shared<NWCarManage>();
    check->setCompletion(bindWeak(*this, [](CarManageDetailViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;
        auto next = std::make_shared<RentPlanningViewController>();
        next->carDetailModel = screen.carDetailModel;
        next->formType = 2;
        screen.push(next);
    }));
    check->checkIsCarRentPlan(carDetailModel.id.value_or(""));
}

void CarManageDetailViewController::openPromotions() {
    auto next = std::make_shared<PromotionToolsViewController>();
    next->carId = carDetailModel.id;
    push(next);
}

void CarManageDetailViewController::openLongRent() {
    auto next = std::make_shared<LongRentSetViewController>();
    next->carDetailModel = carDetailModel;
    next->saveCompletion = bindWeak(*this, [](CarManageDetailViewController& screen, const std::string& state) {
        screen.carDetailModel.longRentState = state;
        screen.showRentSettings();
    });
    push(next);
}

void CarManageDetailViewController::push(const std::shared_ptr<ui::ViewController>& next) {
    if (auto* navigation = navigationController()) navigation->pushViewController(next, true);
}

void CarManageDetailViewController::tabClicked(unsigned long index) {
    selectedTab = index;
    rentSettingView->setHidden(index != 0);
    rentDateView->setHidden(index != 1);
    carBaseInfoView->setHidden(index != 2);
}

}  // namespace mulan
