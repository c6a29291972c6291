#pragma once

#include <memory>
#include <string>

#include "platform/image/Bitmap.h"
#include "platform/ui/ViewController.h"

namespace mulan::ui {

class Button;
class ImageCropViewController;
class ImageView;

class ImageCropViewControllerDelegate {
public:
    virtual ~ImageCropViewControllerDelegate() = default;
    virtual void imageCropViewControllerDidCancelCrop(ImageCropViewController& cropper) = 0;
    virtual void imageCropViewControllerDidCropImage(ImageCropViewController& cropper,
                                                     const platform::Image& croppedImage) = 0;
};

// The image cropper: the picture under a crop mask with "取消" and "选取". The mask is a circle or a square across
// the width, or a rectangle the caller places; the picture may be zoomed up to a largest zoom. The user's crop is
// the largest centred part of the picture with the mask's proportions (the picture is not moved or zoomed here);
// the result keeps the picture's pixels, square for the circle and the square.
class ImageCropViewController : public ViewController {
public:
    enum class CropMode { Circle, Square, Rectangle };

    ImageCropViewController(platform::Image originalImage, CropMode mode);
    // A rectangular crop: the mask at `cropFrame` of the cropper's screen, the picture zoomable up to `maxZoom`.
    ImageCropViewController(platform::Image originalImage, const Rect& cropFrame, double maxZoom);
    std::string className() const override { return "ImageCropViewController"; }
    bool prefersStatusBarHidden() const override { return true; }

    const platform::Image& originalImage() const { return originalImage_; }
    CropMode cropMode() const { return mode_; }
    // The rectangle's place (empty for the circle and the square) and the largest zoom (1 for them).
    const Rect& cropFrame() const { return cropFrame_; }
    double maximumZoom() const { return maxZoom_; }
    std::weak_ptr<ImageCropViewControllerDelegate> delegate;

    void viewDidLoad() override;
    // Pushed onto a stack (the image picker's), the cropper covers the whole screen: the stack's bar hides.
    void viewWillAppear(bool animated) override;
    // The buttons' actions.
    void cancelCrop();
    void chooseCrop();
    // The crop of a picture: its largest centred part of `width` ÷ `height`, a square by default (nothing for no
    // picture or a ratio that is not positive).
    static platform::Image croppedImage(const platform::Image& image, double width = 1, double height = 1);

    std::shared_ptr<ImageView> imageView;
    std::shared_ptr<View> maskView;
    std::shared_ptr<Button> cancelButton;
    std::shared_ptr<Button> chooseButton;

private:
    platform::Image originalImage_;
    CropMode mode_;
    Rect cropFrame_;
    double maxZoom_ = 1;
};

}  // namespace mulan::ui
