/*
 * Shows one car to a renter and keeps the screen in step with the server's answers. viewDidLoad
 * builds the photo header, function buttons and table, then asks for the car through carLoads_.
 * didLoadCar stores the answer in the screen's fields and sends the auto-accept and comment
 * requests alongside it; the table's sections only read those fields. A three-second timer turns
 * the photos while the screen shows. It stops on disappear, while the carousel is dragged and
 * while the photo browser is open. Scrolling the table moves the function buttons between the
 * header and the custom bar, and pulling past the top enlarges the current photo.
 */
#include "cardetail/CarDetailViewController.h"

#include <algorithm>
#include <cmath>

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWCarComment.h"
#include "Services/Requests/NWCarManage.h"
#include "Services/Singleton/GlobalModel.h"
#include "Utils/Extensions.h"
#include "Utils/ZRCalendarLogic.h"
#include "account/LoginViewController.h"
#include "booking/CalendarHomeViewController.h"
#include "cardetail/DetailCalendarCell.h"
#include "cardetail/DetailRows.h"
#include "cardetail/MoreCommentViewController.h"
#include "cardetail/RentExits.h"
#include "controls/BlockButton.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXSocialShareView.h"
#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Snapshot.h"
#include "screen/AbsNavigationBar.h"
#include "screen/AbsViewControllerToolbox.h"
#include "search/DetailLocalMapViewController.h"
#include "Utils/Money.h"

