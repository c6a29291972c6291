#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "account/RenterAuthenticateImageView.h"

namespace mulan {

// The cover button of an owner's document slot.
class OwnerMaterialButton : public MaterialButton {
public:
    using MaterialButton::MaterialButton;
    std::string className() const override { return "OwnerMaterialButton"; }
};

// One slot of an owner's documents (1001 identity card, 1003 compulsory insurance, 1004 vehicle licence): the
// document slot with the owner's cover; its examples, tips and camera guide follow its tag.
class OwnerAuthenticateImageView final : public AuthenticateImageView {
public:
    // initWithFrame:andTagType:
    static std::shared_ptr<OwnerAuthenticateImageView> make(const ui::Rect& frame, std::int64_t tagType);
    std::string className() const override { return "OwnerAuthenticateImageView"; }

private:
    using AuthenticateImageView::AuthenticateImageView;
    std::shared_ptr<MaterialButton> makeMaterialButton(const ui::Rect& frame) const override;
};

}  // namespace mulan
