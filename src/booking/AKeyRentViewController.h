#pragma once

#include <memory>
#include <string>

#include "Services/Models/SearchModels.h"
#include "booking/AKeyRentView.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The one-key rent request form. Opened with nothing set. "一键租车" checks the entries, remembers the dates and
// opens the waiting screen, which sends the request; the form stays below it with its entries.
class AKeyRentViewController : public AbsViewController, public AKeyRentDelegate {
public:
    AKeyRentViewController() { setTitle("一键租车"); }
    std::string className() const override { return "AKeyRentViewController"; }

    void viewDidLoad() override;
    void aKeyRentAction(const CustomSearchModel& conditions) override;
    void byCarAddressAction(const CustomSearchModel& conditions) override;

    std::shared_ptr<AKeyRentView> conditionView;
    CustomSearchModel searchModel;  // the conditions last received from the form
};

}  // namespace mulan
