/*
 * Shows photos full screen. A paging scroll view holds one aspect-fit image view per address side
 * by side, and a label shows "n/total". showFromIndex adds the browser to the key window. When a
 * swipe stops, the Pager calls settle, which updates the index and tells the delegate. A tap
 * anywhere calls close, which takes the browser off the window and tells the delegate.
 */
#include "platform/ui/PhotoBrowser.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

namespace mulan::ui {

// The strip's scroll delegate: a swipe that ends on another page turns the browser to its photo.
class PhotoBrowser::Pager : public ScrollViewDelegate {
public:
    explicit Pager(PhotoBrowser& browser) : browser_(browser) {}
    void scrollViewDidEndDecelerating(ScrollView&) override { browser_.settle(); }

private:
    PhotoBrowser& browser_;  // owns this object
};

PhotoBrowser::PhotoBrowser(std::vector<std::string> addresses, Image placeholder)
    : View(Application::shared().screenBounds()),
      addresses_(std::move(addresses)),
      placeholder_(std::move(placeholder)),
      scrollView_(std::make_shared<ScrollView>(bounds())),
      pager_(std::make_shared<Pager>(*this)),
      indexLabel_(std::make_shared<Label>(Rect{0, 30, bounds().width(), 24})),
      tap_(std::make_shared<TapGestureRecognizer>()) {
    setBackgroundColor(Color::black());
    scrollView_->setPagingEnabled(true);
    scrollView_->setBounces(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDelegate(pager_);
    addSubview(scrollView_);
    for (const auto& address : addresses_) {
        auto photo = std::make_shared<ImageView>();
        photo->setContentMode(ContentMode::AspectFit);
        photo->setClipsToBounds(true);
        photo->setImageWithURL(address, placeholder_);
        photos_.push_back(photo);
        scrollView_->addSubview(photo);
    }
    indexLabel_->setTextAlignment(TextAlignment::Center);
    indexLabel_->setTextColor(Color::whiteColor());
    indexLabel_->setFont(Font::system(17));
    addSubview(indexLabel_);
    layoutPhotos();
    // The browser is its own tap's view: the tap can only come while the browser lives.
    tap_->addAction([this](GestureRecognizer&) { close(); });
    addGestureRecognizer(tap_);
}

void PhotoBrowser::layoutPhotos() {
    const double w = bounds().width(), h = bounds().height();
    // Photo i sits at x = i * width: with a width of 320, photo 2 starts at 640.
    for (std::size_t i = 0; i < photos_.size(); ++i) photos_[i]->setFrame({static_cast<double>(i) * w, 0, w, h});
    scrollView_->setContentSize({static_cast<double>(photos_.size()) * w, h});
}

std::shared_ptr<ImageView> PhotoBrowser::photoViewAtIndex(long index) const {
    return index >= 0 && index < numberOfPhotos() ? photos_[static_cast<std::size_t>(index)] : nullptr;
}

bool PhotoBrowser::showFromIndex(long index) {
    // With no photos, an open browser or no key window, it returns false and no state changes.
    if (addresses_.empty() || open_) return false;
    auto window = Application::shared().keyWindow();
    if (!window) return false;
    open_ = true;
    // The browser was built with screen bounds, so it and the strip are resized to the window's
    // bounds before the photos are laid out.
    setFrame(window->bounds());
    scrollView_->setFrame(bounds());
    layoutPhotos();
    // Out-of-range indexes are clamped: 5 with 3 photos shows the third.
    showIndex(std::clamp(index, 0L, numberOfPhotos() - 1));
    // The window holds the browser through a shared pointer from here until close removes it.
    window->addSubview(shared());
    return true;
}

void PhotoBrowser::showIndex(long index) {
    current_ = index;
    scrollView_->setContentOffset({static_cast<double>(index) * bounds().width(), 0});
    indexLabel_->setText(std::to_string(index + 1) + "/" + std::to_string(numberOfPhotos()));
}

void PhotoBrowser::settle() {
    const double w = bounds().width();
    if (w <= 0 || addresses_.empty()) return;
    // The nearest page to the offset: 650 / 320 rounds to page 2.
    const long page = std::clamp(std::lround(scrollView_->contentOffset().x / w), 0L, numberOfPhotos() - 1);
    // A swipe that settles back on the same page does not call the delegate.
    if (page == current_) return;
    showIndex(page);
    if (auto d = delegate_.lock()) d->photoBrowserDidShowPhotoAtIndex(*this, page);
}

void PhotoBrowser::close() {
    // Only the first close after showing does anything.
    if (!open_) return;
    open_ = false;
    auto keep = shared();  // the window lets go of the browser below
    removeFromSuperview();
    if (auto d = delegate_.lock()) d->photoBrowserDidClose(*this);
}

}  // namespace mulan::ui
