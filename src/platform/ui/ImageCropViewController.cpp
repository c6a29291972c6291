#include "platform/ui/ImageCropViewController.h"

#include <algorithm>

#include "platform/image/ImageOps.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace mulan::ui {

ImageCropViewController::ImageCropViewController(platform::Image originalImage, CropMode mode)
    : originalImage_(std::move(originalImage)), mode_(mode) {}

void ImageCropViewController::viewDidLoad() {
    const auto& root = view();
    root->setBackgroundColor(Color::black());
    const Rect bounds = root->bounds();
    imageView = std::make_shared<ImageView>(bounds);
    imageView->setContentMode(ContentMode::AspectFit);
    imageView->setImage(originalImage_);
    root->addSubview(imageView);

    // The mask: a clear shape across the width, centred, outlined in white.
    const double side = bounds.width();
    maskView = std::make_shared<View>(Rect{0, (bounds.height() - side) / 2, side, side});
    maskView->setUserInteractionEnabled(false);
    maskView->setBorderWidth(1);
    maskView->setBorderColor(Color::white(1));
    if (mode_ == CropMode::Circle) maskView->setCornerRadius(side / 2);
    root->addSubview(maskView);

    std::weak_ptr<ViewController> weak = weak_from_this();
    auto makeButton = [&](const std::string& title, const Rect& frame, void (ImageCropViewController::*action)()) {
        auto button = std::make_shared<Button>(frame);
        button->setTitle(title);
        button->setTitleColor(Color::white(1));
        button->titleLabel()->setFont(Font::system(17));
        button->addAction(ControlEvent::TouchUpInside, [weak, action](Control&) {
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
    auto cropped = croppedImage(originalImage_);
    if (!cropped) return;
    if (auto target = delegate.lock()) target->imageCropViewControllerDidCropImage(*this, cropped);
}

platform::Image ImageCropViewController::croppedImage(const platform::Image& image) {
    if (!image || image->empty()) return nullptr;
    const int side = std::min(image->pixelWidth, image->pixelHeight);
    auto cropped = platform::croppedImage(*image, (image->pixelWidth - side) / 2, (image->pixelHeight - side) / 2,
                                          side, side);
    return cropped;
}

}  // namespace mulan::ui
