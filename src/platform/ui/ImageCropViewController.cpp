/*
 * Shows the picture under a crop mask with two buttons and reports the user's choice to the
 * delegate. viewDidLoad stacks the image view, then the mask, then the buttons, and each button
 * reaches cancelCrop or chooseCrop through a weak reference, so a button never keeps the
 * controller alive. chooseCrop cuts the original picture with the static croppedImage, using the
 * rectangle's proportions in rectangle mode and a square otherwise, and passes the result on only
 * while the delegate still exists.
 */
#include "platform/ui/ImageCropViewController.h"

#include <algorithm>
#include <cmath>

#include "platform/image/ImageOps.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace mulan::ui {

ImageCropViewController::ImageCropViewController(platform::Image originalImage, CropMode mode)
    : originalImage_(std::move(originalImage)), mode_(mode) {}

ImageCropViewController::ImageCropViewController(platform::Image originalImage, const Rect& cropFrame, double maxZoom)
    : originalImage_(std::move(originalImage)), mode_(CropMode::Rectangle), cropFrame_(cropFrame),
      maxZoom_(std::max(1.0, maxZoom)) {}

void ImageCropViewController::viewDidLoad() {
    const auto& root = view();
    root->setBackgroundColor(Color::black());
    const Rect bounds = root->bounds();
    imageView = std::make_shared<ImageView>(bounds);
    imageView->setContentMode(ContentMode::AspectFit);
    imageView->setImage(originalImage_);
    root->addSubview(imageView);

    // The mask: the caller's rectangle, or a clear shape across the width, centred; outlined in white. Under a
    // rectangle the picture fills it, showing what the crop keeps.
    const double side = bounds.width();
    // For the circle and the square, the mask is as wide as the view and centred vertically: on a
    // 320 by 568 view it is {0, 124, 320, 320}.
    const Rect mask = mode_ == CropMode::Rectangle ? cropFrame_ : Rect{0, (bounds.height() - side) / 2, side, side};
    if (mode_ == CropMode::Rectangle) {
        imageView->setFrame(mask);
        imageView->setContentMode(ContentMode::AspectFill);
        imageView->setClipsToBounds(true);
    }
    maskView = std::make_shared<View>(mask);
    // Touches pass through the mask to the picture under it.
    maskView->setUserInteractionEnabled(false);
    maskView->setBorderWidth(1);
    maskView->setBorderColor(Color::white(1));
    // A corner radius of half the side turns the square into a circle.
    if (mode_ == CropMode::Circle) maskView->setCornerRadius(side / 2);
    root->addSubview(maskView);

    std::weak_ptr<ViewController> weak = weak_from_this();
    auto makeButton = [&](const std::string& title, const Rect& frame, void (ImageCropViewController::*action)()) {
        auto button = std::make_shared<Button>(frame);
        button->setTitle(title);
        button->setTitleColor(Color::white(1));
        button->titleLabel()->setFont(Font::system(17));
        button->addAction(ControlEvent::TouchUpInside, [weak, action](Control&) {
            // The weak pointer holds the base type and is cast back; once the controller is gone,
            // a tap does nothing.
            if (auto self = std::static_pointer_cast<ImageCropViewController>(weak.lock())) ((*self).*action)();
        });
        root->addSubview(button);
        return button;
    };
    cancelButton = makeButton("取消", {10, bounds.height() - 54, 80, 44}, &ImageCropViewController::cancelCrop);
    chooseButton = makeButton("选取", {bounds.width() - 90, bounds.height() - 54, 80, 44},
                              &ImageCropViewController::chooseCrop);
}

void ImageCropViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
}

void ImageCropViewController::cancelCrop() {
    if (auto target = delegate.lock()) target->imageCropViewControllerDidCancelCrop(*this);
}

void ImageCropViewController::chooseCrop() {
    auto cropped = mode_ == CropMode::Rectangle
                       ? croppedImage(originalImage_, cropFrame_.width(), cropFrame_.height())
                       : croppedImage(originalImage_);
    // When the crop gives nothing, the delegate is not told.
    if (!cropped) return;
    if (auto target = delegate.lock()) target->imageCropViewControllerDidCropImage(*this, cropped);
}

platform::Image ImageCropViewController::croppedImage(const platform::Image& image, double width, double height) {
    if (!image || image->empty() || !(width > 0) || !(height > 0)) return nullptr;
    const int w = image->pixelWidth, h = image->pixelHeight;
    // As wide as the picture, unless that makes the part taller than the picture.
    int partWidth = w;
    // A 1000 by 800 picture at 4 ÷ 3 gives a part 1000 wide and 750 tall. At 3 ÷ 4 the height
    // would be 1333, which is more than 800, so the part becomes 600 by 800.
    int partHeight = static_cast<int>(std::lround(w * height / width));
    if (partHeight > h) {
        partHeight = h;
        partWidth = static_cast<int>(std::lround(h * width / height));
    }
    // Clamping keeps rounded sizes inside the picture, and at least one pixel for a very thin
    // ratio.
    partWidth = std::clamp(partWidth, 1, w);
    partHeight = std::clamp(partHeight, 1, h);
    // Halving the leftover centres the part; when the leftover is odd, the extra pixel goes to the
    // right or bottom.
    return platform::croppedImage(*image, (w - partWidth) / 2, (h - partHeight) / 2, partWidth, partHeight);
}

}  // namespace mulan::ui
