#pragma once

#include <memory>
#include <string>

#include "device/PeccancyListModel.h"
#include "screen/AbsViewController.h"

namespace mulan {

class JXPeccancyDetailView;

// One violation's detail ("违章详情"); the list sets the record before the push.
class PeccancyDetailViewController : public AbsViewController {
public:
    PeccancyDetailViewController() { setTitle("违章详情"); }
    std::string className() const override { return "PeccancyDetailViewController"; }
    void viewDidLoad() override;

    PeccancyListModel peccancyDetailModel;
    std::shared_ptr<JXPeccancyDetailView> peccancyDetailView;
};

}  // namespace mulan
