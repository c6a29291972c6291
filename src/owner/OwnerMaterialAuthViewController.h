#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Services/Models/UserModels.h"
#include "account/MaterialAuthBaseViewController.h"
#include "owner/OwnerMaterialAuthScrollView.h"

namespace mulan {

// The owner's documents of a car: the document page of the kind the user's owner state asks for (the identity
// card only for an owner not yet authenticated), the agreement, and the submission, after which the owner's state
// page takes the screen's place. The opener sets userModel (the current user), materialType (2 from the car's
// menu and a car's message, 1 from an owner's message) and, where it knows it, carId and finishCommit.
class OwnerMaterialAuthViewController : public MaterialAuthBaseViewController,
                                        public OwnerMaterialAuthScrollViewDelegate {
public:
    OwnerMaterialAuthViewController() { setTitle("证件资料"); }
    std::string className() const override { return "OwnerMaterialAuthViewController"; }

    std::optional<std::string> carId;
    // Run after each successful upload (by the panel) and after a successful submission.
    std::function<void()> finishCommit;
    // The panel's record of uploaded pictures, once it reported a complete set.
    UserRentAuthCustomModel authCustomModel;
    std::shared_ptr<OwnerMaterialAuthScrollView> materialView;

    void viewDidLoad() override;
    void commitBtnClicked() override;
    void ownerMaterialAuthScrollView(OwnerMaterialAuthScrollView& view, const UserRentAuthCustomModel& model,
                                     bool isCanCommit) override;
    void jumpToAgreementViewController() override;

private:
    void didCommit();
};

}  // namespace mulan
