/*
 * Builds the home list's header: a wrapping banner carousel with page dots, and, for an
 * authenticated car owner with ticker data, a ticker strip below it. setUp must run before
 * setBannerArray, which uses the carousel and page control it makes. The banner timer runs only in
 * the default run-loop mode; the ticker's timer runs in common modes. The ticker scroll view holds
 * a copy of the last line before the real lines and a copy of the first after them, so it can wrap
 * with a silent jump. Banner and ticker taps go to the weak delegate.
 */
#include "home/HomeHeaderTableView.h"

#include "Services/Singleton/JXSingleton.h"
#include "controls/Style.h"
#include "home/HomeImages.h"
#include "home/HomeRules.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

namespace {

double homeHeaderTableViewScreenWidth() { return ui::Application::shared().screenBounds().width(); }

}  // namespace

// ---- The ticker ----

HomeJXReportView::HomeJXReportView(const ui::Rect& frame)
    : ui::View(frame), selfHeight(frame.height()), myScrollView(std::make_shared<ui::ScrollView>()) {
    // Each piece is placed from the right edge of the one before. The title spans 10–75, the
    // separator sits at 86, the horn at 95.5–111.5, and the scroll view starts at 118.5. On a
    // 375-point screen the scroll view is 375 − 111.5 − 10 = 253.5 wide.
    const double h = selfHeight;
    setBackgroundColor(style::paper());
    auto title = std::make_shared<ui::ImageView>(ui::Rect{10, (h - 20) / 2, 65, 20});
    title->setImage(ui::imageNamed("home_jxRepost_title"));
    addSubview(title);
    auto separator = std::make_shared<ui::View>(ui::Rect{title->frame().maxX() + 11, 15, 0.5, h - 30});
    separator->setBackgroundColor(style::frameLine());
    addSubview(separator);
    auto horn = std::make_shared<ui::ImageView>(ui::Rect{separator->frame().maxX() + 9, (h - 16) / 2, 16, 16});
    horn->setImage(ui::imageNamed("home_jxRepost_horn"));
    addSubview(horn);
    scrollViewWidth = homeHeaderTableViewScreenWidth() - horn->frame().maxX() - 10;
    myScrollView->setFrame({horn->frame().maxX() + 7, 0, scrollViewWidth, h});
    myScrollView->setPagingEnabled(true);
    myScrollView->setBounces(false);
    myScrollView->setShowsHorizontalScrollIndicator(false);
    myScrollView->setShowsVerticalScrollIndicator(false);
    // Taps go to the ticker's own recogniser.
    myScrollView->setUserInteractionEnabled(false);
    addSubview(myScrollView);
}

HomeJXReportView::~HomeJXReportView() { timer.cancel(); }

void HomeJXReportView::loadVerticalCarouselView(const std::vector<NeedRentCarModel>& items) {
    const auto lines = myScrollView->subviews();
    // The subviews are listed before removal so the loop does not walk a list it is changing.
    for (const auto& view : lines) view->removeFromSuperview();
    dataArr = items;
    const double h = selfHeight;
    const auto n = static_cast<long>(items.size());
    auto line = [&](const NeedRentCarModel& item, double y) {
        auto label = std::make_shared<ui::Label>(ui::Rect{0, y, scrollViewWidth, h});
        label->setFont(style::detailFont());
        label->setTextColor(style::nearBlack());
        label->setText(item.userName.value_or("") + "：" + item.content.value_or(""));
        myScrollView->addSubview(label);
    };
    // Cancelled before the empty check, so an empty list also stops the rolling and leaves a bare
    // strip.
    timer.cancel();
    if (n == 0) return;
    // Layout for n = 3 and h = 40: a copy of the last line at 0, the real lines at 40, 80 and 120,
    // and a copy of the first at 160.
    line(items.back(), 0);
    for (long i = 0; i < n; ++i) line(items[i], (i + 1) * h);
    line(items.front(), (n + 1) * h);
    // With one line the content is one line high at offset 0, which shows the copy of that same
    // line, and no timer starts.
    if (n == 1) {
        myScrollView->setContentSize({scrollViewWidth, h});
        myScrollView->setContentOffset({0, 0});
        return;
    }
    // In the n = 3, h = 40 example the content is 200 high and starts at offset 40 on the first
    // real line.
    myScrollView->setContentSize({scrollViewWidth, (n + 2) * h});
    myScrollView->setContentOffset({0, h});
    // The timer starts on a later turn of the main loop, not during this load.
    platform::RunLoop::main().post(bindWeak(*this, &HomeJXReportView::updateScrollView));
}

