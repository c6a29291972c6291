#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Services/Models/Mapping.h"
#include "controls/JXActiveView.h"
#include "platform/camera/ImagePickerController.h"
#include "platform/image/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace mulan {

class AuthenticateImageView;

// The slot's button: its image and title stand in rectangles the slot sets.
class MaterialButton : public ui::Button {
public:
    using ui::Button::Button;
    std::string className() const override { return "MaterialButton"; }

    ui::Rect rectOfImage;
    ui::Rect rectOfLabel;
    // The standard layout, then the image and the title moved into their rectangles.
    void layoutSubviews() override;

    // Removes the image and title views and the veil; the button still takes taps.
    void hiddenAllSubView();
};

// Receives the photo a slot took or picked, already scaled, with the slot's document tag.
class AuthenticateImageViewDelegate {
public:
    virtual ~AuthenticateImageViewDelegate() = default;
    virtual void authenticateImageView(AuthenticateImageView& slot, const platform::Image& image,
                                       std::int64_t type) = 0;
};

// One document photo slot, of the renter's and the owner's documents alike: the photo under a veiled button whose
// icon and text tell the review state; a tap offers the camera or the album under example photos and tips for the
// document (by its tag). The photo is scaled to fit 768 × 576 and handed to the delegate, which uploads it and
// changes the slot's look. The slot never writes to the album.
class AuthenticateImageView : public ui::View,
                              public JXActiveViewDelegate,
                              public platform::ImagePickerControllerDelegate {
public:

    std::int64_t _tagType = 0;
    std::weak_ptr<AuthenticateImageViewDelegate> delegate;
    // The screen (or its stack) that presents the camera and the album, held weakly: it holds the slot.
    std::weak_ptr<ui::ViewController> navigationVC;
    std::shared_ptr<ui::ImageView> materialImageView;
    std::shared_ptr<MaterialButton> materialButtonn;
    std::shared_ptr<JXActiveView> activeView;

    void setNavigationVC(ui::ViewController* navigation);

    // Loads the server's picture (when there is a path) and shows the state's look; a state that is not an
    // integer from 0 to 6 leaves the look as it is.
    void setAuthenticateState(const mapping::Text& state, const std::string& desc, const std::string& path);

    void onMaterialButtonClick();
    void addAciveView();
    std::shared_ptr<ui::View> headerViewForActiveView(JXActiveView& sheet) override;
    void activeViewDidClickCancelButton(JXActiveView& sheet) override;
    void activeViewDidClickDestructiveButton(JXActiveView& sheet) override;
    void deleteJXActiveView();

    void doCamera();
    void selectLocalPhoto();
    void imagePickerControllerDidFinishPickingMediaWithInfo(platform::ImagePickerController& picker,
                                                            const platform::PickedMedia& info) override;


protected:
    AuthenticateImageView(const ui::Rect& frame, std::int64_t tagType);
    // Builds the photo view and the cover; called once the slot is owned.
    void build();
    // The cover button of the slot's kind.
    virtual std::shared_ptr<MaterialButton> makeMaterialButton(const ui::Rect& frame) const;

private:
    void addMatarialImageview();
    void addMaterialBtn();
    void handOn(const platform::Image& picked);
    std::shared_ptr<ui::ViewController> presenter() const;
    std::shared_ptr<AuthenticateImageView> self();
};

// A slot of the renter's documents.
class RenterAuthenticateImageView final : public AuthenticateImageView {
public:
    // initWithFrame:andTagType:
    static std::shared_ptr<RenterAuthenticateImageView> make(const ui::Rect& frame, std::int64_t tagType);
    std::string className() const override { return "RenterAuthenticateImageView"; }

private:
    using AuthenticateImageView::AuthenticateImageView;
};

}  // namespace mulan
