/*
 * Builds the detail screen: a JXPeccancyDetailView inset 10 points on each side and placed below
 * the bar, filled from the record held in peccancyDetailModel.
 */
#include "device/PeccancyDetailViewController.h"

#include "controls/Style.h"
#include "device/PeccancyViews.h"

namespace mulan {

void PeccancyDetailViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("违章详情");
    peccancyDetailView = std::make_shared<JXPeccancyDetailView>(
        ui::Rect(10, 79, view()->bounds().width() - 20, JXPeccancyDetailView::kHeight));
    // The card resizes its own frame here for a long place or act, so this call has to come after
    // the frame set above.
    peccancyDetailView->setPeccancyListModel(peccancyDetailModel);
    view()->addSubview(peccancyDetailView);
}

}  // namespace mulan
