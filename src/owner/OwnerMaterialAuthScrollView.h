#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/UserModels.h"
#include "owner/OwnerAuthenticateImageView.h"
#include "owner/OwnerMaterialAuthRules.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace mulan {

class OwnerMaterialAuthScrollView;
class OwnerMaterialAuthViewController;

// What the owner document page tells its screen.
class OwnerMaterialAuthScrollViewDelegate {
public:
    virtual ~OwnerMaterialAuthScrollViewDelegate() = default;
    // After the load and after every successful upload: the page's record of pictures and whether the set is complete.
    virtual void ownerMaterialAuthScrollView(OwnerMaterialAuthScrollView& view, const UserRentAuthCustomModel& model,
                                             bool isCanCommit) = 0;
    // The screen's agreement (the page itself has no agreement line).
    virtual void jumpToAgreementViewController() = 0;
};

// The page of a car's document photos: the tips, then one slot per document of the kind (1: the identity card, the
// compulsory insurance and the vehicle licence; 2: the last two) with the review state of the car's pictures. Each
// new photo is uploaded at once; after the load and each upload the screen hears whether the set is complete.
class OwnerMaterialAuthScrollView : public ui::ScrollView, public AuthenticateImageViewDelegate {
public:
    // initWithFrame:withMaterialAuthType:withCarId: builds the slot list and the tips, then loads the pictures.
    static std::shared_ptr<OwnerMaterialAuthScrollView> make(const ui::Rect& frame, int materialAuthType,
                                                             std::optional<std::string> carId);
    std::string className() const override { return "OwnerMaterialAuthScrollView"; }

    int materialAuthType = 1;
    std::optional<std::string> carId;
    std::vector<ownerdocuments::DocumentSlot> authTipTitles;
    std::shared_ptr<ui::Label> tipsLabel;
    std::vector<UserPicturesModel> arrRenterPicState;
    UserRentAuthCustomModel rentAuthCustomModel;
    std::weak_ptr<OwnerMaterialAuthScrollViewDelegate> authDelegeta;
    std::weak_ptr<OwnerMaterialAuthViewController> parentVC;
    // The screen whose stack presents the camera and the album.
    std::weak_ptr<ui::ViewController> navigationVC;
    // The slots in page order, once the pictures came.
    std::vector<std::shared_ptr<OwnerAuthenticateImageView>> slots;

    void getOnwerOrCarPicState();
    void createRentAuthCustomModel();
    void addAuthDefaultView();
    UserPicturesModel getCurrentRenterPicturesModel(std::int64_t tag) const;
    bool isCanCommit() const;
    void reloadRentAuthCustomModel(const std::string& path, std::int64_t tag);
    // ownerAuthenticateImageView:sendImage:withType: — a slot's new photo, uploaded at once.
    void authenticateImageView(AuthenticateImageView& slot, const platform::Image& image, std::int64_t type) override;

private:
    OwnerMaterialAuthScrollView(const ui::Rect& frame, int materialAuthType, std::optional<std::string> carId);
    void tellScreen();
};

}  // namespace mulan
