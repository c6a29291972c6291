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

// The image cropper: the picture under a crop mask (a circle or a square) with "取消" and "选取". The user's
// crop is the largest centred square of the picture (the picture is not moved or zoomed here); the result keeps
// the picture's pixels, square, whatever the mask's shape.
class ImageCropViewController : public ViewController {
public:
    enum class CropMode { Circle, Square };

    ImageCropViewController(platform::Image originalImage, CropMode mode);
    std::string className() const override { return "ImageCropViewController"; }
    bool prefersStatusBarHidden() const override { return true; }

    const platform::Image& originalImage() const { return originalImage_; }
    CropMode cropMode() const { return mode_; }
    std::weak_ptr<ImageCropViewControllerDelegate> delegate;

    void viewDidLoad() override;
    // Pushed onto a stack (the image picker's), the cropper covers the whole screen: the stack's bar hides.
    void viewWillAppear(bool animated) override;
    // The buttons' actions.
    void cancelCrop();
    void chooseCrop();
    // The crop of a picture: its largest centred square (nothing for no picture).
    static platform::Image croppedImage(const platform::Image& image);

    std::shared_ptr<ImageView> imageView;
    std::shared_ptr<View> maskView;
    std::shared_ptr<Button> cancelButton;
    std::shared_ptr<Button> chooseButton;

private:
    platform::Image originalImage_;
    CropMode mode_;
};

}  // namespace mulan::ui
