#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/UserModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace mulan {

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui

class OwnerMaterialAuthScrollView;

// What the owner document panel tells its screen.
class OwnerMaterialAuthScrollViewDelegate {
public:
    virtual ~OwnerMaterialAuthScrollViewDelegate() = default;
    // After an upload: the panel's record of pictures and whether the set can be submitted.
    virtual void ownerMaterialAuthScrollView(OwnerMaterialAuthScrollView& view, const UserRentAuthCustomModel& model,
                                             bool isCanCommit) = 0;
    // The agreement link was tapped.
    virtual void jumpToAgreementViewController() = 0;
};

// The owner document panel: kind 1 has the slots 1001 "上传身份证正面", 1003 "上传交强险" and 1004 "上传行驶证正副页",
// kind 2 the slots 1003 and 1004, each with the kind's note under them and the agreement link. (The uploads come
// with the owner's cars.)
class OwnerMaterialAuthScrollView : public ui::ScrollView {
public:
    OwnerMaterialAuthScrollView(const ui::Rect& frame, int materialAuthType, std::optional<std::string> carId);
    std::string className() const override { return "OwnerMaterialAuthScrollView"; }

    int materialAuthType = 1;
    std::optional<std::string> carId;
    std::weak_ptr<OwnerMaterialAuthScrollViewDelegate> authDelegeta;
    ui::NavigationController* navigationVC = nullptr;
    std::weak_ptr<ui::ViewController> parentVC;

    std::vector<std::shared_ptr<ui::Button>> slots;  // tagged 1001, 1003, 1004
    std::shared_ptr<ui::Label> noteLabel;
    std::shared_ptr<ui::Button> agreementButton;
};

}  // namespace mulan