namespace mulan {

namespace {

// Read from the application's screen bounds on each call, so the header, function view and rent
// bar all size from the current screen width.
double detailScreenWidth() { return ui::Application::shared().screenBounds().width(); }

std::vector<double> datesOf(const std::vector<std::string>& texts) {
    std::vector<double> dates;
    for (const auto& text : texts) {
        // An unreadable date text is skipped.
        if (auto date = ZRCalendarLogic::stringToNsDateWithString(text)) dates.push_back(*date);
    }
    return dates;
}

// Collects the string entries of an optional JSON list, and a missing list gives none; with a key,
// an object holding that key gives its field, while any other entry is taken as it is and kept
// only if it is a string. For example ["a", {"date":"b"}, 3] with key "date" gives ["a","b"].
std::vector<std::string> textsOf(const std::optional<mapping::List>& list, const char* key = nullptr) {
    std::vector<std::string> texts;
    for (const auto& value : list.value_or(mapping::List{})) {
        const auto& field = key && value.is_object() && value.contains(key) ? value[key] : value;
        if (field.is_string()) texts.push_back(field.get<std::string>());
    }
    return texts;
}

// Builds one function button with a 24 by 24 icon and 5 points between icon and title. A selected
// image is set only when one is named, so the share button keeps one look in both states.
std::shared_ptr<UIButtonLeftIconAndRightTitle> functionButton(const char* icon, const char* selected,
                                                              const ui::Color& titleColour) {
    auto button = std::make_shared<UIButtonLeftIconAndRightTitle>();
    button->setIconWidth(24);
    button->setIconHeight(24);
    button->setImageAndTitleSpacing(5);
    button->setImage(ui::imageNamed(icon));
    if (selected) button->setImage(ui::imageNamed(selected), ui::ControlState::Selected);
    button->titleLabel()->setFont(style::captionFont());
    button->setTitleColor(titleColour);
    return button;
}

// The price of the bottom bars: "￥", the amount and the unit, in one row.
std::shared_ptr<ui::Label> priceLabel(const std::string& amount, const std::string& unit, double moneySize,
                                      double unitSize, const ui::Color& colour, double yuanSize) {
    auto label = std::make_shared<ui::Label>();
    // Three runs, each in its own size and all in one colour; configureRentNow passes 18 for the
    // sign, 30 for the amount and 15 for the unit.
    label->setAttributedText({{"￥", ui::Font::system(yuanSize), colour},
                              {amount, ui::Font::system(moneySize), colour},
                              {unit, ui::Font::system(unitSize), colour}});
    return label;
}

}  // namespace

// ---- Loading ----

void CarDetailViewController::viewDidLoad() {
    // The base class runs first. The bar is then given the faded, lineless, untitled look that
    // scrollViewDidScroll restores whenever the table is near its top.
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->setBackgroundColor(style::fadedWhite());
    mCustomBar()->lineImageView->removeFromSuperview();
    mCustomBar()->titleLabel->setText("");
    mCustomBar()->leftButton->setTitle(std::nullopt);
    mCustomBar()->leftButton->setImage(ui::imageNamed("cardetail_return_new"));

    // Each later post of notify::CarDetail calls getDetailInfo again, so the detail reloads while
    // this screen lives.
    statisticalClickCarDetail();
    notify::observe(std::static_pointer_cast<CarDetailViewController>(shared_from_this()), notify::CarDetail,
                    &CarDetailViewController::getDetailInfo);
    // Until the comments' answer comes, the owner row shows a count of 0 and a score of "0".
    commentCount = 0;
    comprehensiveScoreAvg = "0";

    // The header must exist before the table, because it becomes the table's header view. The
    // table stops kRentBarHeight short of the bottom, leaving room for the rent bar.
    buildHeader();
    const ui::Rect screen = ui::Application::shared().screenBounds();
    tableView = std::make_shared<ui::TableView>(ui::Rect{0, 0, screen.width(), screen.height() - kRentBarHeight});
    tableView->setBackgroundColor(style::paper());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setTableHeaderView(tableTopView);
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    // Inserted at index 0, below the custom bar and the rent bar added later.
    view()->insertSubview(tableView, 0);
    // Built with no detail, so section 0 has a cell before the first answer comes.
    makeBrandCell();

    getDetailInfo();
    auto& analytics = platform::AnalyticsService::shared();
    analytics.event("CarDetial_ShowPage");
    // An absent analytics key still sends the event, as "CarDetial_".
    analytics.event("CarDetial_" + globalModel->analyticsKey.value_or(""));
}

void CarDetailViewController::viewWillAppear(bool animated) {
    AbsViewController::viewWillAppear(animated);
    // Brought to the front on each appearance. startTimer returns early when a timer already runs,
    // so repeated appearances never start a second one.
    view()->bringSubviewToFront(*mCustomBar());
    startTimer();
}

void CarDetailViewController::viewWillDisappear(bool animated) {
    AbsViewController::viewWillDisappear(animated);
    // The photos stop turning while the screen is hidden, and viewWillAppear starts them again.
    stopTimer();
}

void CarDetailViewController::statisticalClickCarDetail() {
    const auto& userId = globalModel->userModel.id;
    if (Extensions::isEmpty(userId) || !carModel || Extensions::isEmpty(carModel->id)) return;  // nothing to count without both
    auto request = std::make_shared<NWCarManage>();
    // The click is only counted; its answer is ignored.
    request->setCompletion([](const ApiAnswer&) {});
    request->statisticalClickCarDetail(userId, carModel->id, globalModel->sceneStr.value_or(""),
                                       globalModel->clickType);
}

void CarDetailViewController::getDetailInfo() {
    if (!carModel || Extensions::isEmpty(carModel->id)) return;  // the empty state: nothing to ask for
    auto request = std::make_shared<NWCarManage>();
    // Bound weakly, so an answer that comes after the screen is gone is dropped.
    request->setCompletion(bindWeak(*this, &CarDetailViewController::didLoadCar));
    request->showAlert = carDetail.has_value();  // a detail not yet shown tells a failure on the page
    // The monthly view asks with "1", the daily view with "0".
    carLoads_.send(request, &NWCarManage::carDetaiRequestWithCarId, carModel->id, isLongRent ? "1" : "0");
}

void CarDetailViewController::didLoadCar(const ApiAnswer& answer) {
    // A failed answer and a successful one without a "car" record are handled the same way.
    auto car = answer.ok() ? answer.record<CarDetailModel>("car") : std::nullopt;
    if (!car) {
        // A detail shown stays; a page without one tells the failure in place of its empty rows.
        if (!carDetail) showLoadFailure(answer.unusableTip());
        return;
    }
    // On success the table shows again, the no-data view is taken away, and a rent button from an
    // earlier load is enabled.
    tableView->setHidden(false);
    CommonNoDataView::showIn(*view(), false, "");
    if (rentNow) rentNow->setEnabled(true);
    // May be absent; shareBtnAction then shares an empty ShareInfoModel.
    carShareInfo = answer.record<ShareInfoModel>("shareInfo");
    const auto periods = answer.record<CarPeriods>().value_or(CarPeriods{});
    // Joins the two periods with a dash, for example "08:00" and "20:00" give "08:00-20:00", and
    // both missing give "-". It feeds the auto-accept text later.
    carBackTimeStr = periods.byCarPeriod.value_or("") + "-" + periods.backCarPeriod.value_or("");
    // The plate is masked before it is stored, so every cell that reads carDetail gets the masked
    // form.
    if (!Extensions::isEmpty(car->plateNum)) car->plateNum = Extensions::platenumStringWithHideCenter(*car->plateNum);
    carDetail = std::move(car);
    carConfigArray = CarDetailRules::carConfigItems(*carDetail);
    // Photos come only from mapImages; a missing or unparsable list leaves the carousel empty.
    bannerImg = carDetail->mapImages ? CarImgModel::listFromJson(*carDetail->mapImages).value_or(std::vector<CarImgModel>{})
                                     : std::vector<CarImgModel>{};
    // Must follow the bannerImg assignment, because the carousel and page control count from it.
    reloadCarousel();
    // notRentDate holds plain date texts, while occupyTime holds objects whose "date" field is
    // read.
    allDayNotRentDates = datesOf(textsOf(carDetail->notRentDate));
    partTimeNotRentDates = datesOf(textsOf(carDetail->occupyTime, "date"));
    // Order matters here. The brand cell gets the new detail before the reload, and the function
    // view and rent bar read carDetail. The two follow requests use ids from carModel and
    // carDetail, which are both set by now.
    makeBrandCell();
    tableView->reloadData();
    updateFunctionView();
    configureRentNow();
    getAutoConnectConfigData();
    getComment();
}

void CarDetailViewController::showLoadFailure(const std::string& text) {
    // The table is hidden behind a failure view whose retry calls getDetailInfo again. The bar is
    // raised so the back button stays reachable.
    tableView->setHidden(true);
    CommonNoDataView::showFailureIn(*view(), text, bindWeak(*this, &CarDetailViewController::getDetailInfo),
                                    style::kBarHeight);
    view()->bringSubviewToFront(*mCustomBar());
}

void CarDetailViewController::getAutoConnectConfigData() {
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [](CarDetailViewController& screen, const ApiAnswer& answer) {
        // A failed answer, or one that comes after the detail is gone, changes nothing.
        if (!answer.ok() || !screen.carDetail) return;
        if (auto terms = answer.record<CarDetailModel>("car")) {
            // The car's own explanation first, then the terms of the answer.
            const auto text =
                CarDetailRules::autoAcceptText(screen.carDetail->autoReceivedDesc, *terms, screen.carBackTimeStr);
            // The description is replaced only when autoAcceptText gives a text. The brand cell is
            // rebuilt so that it is handed the updated detail.
            if (text) {
                screen.carDetail->autoReceivedDesc = *text;
                screen.makeBrandCell();
            }
        }
        // Reloads even when the text is unchanged.
        screen.tableView->reloadData();
    }));
    carLoads_.sendAlongside(request, &NWCarManage::getAutoConnectConfig, carModel->id);
}

