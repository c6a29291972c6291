#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PanoramaView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace mulan {

// One page of the first-launch guide.
struct GuideModel {
    std::string titleText;
    std::string descriptionText;
    platform::Image icon;
    platform::Image image;

    // Loads both pictures by name from the bundle (an empty name gives none).
    static GuideModel initWithTitle(std::string title, std::string description, const std::string& icon,
                                    const std::string& image);
};

// The foreground of one guide page: the title, an optional icon above it and the text below it.
class GuideFrontView : public ui::View {
public:
    GuideFrontView(const ui::Rect& frame, const GuideModel& model);
    std::string className() const override { return "GuideFrontView"; }

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ImageView> iconView;
    std::shared_ptr<ui::Label> textLabel;
};

// The guide's pages: four panorama backgrounds that cross-fade as the user swipes the paging scroll view above
// them, a page control, and one foreground per page on the scroll view.
class GuideView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr int kBackgrounds = 4;

    // Builds the view for the frame and the pages (four backgrounds, so at least four pages are expected).
    static std::shared_ptr<GuideView> initWithFrame(const ui::Rect& frame, std::vector<GuideModel> pages);
    std::string className() const override { return "GuideView"; }

    std::vector<std::shared_ptr<ui::PanoramaView>> viewsArray;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::PageControl> pageControl;
    std::vector<GuideModel> pages;
    std::int32_t currentPhotoNum = 0;
    bool scrollLeftOrRight = false;  // nothing reads it

    // The backgrounds' opacity and the page control from the scroll position.
    void initShow();
    void clearAllView();
    // Ignored for an index outside the backgrounds.
    void setViewAlphaWithIndex(int index, double alpha);
    void scrollViewDidScroll(ui::ScrollView&) override { initShow(); }

    explicit GuideView(const ui::Rect& frame) : ui::View(frame) {}
};

// The first-launch guide: four swiped pages and the start button "立即体验" on the last, which hands the choice of
// the real root back to the application delegate.
class GuideViewController : public ui::ViewController {
public:
    std::string className() const override { return "GuideViewController"; }
    bool prefersStatusBarHidden() const override { return true; }

    std::shared_ptr<GuideView> guideView;
    std::shared_ptr<ui::Button> startButton;

    void loadView() override;
    void goToWelcomeViewController();
};

class JXPushGuideView;

class JXPushGuideViewDelegate {
public:
    virtual ~JXPushGuideViewDelegate() = default;
    virtual void pushGuideView(JXPushGuideView& view, ui::Button& didClickNextButton) = 0;
};

// A coach mark: a picture over the whole application window with a button, shown over a screen the first time it appears.
// One overlay at a time is remembered. With `pushOnHomePage` the button steps through the home screen's tour.
class JXPushGuideView : public ui::View {
public:
    std::string className() const override { return "JXPushGuideView"; }

    bool pushOnHomePage = false;
    bool isPushOnHomePage() const { return pushOnHomePage; }
    std::weak_ptr<JXPushGuideViewDelegate> delegate;
    std::shared_ptr<ui::ImageView> pushBGImageView;
    std::shared_ptr<ui::Button> nextButton;
    double nextButtonBottomConstant = 0;
    std::shared_ptr<ui::Button> skipButton;

    // A new overlay over the key window's bounds, on top of everything in it; it becomes the remembered one.
    static std::shared_ptr<JXPushGuideView> show();
    // Removes the remembered overlay.
    static void close();
    static std::shared_ptr<JXPushGuideView> current();

    void updateBGImage(const std::string& image, const std::string& nextButtonImage, double nextButtonBottom);
    void clickNextBtn();
    void clickSkipBtn() { close(); }
    static bool isAkeyRentByCityAction();
    static bool isCarOwner();

    explicit JXPushGuideView(const ui::Rect& frame);
    void layoutSubviews() override;

private:
    void step(const std::string& image, const std::string& button, double bottom, int nextTag);
};

}  // namespace mulan
