/*
 * Builds the first-launch guide and the coach-mark overlay. loadView makes four GuideModel pages,
 * and GuideView::initWithFrame lays them out as panorama backgrounds under a paging scroll view,
 * with one GuideFrontView per page. Scroll events call initShow to cross-fade the backgrounds, and
 * the start button on the fourth page hands control to the application delegate. JXPushGuideView
 * is a full-window overlay whose current instance is stored in the platform services, so show
 * replaces the remembered one and the static close removes it. With pushOnHomePage, its next
 * button walks a tagged sequence of home-screen steps.
 */
#include "app/GuideViewController.h"

#include <cmath>

#include "Services/AppHooks.h"
#include "Services/Singleton/JXSingleton.h"
#include "app/AppDelegate.h"
#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Window.h"

namespace mulan {

// --- Pages ---

GuideModel GuideModel::initWithTitle(std::string title, std::string description, const std::string& icon,
                                     const std::string& image) {
    GuideModel model;
    model.titleText = std::move(title);
    model.descriptionText = std::move(description);
    // An empty name leaves the picture at its default instead of looking up an image with no name.
    if (!icon.empty()) model.icon = ui::imageNamed(icon);
    if (!image.empty()) model.image = ui::imageNamed(image);
    return model;
}

GuideFrontView::GuideFrontView(const ui::Rect& frame, const GuideModel& model) : ui::View(frame) {
    const double width = frame.size.width;
    titleLabel = std::make_shared<ui::Label>();
    titleLabel->setText(model.titleText);
    titleLabel->setTextColor(ui::Color::black());
    titleLabel->setFont(ui::Font::boldSystem(25));
    titleLabel->setBackgroundColor(ui::Color::clear());
    titleLabel->sizeToFit();
    // The title is sized to its text and centred 100 points from the top; the icon and the text
    // are both placed from its frame, so the title has to be laid out first.
    titleLabel->setCenter({width / 2, 100});
    addSubview(titleLabel);

    iconView = std::make_shared<ui::ImageView>(model.icon);
    iconView->setContentMode(ui::ContentMode::ScaleToFill);
    const double iconHeight = iconView->frame().size.height;
    // The icon's bottom sits 10 points above the title's top: a 40-point icon over a title
    // starting at y 85 gets its centre at 85 - 10 - 20 = 55.
    iconView->setCenter({width / 2, titleLabel->frame().origin.y - 10 - iconHeight / 2});
    addSubview(iconView);

    textLabel = std::make_shared<ui::Label>();
    textLabel->setText(model.descriptionText);
    textLabel->setFont(style::bodyFont());
    textLabel->setTextColor(ui::Color::black());
    textLabel->setNumberOfLines(0);
    textLabel->setBackgroundColor(ui::Color::clear());
    textLabel->setTextAlignment(ui::TextAlignment::Center);
    // The text is measured with 20 points of margin on each side and unbounded height, then
    // centred 15 points below the title; for example, width 375 allows lines up to 335 points.
    const ui::Size size = ui::text::measure(model.descriptionText, style::bodyFont(),
                                            {width - 40, std::numeric_limits<double>::infinity()});
    const ui::Rect title = titleLabel->frame();
    textLabel->setFrame({(width - size.width) / 2, title.origin.y + title.size.height + 15, size.width, size.height});
    addSubview(textLabel);
}

// --- The pages together ---

std::shared_ptr<GuideView> GuideView::initWithFrame(const ui::Rect& frame, std::vector<GuideModel> pages) {
    auto view = std::make_shared<GuideView>(frame);
    view->setBackgroundColor(ui::Color::clear());
    const ui::Rect whole{0, 0, frame.size.width, frame.size.height};
    // Always four backgrounds, whatever the page count: pages past the fourth get no background,
    // and backgrounds past the last page get no image.
    for (int i = 0; i < kBackgrounds; ++i) {
        auto background = std::make_shared<ui::PanoramaView>(whole);
        if (static_cast<std::size_t>(i) < pages.size()) background->setImage(pages[static_cast<std::size_t>(i)].image);
        view->addSubview(background);
        background->startPanoramaMotion();
        view->viewsArray.push_back(background);
    }
    view->scrollView = std::make_shared<ui::ScrollView>(whole);
    view->scrollView->setBackgroundColor(ui::Color::clear());
    view->scrollView->setPagingEnabled(true);
    view->scrollView->setShowsHorizontalScrollIndicator(false);
    view->scrollView->setShowsVerticalScrollIndicator(false);
    // The view is its own scroll delegate, so every scroll movement reaches initShow.
    view->scrollView->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(view));
    view->addSubview(view->scrollView);

    view->pageControl = std::make_shared<ui::PageControl>();
    view->pageControl->setNumberOfPages(static_cast<long>(pages.size()));
    view->pageControl->sizeToFit();
    view->pageControl->setCenter({frame.size.width / 2, frame.size.height - 50});
    view->addSubview(view->pageControl);