void CarDetailViewController::getComment() {
    auto request = std::make_shared<NWCarComment>();
    request->setCompletion(bindWeak(*this, [](CarDetailViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) {
            // A count not known is no "暂无评价": the row reads "--" until an answer brings it.
            if (screen.commentDataArray.empty()) screen.commentCount = kCommentsUnknown;
            // A failure after comments were shown keeps them and their count.
            return screen.tableView->reloadData();
        }
        // The whole list is replaced. The shown list is cut back to at most the first comment, so
        // section 2 starts with one row until "see more" is chosen.
        screen.commentDataArray = answer.records<CarCommentModel>("listComment").value_or(std::vector<CarCommentModel>{});
        screen.showCommentDataArray.clear();
        const auto summary = answer.record<CommentSummary>().value_or(CommentSummary{});
        // Clamped at 0, so kCommentsUnknown (-1) can only come from the failure branch above.
        screen.commentCount = std::max(0, Extensions::intValue(summary.commentCount.value_or("")));
        // A missing or null average shows no score.
        screen.comprehensiveScoreAvg = summary.comprehensiveScoreAvg.value_or("");
        if (!screen.commentDataArray.empty()) screen.showCommentDataArray.push_back(screen.commentDataArray.front());
        screen.tableView->reloadData();
    }));
    carLoads_.sendAlongside(request, &NWCarComment::startRequestWithCarId, carDetail->id, "1", "3");
}

void CarDetailViewController::makeBrandCell() {
    // A new cell on each call instead of a reused one. Section 0 calls this for every display, and
    // row heights read this field.
    carBrandCell = std::make_shared<DetailCarBrandCell>();
    carBrandCell->setCarDetailModel(carDetail);
}

// ---- Header ----

double CarDetailViewController::headerHeight() const { return detailScreenWidth() / 1.5625; }