void HomeJXReportView::updateScrollView() {
    timer.cancel();
    // Both modes: the ticker keeps rolling while the home list is dragged.
    timer = platform::RunLoop::main().every(kInterval, bindWeak(*this, &HomeJXReportView::handleMaxShowTimer),
                                            platform::RunLoop::TimerMode::Common);
}

// Moves one line a tick. With n = 3 and h = 40 it goes 40→80→120. At 120 (the last real line) it
// jumps silently to 0, the last line's copy, then animates to 40, so the roll always looks
// forward.
void HomeJXReportView::handleMaxShowTimer() {
    const double h = selfHeight;
    const double n = static_cast<double>(dataArr.size());
    const double y = myScrollView->contentOffset().y;
    if (y >= n * h) {
        myScrollView->setContentOffset({0, 0});
        myScrollView->setContentOffset({0, h}, true);
    } else {
        myScrollView->setContentOffset({0, y + h}, true);
    }
}

// Returns the label lying exactly at the current offset, or empty when the view stands between
// lines.
std::string HomeJXReportView::shownText() const {
    const double y = myScrollView->contentOffset().y;
    for (const auto& view : myScrollView->subviews()) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label->frame().y() == y) {
            return label->text();
        }
    }
    return {};
}

// The end of a fling uses the same correction as the end of a drag.
void HomeJXReportView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    scrollViewDidEndDragging(scrollView, false);
}

void HomeJXReportView::scrollViewDidEndDragging(ui::ScrollView&, bool) {
    // Off a copy onto the real line.
    const double h = selfHeight, n = static_cast<double>(dataArr.size());
    const double y = myScrollView->contentOffset().y;
    // At the top copy it jumps to the real last line at n·h; at the bottom copy it jumps to the
    // real first line at h. A single line is left where it is.
    if (y <= 0 && n > 1) myScrollView->setContentOffset({0, n * h});
    if (y >= (n + 1) * h && n > 1) myScrollView->setContentOffset({0, h});
}

// ---- The header ----

HomeHeaderTableView::HomeHeaderTableView(const ui::Rect& frame) : ui::View(frame) {}

// The repeating banner timer is cancelled with the header.
HomeHeaderTableView::~HomeHeaderTableView() { myTimer.cancel(); }

void HomeHeaderTableView::setUp() {
    const double w = homeHeaderTableViewScreenWidth(), h = home::bannerHeight(w);
    carousel = std::make_shared<ui::Carousel>(ui::Rect{0, 0, w, h});
    carousel->setBackgroundColor(ui::Color::clear());
    carousel->setWrapEnabled(true);
    // The header is both the carousel's data source and its delegate.
    carousel->setDataSource(std::static_pointer_cast<HomeHeaderTableView>(shared()));
    carousel->setDelegate(std::static_pointer_cast<HomeHeaderTableView>(shared()));
    addSubview(carousel);
    pageControl = std::make_shared<ui::PageControl>(ui::Rect{0, h - 30, w, 20});
    pageControl->setBackgroundColor(ui::Color::clear());
    pageControl->setCurrentPageIndicatorTintColor(ui::Color::whiteColor());
    pageControl->setPageIndicatorTintColor(style::grey());
    pageControl->addAction(ui::ControlEvent::ValueChanged,
                           bindWeak(*this, [](HomeHeaderTableView& header, ui::Control&) { header.pageControlTapped(); }));
    addSubview(pageControl);
}

void HomeHeaderTableView::setBannerArray(std::vector<BannerModel> banners) {
    bannerArray = std::move(banners);
    const auto n = static_cast<long>(bannerArray.size());
    // A single banner gets zero pages, so no lone dot is shown.
    pageControl->setNumberOfPages(n == 1 ? 0 : n);
    carousel->reloadData();
    // Re-read after reloadData so the dots match the item the carousel now shows.
    pageControl->setCurrentPage(carousel->currentItemIndex());
}

