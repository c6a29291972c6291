#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "Services/Models/CommentModels.h"
#include "Services/Models/SearchModels.h"
#include "Services/Network/RequestSlot.h"
#include "cardetail/CarDetailRules.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PhotoBrowser.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
class DetailCarBrandCell;
class UIButtonLeftIconAndRightTitle;

// The renter's car detail: photos that turn by themselves, favourite, like and share, the car's name and tags,
// owner, comments, week of availability, address, information and notes, and a price bar whose rent button leads
// by login, documents and licence to the order. The caller sets carModel, whose id is the car shown, and
// isLongRent for the monthly view, before pushing it.
class CarDetailViewController : public AbsViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::CarouselDataSource,
                                public ui::CarouselDelegate,
                                public ui::PhotoBrowserDelegate {
public:
    static constexpr double kRentBarHeight = 44;

    CarDetailViewController() { setTitle("车辆详情"); }
    std::string className() const override { return "CarDetailViewController"; }

    std::optional<CarModel> carModel;
    bool isLongRent = false;  // the monthly-rent view of the car

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void getDetailInfo();
    void rentNowBtnClicked();
    void ShowCalendarView();
    void collectBtnActionOnCell();
    void praiseBtnActionOnCell();
    void shareBtnAction();
    void startTimer();
    void stopTimer();
    void autoscroll();

    // Table.
    long numberOfSectionsInTableView(ui::TableView&) override { return 9; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForFooterInSection(ui::TableView&, long section) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 0; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

    // Photos.
    long numberOfItemsInCarousel(ui::Carousel&) override;
    std::shared_ptr<ui::View> carouselViewForItemAtIndex(ui::Carousel&, long index,
                                                         std::shared_ptr<ui::View> reusingView) override;
    void carouselDidSelectItemAtIndex(ui::Carousel&, long index) override;
    void carouselCurrentItemIndexDidChange(ui::Carousel&) override;
    void carouselWillBeginDragging(ui::Carousel&) override;
    void carouselDidEndDragging(ui::Carousel&) override;
    void pageControlTapped();
    // The photo browser's reports: it closed (CellPhotoImageReload), it shows another photo (NewPostImageReload).
    void photoBrowserDidClose(ui::PhotoBrowser&) override;
    void photoBrowserDidShowPhotoAtIndex(ui::PhotoBrowser&, long index) override;

    // State.
    std::optional<CarDetailModel> carDetail;
    std::optional<ShareInfoModel> carShareInfo;
    std::vector<CarImgModel> bannerImg;
    std::string carBackTimeStr;
    std::vector<double> allDayNotRentDates, partTimeNotRentDates;
    std::vector<CarDetailRules::InfoItem> carConfigArray;
    std::vector<CarCommentModel> commentDataArray, showCommentDataArray;
    int commentCount = 0;  // kCommentsUnknown while the comments' answer failed
    static constexpr int kCommentsUnknown = -1;
    std::string comprehensiveScoreAvg = "0";
    std::optional<std::string> preDateTime;
    long currentIndex = 0;
    bool isTimerRunning = false;
    bool hasCaptureView = false;

    // Views.
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::View> tableTopView, functionView, rentBar;
    std::shared_ptr<ui::Carousel> carousel;
    std::shared_ptr<ui::PageControl> pageControl;
    std::shared_ptr<UIButtonLeftIconAndRightTitle> collectBtn, praiseBtn, shareBtn;
    std::shared_ptr<ui::Button> rentNow;
    std::shared_ptr<ui::ImageView> autoZoomImageView;
    std::shared_ptr<ui::PhotoBrowser> photoBrowser;  // open now
    std::shared_ptr<DetailCarBrandCell> carBrandCell;

private:
    void buildHeader();
    void reloadCarousel();
    void updateFunctionView();
    void configureRentNow();
    void didLoadCar(const ApiAnswer& answer);
    // In place of a detail never shown: the failure and "重新加载".
    void showLoadFailure(const std::string& text);
    void getAutoConnectConfigData();
    void getComment();
    void statisticalClickCarDetail();
    void makeBrandCell();
    double headerHeight() const;

    // The car load and the requests that follow it: answers of an earlier load are dropped.
    RequestSlot carLoads_;
    platform::Timer timer_;
};

}  // namespace mulan