void CarDetailViewController::buildHeader() {
    // The header is width / 1.5625 high, so a 375-point screen gives 240 and a 414-point screen
    // gives 264.96.
    const double width = detailScreenWidth(), height = headerHeight();
    tableTopView = std::make_shared<ui::View>(ui::Rect{0, 0, width, height});
    tableTopView->setClipsToBounds(true);
    carousel = std::make_shared<ui::Carousel>(ui::Rect{0, 0, width, height});
    // Wrapping lets the last photo lead on to the first, matching the modulo step in autoscroll.
    carousel->setWrapEnabled(true);
    carousel->setDataSource(weakOf(*this));
    carousel->setDelegate(weakOf(*this));
    tableTopView->addSubview(carousel);
    // Sits 84 points above the header's bottom, clear of the 64-point function view below it.
    pageControl = std::make_shared<ui::PageControl>(ui::Rect{15, height - 84, 100, 20});
    pageControl->setCurrentPageIndicatorTintColor(ui::Color::whiteColor());
    pageControl->setPageIndicatorTintColor(ui::Color::gray());
    // A tap on the page dots scrolls the carousel to the chosen page.
    pageControl->addAction(ui::ControlEvent::ValueChanged,
                           bindWeak(*this, [](CarDetailViewController& screen, ui::Control&) { screen.pageControlTapped(); }));
    tableTopView->addSubview(pageControl);

    // configFunctionView
    functionView = std::make_shared<ui::View>(ui::Rect{0, height - 64, width, 64});
    // A light veil under the counts, so that their grey reads over any photo (a road is as grey as they are).
    functionView->setBackgroundColor(style::readingVeil());
    shareBtn = functionButton("cardetail_share_02", nullptr, ui::Color::gray());
    praiseBtn = functionButton("cardetail_praise", "cardetail_praise_click", ui::Color::gray());
    collectBtn = functionButton("cardetail_collect_03", "cardetail_collect_03_click", ui::Color::darkGray());
    // Buttons are laid out right to left, each 70 wide with 5 points between them. A 375 screen
    // puts share at x 290, like at 215 and favourite at 140.
    double right = width - 15;
    for (const auto& button : {shareBtn, praiseBtn, collectBtn}) {
        // The favourite button is still built and given its action in the monthly view, but it is
        // never added to a view there.
        if (button == collectBtn && isLongRent) break;  // no favourites in the monthly view
        button->setFrame({right - 70, 20, 70, 30});
        right -= 75;
        functionView->addSubview(button);
    }
    // The share button acts once a car answer brought its share content.
    shareBtn->addAction(ui::ControlEvent::TouchUpInside,
                        bindWeak(*this, [](CarDetailViewController& screen, ui::Control&) { screen.shareBtnAction(); }));
    praiseBtn->addAction(ui::ControlEvent::TouchUpInside,
                         bindWeak(*this, [](CarDetailViewController& screen, ui::Control&) { screen.praiseBtnActionOnCell(); }));
    collectBtn->addAction(ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, [](CarDetailViewController& screen, ui::Control&) { screen.collectBtnActionOnCell(); }));
    // Starts in the header; scrollViewDidScroll moves it into the bar and back.
    tableTopView->addSubview(functionView);
}

void CarDetailViewController::reloadCarousel() {
    carousel->reloadData();
    pageControl->setNumberOfPages(static_cast<long>(bannerImg.size()));
    // After a reload the carousel keeps its own index, and the page control is set to match it.
    currentIndex = carousel->currentItemIndex();
    pageControl->setCurrentPage(currentIndex);
}

long CarDetailViewController::numberOfItemsInCarousel(ui::Carousel&) {
    // The page count is set again whenever the carousel asks, so it follows bannerImg even without
    // reloadCarousel.
    pageControl->setNumberOfPages(static_cast<long>(bannerImg.size()));
    return static_cast<long>(bannerImg.size());
}

std::shared_ptr<ui::View> CarDetailViewController::carouselViewForItemAtIndex(ui::Carousel& strip, long index,
                                                                             std::shared_ptr<ui::View> reusingView) {
    // A view handed back is reused only if it is an image view; otherwise a new one is made at the
    // strip's size. The index comes from the carousel, within the count given above.
    auto photo = std::dynamic_pointer_cast<ui::ImageView>(reusingView);
    if (!photo) photo = std::make_shared<ui::ImageView>(strip.bounds());
    photo->setContentMode(ui::ContentMode::AspectFill);
    photo->setClipsToBounds(true);
    AbsViewControllerToolbox::setImageWithURL(bannerImg[static_cast<std::size_t>(index)].imgPath, *photo,
                                              "default-carImage");
    return photo;
}

void CarDetailViewController::carouselCurrentItemIndexDidChange(ui::Carousel& strip) {
    // Kept in currentIndex so that a pull-down zoom loads the photo now showing.
    currentIndex = strip.currentItemIndex();
    pageControl->setCurrentPage(currentIndex);
}

// Dragging pauses the timer and ending the drag resumes it, so the automatic turn never fights the
// finger.
void CarDetailViewController::carouselWillBeginDragging(ui::Carousel&) { stopTimer(); }

void CarDetailViewController::carouselDidEndDragging(ui::Carousel&) { startTimer(); }

// A tap on the dots sends the carousel to the page the control now shows.
void CarDetailViewController::pageControlTapped() { carousel->scrollToItemAtIndex(pageControl->currentPage(), 0.4); }

void CarDetailViewController::carouselDidSelectItemAtIndex(ui::Carousel&, long index) {
    // Only photos whose path resolves to an address are offered to the browser.
    std::vector<std::string> addresses;
    for (const auto& photo : bannerImg) {
        if (auto address = AbsViewControllerToolbox::imageURLWithPath(photo.imgPath)) addresses.push_back(*address);
    }
    // No browser opens for a car without photos, or while one is already open.
    if (addresses.empty() || photoBrowser) return;
    auto browser = std::make_shared<ui::PhotoBrowser>(std::move(addresses), ui::imageNamed("banner_loading"));
    browser->setDelegate(weakOf(*this));
    // A browser that fails to show is not kept, and the timer keeps running.
    if (!browser->showFromIndex(index)) return;
    photoBrowser = browser;
    stopTimer();
}