    // The content is one frame width per page, and page i's foreground is shifted by i widths, so
    // paging stops on each page.
    view->scrollView->setContentSize({frame.size.width * static_cast<double>(pages.size()), frame.size.height});
    for (std::size_t i = 0; i < pages.size(); ++i) {
        ui::Rect pageFrame = whole;
        pageFrame.origin.x += frame.size.width * static_cast<double>(i);
        view->scrollView->addSubview(std::make_shared<GuideFrontView>(pageFrame, pages[i]));
    }
    view->pages = std::move(pages);
    // Sets the fades for offset 0: the first background opaque and the rest transparent.
    view->initShow();
    return view;
}

void GuideView::initShow() {
    const double width = frame().size.width;
    // Avoids dividing by zero before the view has a width.
    if (width <= 0) return;
    const double x = scrollView->contentOffset().x;
    // The page to the left of the offset: width 375 and offset 562.5 give page 1, with 187.5
    // points moved into the next page.
    currentPhotoNum = static_cast<std::int32_t>(std::trunc(std::trunc(x) / width));
    clearAllView();
    const double moved = x - currentPhotoNum * width;
    // The dot moves on once more than half of the next page shows; in the example, 187.5 is not
    // above 187.5, so it stays on page 1.
    pageControl->setCurrentPage(moved > width / 2 ? currentPhotoNum + 1 : currentPhotoNum);
    setViewAlphaWithIndex(currentPhotoNum, 1 - moved / width);
    // All backgrounds are cleared first, so only the two straddling the offset show, and their
    // opacities sum to one; an index past the last background is ignored.
    setViewAlphaWithIndex(currentPhotoNum + 1, moved / width);
}

void GuideView::clearAllView() {
    for (const auto& view : viewsArray) view->setAlpha(0);
}

void GuideView::setViewAlphaWithIndex(int index, double alpha) {
    if (index < 0 || static_cast<std::size_t>(index) >= viewsArray.size()) return;
    viewsArray[static_cast<std::size_t>(index)]->setAlpha(alpha);
}

// --- The guide screen ---

void GuideViewController::loadView() {
    ui::ViewController::loadView();
    std::vector<GuideModel> pages = {
        GuideModel::initWithTitle("全新首页", "细分租车场景，让您选车更方便", "", "guid01.jpg"),
        GuideModel::initWithTitle("一键租车", "租车也就几分钟的事儿", "", "guid02.jpg"),
        GuideModel::initWithTitle("百万保障", "贴身护航有保障，更省心更放心", "", "guid03.jpg"),
        GuideModel::initWithTitle("更多体验", "尽在沐岚租车，让您玩赚车生活", "", "guid04.jpg"),
    };
    const ui::Size screen = ui::Application::shared().screen().size;
    // Placed on the fourth page of the content: three screen widths in, centred across and 100
    // points above the bottom.
    startButton = std::make_shared<ui::Button>(
        ui::Rect{3 * screen.width + (screen.width - 200) / 2, screen.height - 100, 200, 44});
    startButton->setBackgroundColor(ui::Color::clear());
    startButton->setBackgroundImage(ui::imageNamed("common_button_whiteline"));
    startButton->setTitle("立即体验");
    startButton->addTarget(this, "goToWelcomeViewController", ui::ControlEvent::TouchUpInside,
                           bindWeak(*this, &GuideViewController::goToWelcomeViewController));
    guideView = GuideView::initWithFrame(view()->bounds(), std::move(pages));
    // Added to the scroll view after the pages, so it scrolls with the last page and lies above
    // that page's foreground.
    guideView->scrollView->addSubview(startButton);
    view()->addSubview(guideView);
}

void GuideViewController::goToWelcomeViewController() {
    auto keep = shared_from_this();  // the delegate replaces the window's root, which held this screen
    AppDelegate::shared().setWelcomeToRootViewController();
}

// --- Coach marks ---

namespace {
struct CurrentPushGuide {
    std::shared_ptr<JXPushGuideView> view;
};
CurrentPushGuide& currentPushGuide() {
    // The remembered overlay lives in the current platform services and is created empty on first
    // use, so each services instance has its own.
    return platform::Services::current().get<CurrentPushGuide>([] { return std::make_shared<CurrentPushGuide>(); });
}
}  // namespace

JXPushGuideView::JXPushGuideView(const ui::Rect& frame) : ui::View(frame) {
    pushBGImageView = std::make_shared<ui::ImageView>(ui::Rect{0, 0, frame.size.width, frame.size.height});
    pushBGImageView->setContentMode(ui::ContentMode::ScaleToFill);
    addSubview(pushBGImageView);
    nextButton = std::make_shared<ui::Button>();  // its action is bound in show(), once the view is shared
    addSubview(nextButton);
    skipButton = std::make_shared<ui::Button>(ui::Rect{frame.size.width - 70, 30, 55, 30});
    skipButton->setTitle("跳过");
    skipButton->setTitleColor(ui::Color::whiteColor());
    skipButton->setHidden(true);
    // Closes the remembered overlay, which is the one shown most recently.
    skipButton->addTarget(this, "clickSkipBtn", ui::ControlEvent::TouchUpInside, [](ui::Control&) { close(); });
    addSubview(skipButton);
}

