#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/BookingModels.h"
#include "Services/Models/SearchModels.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace mulan {

// Told about taps on a banner and on the car-needs ticker.
class HomeHeaderDelegate {
public:
    virtual ~HomeHeaderDelegate() = default;
    virtual void didSelectBannerView(const BannerModel& banner) = 0;
    virtual void didSelectJXReportView() = 0;
};

// The one-line ticker of renters' car needs under the banners: "name：text" lines rolling upward every 3 seconds,
// also while the home list is dragged.
class HomeJXReportView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr double kInterval = 3.0;

    explicit HomeJXReportView(const ui::Rect& frame);
    ~HomeJXReportView() override;
    std::string className() const override { return "HomeJXReportView"; }

    double selfHeight = 0;
    double scrollViewWidth = 0;
    std::shared_ptr<ui::ScrollView> myScrollView;
    std::vector<NeedRentCarModel> dataArr;
    platform::Timer timer;

    // Builds the lines (the last item, the items, the first again) and starts rolling.
    void loadVerticalCarouselView(const std::vector<NeedRentCarModel>& items);
    void updateScrollView();
    void handleMaxShowTimer();
    // The text of the line shown now.
    std::string shownText() const;

    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
};

// The home list's header: the city's banners as a paging carousel with page dots turning every 3 seconds (paused
// while the list is dragged, and while the carousel itself is), and the car-needs ticker under it for an owner.
class HomeHeaderTableView : public ui::View, public ui::CarouselDataSource, public ui::CarouselDelegate {
public:
    static constexpr double kInterval = 3.0;
    static constexpr double kTurnDuration = 0.4;

    explicit HomeHeaderTableView(const ui::Rect& frame);
    ~HomeHeaderTableView() override;
    std::string className() const override { return "HomeHeaderTableView"; }
    // Builds the carousel and the dots once the header is owned (they refer back to it).
    void setUp();

    std::vector<BannerModel> bannerArray;
    std::weak_ptr<HomeHeaderDelegate> delegate;
    std::optional<std::vector<NeedRentCarModel>> homeJXReportData;
    std::shared_ptr<HomeJXReportView> jxReportView;
    std::shared_ptr<ui::Carousel> carousel;
    std::shared_ptr<ui::PageControl> pageControl;
    platform::Timer myTimer;
    bool isTimerRunning = false;

    void setBannerArray(std::vector<BannerModel> banners);
    void setHomeJXReportData(std::optional<std::vector<NeedRentCarModel>> data) { homeJXReportData = std::move(data); }
    void startTimer();
    void stopTimer();
    void autoscroll();
    void pageControlTapped();
    // Removes the ticker and adds a new one when there are car needs and the user is an authenticated owner.
    void ifNeedAddJXReportView();
    void jxReportViewTap();

    long numberOfItemsInCarousel(ui::Carousel&) override;
    std::shared_ptr<ui::View> carouselViewForItemAtIndex(ui::Carousel&, long index,
                                                         std::shared_ptr<ui::View> reusingView) override;
    void carouselDidSelectItemAtIndex(ui::Carousel&, long index) override;
    void carouselCurrentItemIndexDidChange(ui::Carousel&) override;
    void carouselWillBeginDragging(ui::Carousel&) override { stopTimer(); }
    void carouselDidEndDragging(ui::Carousel&) override { startTimer(); }
};

}  // namespace mulan
