#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace mulan::ui {

class PhotoBrowser;
class TapGestureRecognizer;

// Told which photo the browser shows after a swipe, and that it closed.
class PhotoBrowserDelegate {
public:
    virtual ~PhotoBrowserDelegate() = default;
    virtual void photoBrowserDidShowPhotoAtIndex(PhotoBrowser&, long index) { (void)index; }
    virtual void photoBrowserDidClose(PhotoBrowser&) {}
};

// A full-screen viewer over the key window: one photo at a time on black, fitted to the screen, with "n/N" above
// it. A swipe turns to the neighbouring photo, a tap closes the browser. Photos are remote addresses, each showing
// the placeholder until it has loaded.
class PhotoBrowser : public View {
public:
    PhotoBrowser(std::vector<std::string> addresses, Image placeholder);
    std::string className() const override { return "PhotoBrowser"; }

    void setDelegate(std::weak_ptr<PhotoBrowserDelegate> delegate) { delegate_ = std::move(delegate); }
    // Opens over the key window at the photo `index` (kept within the photos). Nothing opens without photos.
    bool showFromIndex(long index);
    // Closes and tells the delegate, once.
    void close();

    long currentIndex() const { return current_; }
    long numberOfPhotos() const { return static_cast<long>(addresses_.size()); }
    const std::vector<std::string>& addresses() const { return addresses_; }
    const std::shared_ptr<ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<Label>& indexLabel() const { return indexLabel_; }
    std::shared_ptr<ImageView> photoViewAtIndex(long index) const;

private:
    class Pager;
    void layoutPhotos();
    void showIndex(long index);
    // After a swipe: the photo of the page shown now, reported when it changed.
    void settle();

    std::vector<std::string> addresses_;
    Image placeholder_;
    std::shared_ptr<ScrollView> scrollView_;
    std::shared_ptr<Pager> pager_;
    std::shared_ptr<Label> indexLabel_;
    std::shared_ptr<TapGestureRecognizer> tap_;
    std::vector<std::shared_ptr<ImageView>> photos_;
    std::weak_ptr<PhotoBrowserDelegate> delegate_;
    long current_ = 0;
    bool open_ = false;
};

}  // namespace mulan::ui