std::shared_ptr<JXPushGuideView> JXPushGuideView::show() {
    // The application's own window: the key window may be a passing one (a push message's alert, closing as the
    // screen under the coach mark opens), which would take the coach mark away with it.
    auto window = AppHooks::window();
    if (!window) window = ui::Application::shared().keyWindow();
    // With no window at all, the overlay is sized to the screen and not added anywhere, yet it
    // still becomes the remembered one.
    const ui::Rect bounds = window ? window->bounds() : ui::Application::shared().screenBounds();
    auto overlay = std::make_shared<JXPushGuideView>(bounds);
    overlay->nextButton->addTarget(overlay.get(), "clickNextBtn", ui::ControlEvent::TouchUpInside,
                                   bindWeak(overlay, &JXPushGuideView::clickNextBtn));
    // Replacing the remembered overlay does not take the previous one off its window; close
    // afterwards reaches only the new one.
    currentPushGuide().view = overlay;
    if (window) window->addSubview(overlay);
    return overlay;
}

void JXPushGuideView::close() {
    // The overlay is removed from its window but stays remembered, so current() still returns it
    // after close.
    if (auto overlay = currentPushGuide().view) overlay->removeFromSuperview();
}

std::shared_ptr<JXPushGuideView> JXPushGuideView::current() { return currentPushGuide().view; }

void JXPushGuideView::updateBGImage(const std::string& image, const std::string& nextButtonImage,
                                    double nextButtonBottom) {
    // The skip button appears only on the home tour, and nothing here hides it again.
    if (pushOnHomePage) skipButton->setHidden(false);
    pushBGImageView->setImage(ui::imageNamed(image));
    nextButton->setBackgroundImage(ui::imageNamed(nextButtonImage), ui::ControlState::Normal);
    // The button's bottom edge sits this many points above the overlay's bottom; layout runs at
    // once so the new image's size takes effect.
    nextButtonBottomConstant = nextButtonBottom;
    layoutSubviews();
}

void JXPushGuideView::layoutSubviews() {
    const ui::Rect b = bounds();
    pushBGImageView->setFrame({0, 0, b.size.width, b.size.height});
    auto background = nextButton->backgroundImageForState(ui::ControlState::Normal);
    // The button takes its image's size: a 375 by 667 view with a 120 by 44 image and bottom 100
    // puts it at x 127.5, y 523.
    const ui::Size size = background ? ui::Size{background->width(), background->height()} : ui::Size{};
    nextButton->setFrame({(b.size.width - size.width) / 2, b.size.height - nextButtonBottomConstant - size.height,
                          size.width, size.height});
}

void JXPushGuideView::clickNextBtn() {
    // Held for the whole call, because the delegate may take the overlay off its window or show a
    // new one that replaces the remembered one.
    auto keep = shared_from_this();
    if (auto d = delegate.lock()) d->pushGuideView(*this, *nextButton);
    if (!pushOnHomePage) return;
    const double height = bounds().size.height;
    // Both flags are read from the global singleton at each tap, so changes made during the tour
    // apply at the next step.
    const bool oneKeyRent = isAkeyRentByCityAction();
    const bool owner = isCarOwner();
    // The tag counts the steps reached, starting at 0. Step 1 is the search and step 2 the scenes.
    // Step 3 (one-key rental) comes only when it is enabled for the city, and step 4 (buying) only
    // for an authenticated car owner. A last step shows "pushGuide_ok", and the next tap closes.
    switch (nextButton->tag()) {
        case 0: step("pushGuide_home_search", "pushGuide_next", 100, 1); break;
        // The bottom depends on the height: a 667-point view puts this button 383.5 points above
        // the bottom.
        case 1: step("pushGuide_home_sence", oneKeyRent ? "pushGuide_next" : "pushGuide_ok", height / 2 + 50, 2); break;
        case 2:
            if (oneKeyRent) {
                step("pushGuide_home_oneRent", owner ? "pushGuide_next" : "pushGuide_ok", 100, 3);
            } else {
                close();
            }
            break;
        case 3:
            if (owner) {
                step("pushGuide_home_buy", "pushGuide_ok", height / 2 - 25, 4);
            } else {
                close();
            }
            break;
        default: close(); break;
    }
}

void JXPushGuideView::step(const std::string& image, const std::string& button, double bottom, int nextTag) {
    updateBGImage(image, button, bottom);
    nextButton->setTag(nextTag);
    // Both start transparent so the new picture and button fade in together over 0.8 seconds; the
    // lambda copies the shared pointers, so the animation keeps them alive.
    pushBGImageView->setAlpha(0);
    nextButton->setAlpha(0);
    auto picture = pushBGImageView;
    auto next = nextButton;
    ui::animate(0.8, [picture, next] {
        picture->setAlpha(1);
        next->setAlpha(1);
    });
}

bool JXPushGuideView::isAkeyRentByCityAction() { return JXSingleton::shareInstance().global.isAkeyRentByCity; }

bool JXPushGuideView::isCarOwner() {
    return JXSingleton::shareInstance().global.userModel.carownerState() == AuthState::Authenticated;
}

}  // namespace mulan
