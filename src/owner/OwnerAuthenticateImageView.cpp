/*
 * Builds an owner's document slot: make constructs it and runs build() before handing it out, and
 * makeMaterialButton gives the slot an OwnerMaterialButton as its cover.
 */
#include "owner/OwnerAuthenticateImageView.h"

namespace mulan {

std::shared_ptr<OwnerAuthenticateImageView> OwnerAuthenticateImageView::make(const ui::Rect& frame,
                                                                             std::int64_t tagType) {
    std::shared_ptr<OwnerAuthenticateImageView> slot(new OwnerAuthenticateImageView(frame, tagType));
    slot->build();
    return slot;
}

std::shared_ptr<MaterialButton> OwnerAuthenticateImageView::makeMaterialButton(const ui::Rect& frame) const {
    return std::make_shared<OwnerMaterialButton>(frame);
}

}  // namespace mulan