void CarDetailViewController::photoBrowserDidClose(ui::PhotoBrowser&) {
    // Dropping the browser lets a later tap open a new one.
    photoBrowser.reset();
    startTimer();
}

void CarDetailViewController::photoBrowserDidShowPhotoAtIndex(ui::PhotoBrowser&, long index) {
    // The carousel follows the browser, so closing the browser returns to the photo last seen.
    carousel->scrollToItemAtIndex(index, 0.4);
}

void CarDetailViewController::startTimer() {
    // The flag keeps one timer at most. The timer fires every 3 seconds on the main run loop and
    // is bound weakly to the screen.
    if (isTimerRunning) return;
    isTimerRunning = true;
    timer_ = platform::RunLoop::main().every(3, bindWeak(*this, &CarDetailViewController::autoscroll));
}

void CarDetailViewController::stopTimer() {
    if (!isTimerRunning) return;
    isTimerRunning = false;
    timer_.cancel();
}

void CarDetailViewController::autoscroll() {
    // Returns on no photos, which also avoids taking a modulo by zero. With 3 photos, index 2
    // moves on to 0.
    if (bannerImg.empty()) return;
    carousel->scrollToItemAtIndex((carousel->currentItemIndex() + 1) % static_cast<long>(bannerImg.size()), 0.4);
}

void CarDetailViewController::updateFunctionView() {
    if (!carDetail) return;
    // A flag is selected when its text reads as a nonzero number; a missing flag reads as "",
    // which leaves the button unselected.
    praiseBtn->setSelected(Extensions::intValue(carDetail->isPraise.value_or("")) != 0);
    collectBtn->setSelected(Extensions::intValue(carDetail->isCollect.value_or("")) != 0);
    praiseBtn->setTitle(carDetail->praiseTimes.value_or(""));
    collectBtn->setTitle(carDetail->collectTimes.value_or(""));
}

void CarDetailViewController::collectBtnActionOnCell() {
    if (!carDetail) return;
    // Taps are shut off until the answer comes, so a double tap sends one request. Every path
    // turns them back on.
    collectBtn->setUserInteractionEnabled(false);
    const bool removing = collectBtn->isSelected();
    // Only adding needs a login token, and a user without one is sent to login; removing goes
    // ahead without the check.
    if (!removing && Extensions::isEmpty(globalModel->userModel.token)) {
        collectBtn->setUserInteractionEnabled(true);
        push(std::make_shared<LoginViewController>());
        return;
    }
    auto request = std::make_shared<NWCarComment>();
    // removing is captured at the tap, so the answer is applied to the state the user tapped, even
    // if the button changed meanwhile.
    request->setCompletion(bindWeak(*this, [removing](CarDetailViewController& screen, const ApiAnswer& answer) {
        screen.collectBtn->setUserInteractionEnabled(true);
        if (!answer.ok() || !screen.carDetail) {
            screen.showMessage(removing ? "取消收藏失败" : "收藏失败");
            return;
        }
        auto& car = *screen.carDetail;
        // On success the local count, flag, title and selection change without reloading the
        // detail, and kCollectionCar is posted to observers.
        car.collectTimes = CarDetailRules::countAfter(car.collectTimes, removing ? -1 : 1);
        car.isCollect = removing ? "0" : "1";
        screen.collectBtn->setTitle(*car.collectTimes);
        screen.collectBtn->setSelected(!removing);
        screen.showMessage(removing ? "取消收藏" : "收藏成功");
        notify::post(notify::kCollectionCar);
    }));
    // Sends "1" to remove the car from favourites and "0" to add it.
    request->collectCarRequestWithCarId(carDetail->id, globalModel->userModel.id, removing ? "1" : "0");
}

void CarDetailViewController::praiseBtnActionOnCell() {
    if (!carDetail) return;
    // A like is never withdrawn: a second tap only shows a message and sends no request.
    if (praiseBtn->isSelected()) {
        showMessage("已经点过赞了");
        return;
    }
    auto request = std::make_shared<NWCarComment>();
    request->setCompletion(bindWeak(*this, [](CarDetailViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok() || !screen.carDetail) return;
        // Beyond an ok answer, the like counts only when its "success" field is present and
        // nonzero.
        if (answer.field<double>("success").value_or(0) == 0) return;  // not counted
        auto& car = *screen.carDetail;
        screen.praiseBtn->setSelected(true);
        car.isPraise = "1";
        screen.showMessage("点赞成功");
        car.praiseTimes = CarDetailRules::countAfter(car.praiseTimes, 1);
        screen.praiseBtn->setTitle(*car.praiseTimes);
    }));
    request->praiseCarRequestWithCarId(carDetail->id, globalModel->userModel.id);
}

