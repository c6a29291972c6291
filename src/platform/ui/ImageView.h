#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/ui/View.h"

namespace mulan::ui {

using platform::Image;

// Where images come from: named images of the bundle and remote images by URL. The image facility installs the
// real loaders; until then a named image is an empty placeholder that carries its name, and a remote load never
// answers. A facility of the installed platform services.
struct ImageLoaders {
    std::function<Image(std::string_view name)> named;
    // Loads `url` and calls `done` later on the main loop with the image (null on failure).
    std::function<void(const std::string& url, std::function<void(Image)> done)> remote;

    static ImageLoaders& shared();
};

// The bundle image of that name (a placeholder carrying the name when its artwork is missing).
Image imageNamed(std::string_view name);

// Shows one image (or cycles through animation images), fitted by its content mode. A remote image shows its
// placeholder until the loader answers; an answer for a URL that is no longer the view's is dropped.
class ImageView : public View {
public:
    explicit ImageView(const Rect& frame = {});
    explicit ImageView(Image image);
    std::string className() const override { return "ImageView"; }
    std::string outlineDescription() const override;

    const Image& image() const { return image_; }
    void setImage(Image image);
    const Image& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(Image image) { highlightedImage_ = std::move(image); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

    // Remote image: shows `placeholder` now and asks the loader; `completion` gets the loaded image (or null).
    void setImageWithURL(const std::string& url, Image placeholder = nullptr,
                         std::function<void(Image)> completion = {});
    const std::string& imageURL() const { return url_; }
    // True from asking for a remote image until the loader answered: the view still shows its placeholder.
    bool isAwaitingRemote() const { return awaitingRemote_; }

    const std::vector<Image>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<Image> images) { animationImages_ = std::move(images); }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    void startAnimating() { animating_ = !animationImages_.empty(); }
    void stopAnimating() { animating_ = false; }
    bool isAnimating() const { return animating_; }

    // The image's size in points.
    Size sizeThatFits(Size size) const override;

private:
    Image image_;
    Image highlightedImage_;
    std::string url_;
    std::vector<Image> animationImages_;
    double animationDuration_ = 0;
    bool highlighted_ = false;
    bool animating_ = false;
    bool awaitingRemote_ = false;
};

}  // namespace mulan::ui
