#include "device/PeccancyDetailViewController.h"

#include "device/PeccancyViews.h"

namespace mulan {

void PeccancyDetailViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::rgb(0xF6, 0xF6, 0xF6));
    mCustomBar()->addNavigationBarTitle("违章详情");
    peccancyDetailView = std::make_shared<JXPeccancyDetailView>(
        ui::Rect(10, 79, view()->bounds().width() - 20, JXPeccancyDetailView::kHeight));
    peccancyDetailView->setPeccancyListModel(peccancyDetailModel);
    view()->addSubview(peccancyDetailView);
}

}  // namespace mulan