void CarDetailViewController::shareBtnAction() {
    if (!carDetail) return;
    // Opens the share view with the share content from the last car answer, or an empty one.
    JXSocialShareView::create(carShareInfo.value_or(ShareInfoModel{}), 0)->show();
}

// ---- Scrolling ----

void CarDetailViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Only the table's own scrolling moves the header; the photos turn in their carousel.
    if (&scrollView != tableView.get()) return;
    // The threshold is height - 64, where the function view's top meets the bar; a 240 header
    // gives 176.
    const double y = tableView->contentOffset().y, width = detailScreenWidth(), height = headerHeight();
    auto bar = mCustomBar();
    // At or above the threshold, the function view goes back to the header's bottom and the bar
    // returns to its faded, lineless look with the light back arrow. This runs on each scroll
    // event in that range.
    if (y <= height - 64) {
        functionView->setFrame({0, height - 64, width, 64});
        tableTopView->addSubview(functionView);
        ui::animate(0.5, [bar] { bar->setBackgroundColor(style::fadedWhite()); });
        bar->lineImageView->removeFromSuperview();
        bar->leftButton->setImage(ui::imageNamed("cardetail_return_new"));
    }
    // Pulling past the top shows an enlarged photo view at index 1, above the table and below the
    // bar, and hides the page dots.
    if (y < 0) {
        if (!autoZoomImageView) {
            autoZoomImageView = std::make_shared<ui::ImageView>();
            autoZoomImageView->setContentMode(ui::ContentMode::AspectFill);
            autoZoomImageView->setClipsToBounds(true);
            view()->insertSubview(autoZoomImageView, 1);
        }
        autoZoomImageView->setHidden(false);
        pageControl->setHidden(true);
        // hasCaptureView makes the photo load once per pull; it is cleared as soon as the offset
        // is back at or above 0.
        if (!hasCaptureView) {
            hasCaptureView = true;
            if (currentIndex >= 0 && currentIndex < static_cast<long>(bannerImg.size())) {
                // The header as it looks now stands in until the photo comes, so the pull shows no other picture.
                AbsViewControllerToolbox::setImageWithURL(bannerImg[static_cast<std::size_t>(currentIndex)].imgPath,
                                                          *autoZoomImageView, ui::snapshotOfView(*tableTopView),
                                                          false, nullptr);
            }
        }
        // The frame grows with the pull and stays centred across. For example, y = -40 on a 375 by
        // 240 header gives x -20 and a 415 by 280 frame.
        autoZoomImageView->setFrame({y / 2, 0, width + std::fabs(y), height + std::fabs(y)});
        return;
    }
    if (autoZoomImageView) autoZoomImageView->setHidden(true);
    pageControl->setHidden(false);
    hasCaptureView = false;
    // Past the threshold, the function view moves into the white bar with its line and dark back
    // arrow. At exactly height - 64 both blocks run and this one wins.
    if (y >= height - 64) {
        functionView->setFrame({0, 0, width, 64});
        bar->addSubview(functionView);
        bar->bringSubviewToFront(*bar->leftButton);
        bar->addSubview(bar->lineImageView);
        ui::animate(0.5, [bar] { bar->setBackgroundColor(ui::Color::whiteColor()); });
        bar->leftButton->setImage(ui::imageNamed("common_return"));
    }
}

// ---- Rent ----

void CarDetailViewController::configureRentNow() {
    if (!carDetail) return;
    // The bar sits at the screen's bottom; an 812-point screen puts its top at 768.
    const double width = detailScreenWidth(), top = ui::Application::shared().screenBounds().height() - kRentBarHeight;
    rentBar = std::make_shared<ui::View>(ui::Rect{0, top, width, kRentBarHeight});
    rentBar->setBackgroundColor(ui::Color::whiteColor());
    // The monthly view shows the monthly price; the daily view shows the daily price and, beside
    // it, the hourly one.
    const std::string amount = money::sentAmountText(isLongRent ? carDetail->longRentPrice : carDetail->money);
    auto price = priceLabel(amount, isLongRent ? "/月" : "/天", 30, 15, style::accent(), 18);
    // The price box is the measured width of "￥" and the amount at size 30, plus 30. The hourly
    // price starts 15 points to its right.
    const double priceWidth = AbsViewControllerToolbox::calculateTextWidth("￥" + amount, 30, 44) + 30;
    price->setFrame({30, 0, priceWidth, kRentBarHeight});
    rentBar->addSubview(price);
    if (!isLongRent) {
        auto hourly = priceLabel(money::sentAmountText(carDetail->hourlyMoney), "/时", 16, 8, style::ink(), 13);
        hourly->setFrame({30 + priceWidth + 15, 5, width / 3 - 20, kRentBarHeight - 5});
        rentBar->addSubview(hourly);
    }
    // The button takes the right third of the bar; on a 375 screen it starts at x 250 and is 125
    // wide.
    rentNow = std::make_shared<ui::Button>(ui::Rect{width * 2 / 3, 0, width / 3, kRentBarHeight});
    rentNow->setBackgroundImage(ui::imageNamed("common_button_blue"));
    rentNow->setBackgroundColor(style::brand());
    rentNow->titleLabel()->setFont(style::headingFont());
    rentNow->setTitleColor(ui::Color::whiteColor());
    // CarDetailRules decides the title and whether the button acts. A button that does not act is
    // dimmed to half and made untouchable, not hidden.
    const auto button = CarDetailRules::rentButton(*carDetail);
    rentNow->setTitle(button.title);
    if (button.acts) {
        rentNow->addAction(ui::ControlEvent::TouchUpInside,
                           bindWeak(*this, [](CarDetailViewController& screen, ui::Control&) { screen.rentNowBtnClicked(); }));
    } else {
        rentNow->setUserInteractionEnabled(false);
        rentNow->setAlpha(0.5);
    }
    rentNow->setEnabled(true);
    rentBar->addSubview(rentNow);
    view()->addSubview(rentBar);
    view()->bringSubviewToFront(*mCustomBar());
}

