/*
 * Builds the car-information screen. It uses the add-car form in edit mode, filled from this
 * controller's own copy of the record. The form starts below the navigation bar plus 20 points,
 * reaches the screen's bottom, and has this controller as its weak parent.
 */
#include "owner/CarBaseInfoViewController.h"

#include "controls/Style.h"
#include "owner/AddCarBaseInfoView.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"

namespace mulan {

void CarBaseInfoViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("车辆信息");
    const auto screen = ui::Application::shared().screenBounds();
    const double top = AbsNavigationBar::kHeight + 20;
    baseInfoView = AddCarBaseInfoView::initWithFrame(ui::Rect(0, top, screen.width(), screen.height() - top),
                                                     AddCarBaseInfoView::kEditMode, carDetailModel);
    baseInfoView->setParentVC(std::static_pointer_cast<AbsViewController>(weakOf<ui::ViewController>(*this).lock()));
    view()->addSubview(baseInfoView);
}

}  // namespace mulan
