#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/image/Bitmap.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace mulan {

// A message's photo grown from its thumbnail to the whole screen over a black backdrop; a tap shrinks it back and
// the view goes. Taps are ignored while it opens.
class QFFullScreenPhotoView : public ui::View {
public:
    static constexpr double kAnimationSeconds = 0.4;
    static constexpr double kFadedAlpha = 0.1;

    explicit QFFullScreenPhotoView(const ui::Rect& frame);
    std::string className() const override { return "QFFullScreenPhotoView"; }

    // Shows the image growing out of `thumbRect` (screen coordinates); `dismissCallBack` runs once it has gone.
    void addImage(const platform::Image& image, const ui::Rect& thumbRect, std::function<void()> dismissCallBack);
    void resetViewFrame();
    void dismissView();

    ui::Rect thumbRect;
    ui::Rect originalThumbRect;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::View> colorView;
    std::function<void()> callBack;
    bool animationFinish = false;

private:
    bool closing_ = false;
};

}  // namespace mulan