void CarDetailViewController::rentNowBtnClicked() {
    if (!carDetail) return;
    platform::AnalyticsService::shared().event("CarDetial_Rent",
                                               {{"Identity", AbsViewControllerToolbox::getUserAuthenID()}});
    // Rent exits are given the blocked dates and any date time picked in the calendar.
    // rentDecision chooses the path from the user and the car.
    RentExits exits{*carDetail, allDayNotRentDates, partTimeNotRentDates, preDateTime, isLongRent};
    exits.perform(*this, CarDetailRules::rentDecision(globalModel->userModel, *carDetail));
}

void CarDetailViewController::ShowCalendarView() {
    // Opens nothing before the detail loads, or when the car's state is "1".
    if (!carDetail || carDetail->state.value_or("") == "1") return;
    auto calendar = std::make_shared<CalendarHomeViewController>();
    calendar->calendartitle = "选择日期";
    calendar->calendarSelectetType = 0;
    calendar->receiveCarModel = carDetail;
    calendar->calendarEnterType = 0;
    calendar->indexRow = 1;
    calendar->notRentToDay = isLongRent ? 182 : 60;
    // The picked date time is stored first, and then the rent flow runs again with it; the first
    // string is ignored.
    calendar->calendarblock = bindWeak(*this, [](CarDetailViewController& screen, const std::string&,
                                                 const std::string& dateTime) {
        screen.preDateTime = dateTime;
        screen.rentNowBtnClicked();
    });
    push(calendar);
}

// ---- Table ----

long CarDetailViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    // The sections run as brand, owner, comments, more comments, calendar, address, information
    // and notes. numberOfSectionsInTableView reports 9, so section 8 falls to the default and has
    // no rows.
    switch (section) {
        case 0: case 1: case 4: case 6: case 7: return 1;
        case 2: return static_cast<long>(showCommentDataArray.size());
        case 3: return CarDetailRules::showsMoreCommentsRow(showCommentDataArray.size(), commentDataArray.size()) ? 1 : 0;
        case 5:
            // A second row with the door tip appears only when both flags are "1".
            return carDetail && carDetail->isTrusteeship.value_or("") == "1" && carDetail->isCarDoor.value_or("") == "1"
                       ? 2 : 1;
        default: return 0;
    }
}