void HomeHeaderTableView::startTimer() {
    // The flag makes repeated starts and stops harmless; only one timer ever runs.
    if (isTimerRunning) return;
    isTimerRunning = true;
    // The default mode only: the banners wait while the home list is dragged.
    myTimer = platform::RunLoop::main().every(kInterval, bindWeak(*this, &HomeHeaderTableView::autoscroll),
                                              platform::RunLoop::TimerMode::Default);
}

void HomeHeaderTableView::stopTimer() {
    if (!isTimerRunning) return;
    isTimerRunning = false;
    myTimer.cancel();
}

void HomeHeaderTableView::autoscroll() {
    const long n = static_cast<long>(bannerArray.size());
    if (n == 0) return;
    // Wraps to the first banner: with 4 banners, index 3 goes to 0. Nothing moves when there are
    // none.
    carousel->scrollToItemAtIndex((carousel->currentItemIndex() + 1) % n, kTurnDuration);
}

// The dot chosen on the page control becomes the banner shown.
void HomeHeaderTableView::pageControlTapped() { carousel->scrollToItemAtIndex(pageControl->currentPage(), kTurnDuration); }

long HomeHeaderTableView::numberOfItemsInCarousel(ui::Carousel&) { return static_cast<long>(bannerArray.size()); }

std::shared_ptr<ui::View> HomeHeaderTableView::carouselViewForItemAtIndex(ui::Carousel& view, long index,
                                                                          std::shared_ptr<ui::View> reusingView) {
    // A reused view is kept only when it is a picture; otherwise a clipped aspect-fill picture the
    // size of the carousel is made.
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(reusingView);
    if (!picture) {
        picture = std::make_shared<ui::ImageView>(view.bounds());
        picture->setContentMode(ui::ContentMode::AspectFill);
        picture->setClipsToBounds(true);
    }
    home::loadImage(*picture, bannerArray[static_cast<std::size_t>(index)].adimageurl, "banner_01");
    return picture;
}

void HomeHeaderTableView::carouselDidSelectItemAtIndex(ui::Carousel&, long index) {
    // Out-of-range indexes reach no delegate.
    if (index < 0 || index >= static_cast<long>(bannerArray.size())) return;
    if (auto target = delegate.lock()) target->didSelectBannerView(bannerArray[static_cast<std::size_t>(index)]);
}

void HomeHeaderTableView::carouselCurrentItemIndexDidChange(ui::Carousel&) {
    pageControl->setCurrentPage(carousel->currentItemIndex());
}

void HomeHeaderTableView::ifNeedAddJXReportView() {
    // Any earlier ticker is stopped and removed first, so each call rebuilds from current data, or
    // leaves none.
    if (jxReportView) {
        jxReportView->timer.cancel();
        jxReportView->removeFromSuperview();
        jxReportView.reset();
    }
    const auto& user = JXSingleton::shareInstance().global.userModel;
    // No ticker is shown without data, with an empty list, or when the user is not an
    // authenticated car owner.
    if (!homeJXReportData || homeJXReportData->empty() || user.carownerState() != AuthState::Authenticated) return;
    const double w = homeHeaderTableViewScreenWidth();
    // Placed right under the banner, at the banner's height for this screen width.
    jxReportView = std::make_shared<HomeJXReportView>(ui::Rect{0, home::bannerHeight(w), w, home::kTickerHeight});
    jxReportView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        bindWeak(*this, [](HomeHeaderTableView& header, ui::GestureRecognizer&) { header.jxReportViewTap(); })));
    // The ticker receives its scroll view's drag and fling ends, which move it off the copy lines.
    jxReportView->myScrollView->setDelegate(jxReportView);
    addSubview(jxReportView);
    // Filled after it is on screen, which also starts its timer when there is more than one line.
    jxReportView->loadVerticalCarouselView(*homeJXReportData);
}

void HomeHeaderTableView::jxReportViewTap() {
    if (auto target = delegate.lock()) target->didSelectJXReportView();
}

}  // namespace mulan
