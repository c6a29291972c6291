#pragma once

#include <functional>
#include <memory>
#include <string>

#include "account/MaterialAuthBaseViewController.h"
#include "account/RenterMaterialAuthScrollView.h"

namespace mulan {

// The renter's documents: the photo slots with their review states, upload on choice, the agreement line and the
// submission, after which the renter's state page takes the screen's place. The opener sets userModel (the
// current user) and materialType 0, and may set finishCommit.
class RenterMaterialAuthViewController : public MaterialAuthBaseViewController,
                                         public RenterMaterialAuthScrollViewDelegate {
public:
    RenterMaterialAuthViewController() { setTitle("租客认证"); }
    std::string className() const override { return "RenterMaterialAuthViewController"; }

    // Run after a successful submission, before the state page opens.
    std::function<void()> finishCommit;
    // The record of uploaded paths, once a submission became possible.
    std::shared_ptr<UserRentAuthCustomModel> authCustomModel;
    std::shared_ptr<RenterMaterialAuthScrollView> slotView;

    void viewDidLoad() override;
    void commitBtnClicked() override;
    void renterMaterialAuthScrollView(RenterMaterialAuthScrollView& view,
                                      const std::shared_ptr<UserRentAuthCustomModel>& record,
                                      bool isCanCommit) override;
    void jumpToAgreementViewController() override;

private:
    void didCommit();
};

}  // namespace mulan