std::shared_ptr<ui::TableViewCell> CarDetailViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& path) {
    switch (path.section) {
        // Row 0 gets a fresh brand cell each time, built from the current detail.
        case 0: makeBrandCell(); return carBrandCell;
        case 1: {
            auto cell = std::dynamic_pointer_cast<DetailOwnerCell>(table.dequeueReusableCellWithIdentifier("ownercell"));
            if (!cell) cell = std::make_shared<DetailOwnerCell>();
            cell->setCarDetailModel(carDetail);
            // While the count is unknown the row shows money::kUnreadable; otherwise it shows the
            // number.
            cell->setCommentCount(commentCount == kCommentsUnknown ? money::kUnreadable : std::to_string(commentCount));
            cell->setComprehensiveScoreAvg(comprehensiveScoreAvg);
            return cell;
        }
        case 2: {
            auto cell = std::dynamic_pointer_cast<DetailCommentCell>(table.dequeueReusableCellWithIdentifier("COMMENTCELL"));
            if (!cell) cell = std::make_shared<DetailCommentCell>("COMMENTCELL");
            cell->setCarCommentModel(commentDataArray[static_cast<std::size_t>(path.row)]);
            return cell;
        }
        case 3: return makeMoreCommentCell(detailScreenWidth());
        case 4: {
            auto cell = std::dynamic_pointer_cast<DetailCalendarCell>(table.dequeueReusableCellWithIdentifier("calendarcell"));
            if (!cell) {
                cell = std::make_shared<DetailCalendarCell>();
                cell->calendar->setUserInteractionEnabled(true);
                // The tap recognizer is added only when a cell is first made, so a reused cell
                // never gets a second one.
                cell->calendar->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
                    bindWeak(*this, [](CarDetailViewController& screen, ui::GestureRecognizer&) { screen.ShowCalendarView(); })));
            }
            // The blocked dates are set on every display, whether the cell is new or reused.
            cell->updateContentViewsWithMarkArray(allDayNotRentDates, partTimeNotRentDates);
            return cell;
        }
        case 5: {
            // Row 1 exists only when section 5 has two rows, and then it is the door tip.
            if (path.row == 1) return std::make_shared<DetailCarDoorTipCell>();
            auto cell = std::make_shared<DetailCarAddressCell>();
            cell->setCarName(carDetail ? carDetail->address : std::nullopt);
            return cell;
        }
        case 6: {
            auto cell = std::make_shared<DetailCarInfoCell>();
            cell->setCarConfigArray(carConfigArray);
            cell->setPlateNum(carDetail ? carDetail->plateNum.value_or("") : "");
            // An empty or missing description shows the fixed fallback text, which the height code
            // below also uses.
            cell->setCarDesc(carDetail && !Extensions::isEmpty(carDetail->carDesc) ? *carDetail->carDesc : "车主很懒,什么都没有留下...");
            return cell;
        }
        default: return std::make_shared<DetailCarDescCell>();
    }
}

double CarDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // The text wraps 15 points inside each edge.
    const double wrap = detailScreenWidth() - 30;
    switch (path.section) {
        case 0:
            if (!carDetail) return 44;
            // 44 before the detail loads; after that, the brand cell's own height, or 94 if no
            // cell exists.
            return carBrandCell ? carBrandCell->getCurrentCellHeight() : 94;
        case 1: return 116.5;
        case 2: {
            // A throwaway cell is filled with the comment to measure it, so the height follows
            // that comment's text and its open state.
            DetailCommentCell measure("COMMENTCELL");
            measure.setCarCommentModel(commentDataArray[static_cast<std::size_t>(path.row)]);
            return measure.cellHeigh();
        }
        case 3: case 5: return 44;
        case 4: return 132;
        case 6: {
            const std::string desc =
                carDetail && !Extensions::isEmpty(carDetail->carDesc) ? *carDetail->carDesc : "车主很懒,什么都没有留下...";
            const double n = static_cast<double>(carConfigArray.size());
            // The extra lines are floor((n - 1) / 4), at 50 points each. For example, 9 items give
            // 2 lines and 100 points, 4 items give 0, and an empty list gives 0.
            const double lines = carConfigArray.empty() ? 0 : std::floor((n - 1) / 4);
            return detailTextHeight(desc, wrap, 15) + lines * 50 + 134;
        }
        case 7: return detailTextHeight(DetailCarDescCell::kNote, wrap, 15) + 64;
        default: return 0;
    }
}

double CarDetailViewController::tableViewHeightForFooterInSection(ui::TableView&, long section) {
    switch (section) {
        // Sections 1 and 2 get an almost-zero footer, so the owner row and its comments run
        // together.
        case 0: case 3: case 4: case 5: case 6: case 7: return 20;
        default: return 0.001;
    }
}

void CarDetailViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    auto& analytics = platform::AnalyticsService::shared();
    if (path.section == 2) {
        // Marking the comment open and reloading lets the measured height grow for its full text.
        commentDataArray[static_cast<std::size_t>(path.row)].isOpen = "1";
        table.reloadData();
    } else if (path.section == 3) {
        analytics.event("CarDetail_SeeMore");
        // Past 3 comments, the user goes to the full comment page with the dates, date time and
        // view mode. Otherwise every loaded comment is shown in place.
        if (commentCount > 3 && carDetail) {
            auto more = std::make_shared<MoreCommentViewController>();
            more->carDetailModel = *carDetail;
            more->allDayNotRentDates = allDayNotRentDates;
            more->partTimeNotRentDates = partTimeNotRentDates;
            more->preBackCarTime = preDateTime;
            more->isLongRent = isLongRent;
            push(more);
        } else {
            showCommentDataArray = commentDataArray;
            table.reloadData();
        }
    } else if (path.section == 4) {
        ShowCalendarView();
    } else if (path.section == 5 && path.row == 0 && carDetail) {
        analytics.event("CarDetail_Map");
        auto map = std::make_shared<DetailLocalMapViewController>(carDetail);
        map->carImgStr = carModel ? carModel->imagePic : std::nullopt;
        // From the map, rent runs the same flow as this screen's rent button.
        map->useCompletion = bindWeak(*this, &CarDetailViewController::rentNowBtnClicked);
        push(map);
    }
}

}  // namespace mulan
