/*
 * Shows the cars near a searched position as a map above a draggable list, one page at a time.
 * Pages come from `NWSearch` and are kept by `pages`, which decides whether an answer is shown,
 * becomes an empty tip or becomes a failure view, and whether paging serves from cache or sends a
 * request. The first shown page builds the map, list, shutter button and drag view; each later
 * page only replaces the pins and reloads the rows. The list's frame is the state shared by the
 * tap, pan and scroll handlers: `placeFor` sets it, and `listState` reads it back from exact top
 * values. Map callbacks reach the screen through `NearByDetailParts`, which holds it only weakly.
 */
#include "search/NearByDetailController.h"

#include <algorithm>

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWSearch.h"
#include "Services/Singleton/GlobalModel.h"
#include "Services/Singleton/JXSingleton.h"
#include "cardetail/OpenCarDetail.h"
#include "controls/BlockButton.h"
#include "controls/CommonNoDataView.h"
#include "controls/MapPins.h"
#include "controls/NearByDetailCell.h"
#include "controls/Style.h"
#include "home/HomeViewController.h"
#include "misc/HelpOnlineServiceController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextMetrics.h"
#include "rules/SearchListRules.h"
#include "search/SearchCarListViewController.h"
#include "search/SearchNoResultTableView.h"

namespace mulan {

namespace {

// The link's two parts are drawn together by `linkLabel_` and measured separately in
// `layoutSubviews` to place the underline under the second part.
constexpr const char* kLinkQuestion = "没有找到想要的结果吗？";
constexpr const char* kLinkAction = "戳我试试";

// Both sizes are read on every call rather than kept.
double screenWidthNearByDetail() { return ui::Application::shared().screenBounds().width(); }
double screenHeightNearByDetail() { return ui::Application::shared().screenBounds().height(); }

}  // namespace

// --- The list's header and footer ---

NearByTimeView::NearByTimeView(const ui::Rect& frame, const std::string& byTime, const std::string& backTime)
    : ui::View(frame) {
    // Each time label is `half - 15` wide, leaving a 30-point gap in the middle for the slider. At
    // a width of 375 the pick-up label spans 0 to 172.5, the slider 172.5 to 202.5 and the return
    // label 202.5 to 375.
    const double width = frame.width(), half = width / 2;
    auto background = std::make_shared<ui::ImageView>(ui::Rect{0, 0, width, kHeight});
    background->setImage(ui::imageNamed("nearBy_detail_timeBg"));
    background->setContentMode(ui::ContentMode::ScaleToFill);
    addSubview(background);
    auto makeLabel = [&](double left, const std::string& text) {
        auto label = std::make_shared<ui::Label>(ui::Rect{left, 0, half - 15, kHeight});
        label->setText(text);
        label->setFont(style::captionFont());
        label->setTextColor(style::ink());
        label->setTextAlignment(ui::TextAlignment::Center);
        addSubview(label);
        return label;
    };
    byTimeLabel = makeLabel(0, byTime);
    backTimeLabel = makeLabel(half + 15, backTime);
    slider = std::make_shared<ui::Button>(ui::Rect{half - 15, (kHeight - 30) / 2, 30, 30});
    slider->setImage(ui::imageNamed("nearBy_detail_slide_down"));
    addSubview(slider);
}

// The starting width is the screen's; `createNearByCarTableView` sets the frame again before use.
NearbyFooterView::NearbyFooterView() : ui::View(ui::Rect{0, 0, screenWidthNearByDetail(), kHeight}) {
    setBackgroundColor(style::paperVeil());
    // The label and the underline take no touches, so a tap anywhere on the link reaches the
    // `noResult` button.
    noResult = std::make_shared<ui::Button>();
    // The link's text: the question in grey, "戳我试试" underlined in orange.
    const ui::Font font = style::smallFont();
    linkLabel_ = std::make_shared<ui::Label>();
    linkLabel_->setAttributedText({{kLinkQuestion, font, style::grey()}, {kLinkAction, font, style::accent()}});
    linkLabel_->setTextAlignment(ui::TextAlignment::Center);
    linkLabel_->setUserInteractionEnabled(false);
    noResult->addSubview(linkLabel_);
    linkUnderline_ = std::make_shared<ui::View>();
    linkUnderline_->setBackgroundColor(style::accent());
    linkUnderline_->setUserInteractionEnabled(false);
    noResult->addSubview(linkUnderline_);
    addSubview(noResult);
    labelOfSum = std::make_shared<ui::Label>();
    labelOfSum->setFont(style::smallFont());
    labelOfSum->setTextColor(style::ink());
    labelOfSum->setTextAlignment(ui::TextAlignment::Center);
    addSubview(labelOfSum);
    auto pageButton = [this](const char* title) {
        auto button = std::make_shared<ui::Button>();
        button->setTitle(title);
        button->titleLabel()->setFont(style::bodyFont());
        addSubview(button);
        return button;
    };
    previousBtn = pageButton("上一页");
    nextBtn = pageButton("下一页");
}

// When the link shows, everything else moves down 20 points. The sum label spans the full width on
// the same row as the two half-width page buttons, and a disabled button gets a grey title and
// ignores touches.
void NearbyFooterView::show(const nearby::NearbyPages::Footer& footer) {
    const double width = bounds().width(), top = footer.noResultShown ? 20 : 0;
    labelOfSum->setText(footer.label);
    labelOfSum->setFrame({0, top, width, 50});
    previousBtn->setFrame({0, top, width / 2, 50});
    nextBtn->setFrame({width / 2, top, width / 2, 50});
    previousBtn->setUserInteractionEnabled(footer.previousEnabled);
    previousBtn->setTitleColor(footer.previousEnabled ? style::ink() : style::grey());
    nextBtn->setUserInteractionEnabled(footer.nextEnabled);
    nextBtn->setTitleColor(footer.nextEnabled ? style::ink() : style::grey());
    noResult->setFrame({0, 0, width, 30});
    noResult->setHidden(!footer.noResultShown);
}

// The underline is placed after layout because it needs the link's final size.
void NearbyFooterView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Font font = style::smallFont();
    const ui::Rect link = noResult->bounds();
    linkLabel_->setFrame(link);
    const double questionWidth = ui::text::width(kLinkQuestion, font), actionWidth = ui::text::width(kLinkAction, font);
    // This assumes the two parts sit centred on one line. With a link 375 wide, a question 130
    // wide and an action 50 wide, the underline starts at (375 - 130 - 50) / 2 + 130 = 227.5.
    const double left = (link.width() - questionWidth - actionWidth) / 2 + questionWidth;
    // The 0.5-point line sits half a line height below the link's middle, just under the text.
    linkUnderline_->setFrame({left, link.height() / 2 + ui::text::lineHeight(font) / 2, actionWidth, 0.5});
}

// What the map reports, passed on to the screen while it lives.
class NearByDetailParts : public ui::MapViewDelegate {
public:
    // The weak pointer keeps the map's delegate from holding the screen; once the screen is gone,
    // no pin gets a view.
    explicit NearByDetailParts(std::weak_ptr<NearByDetailController> screen) : screen_(std::move(screen)) {}
    std::shared_ptr<ui::AnnotationView> mapViewViewForAnnotation(ui::MapView& map,
                                                                 const std::shared_ptr<ui::Annotation>& pin) override {
        auto s = screen_.lock();
        return s ? s->viewForAnnotation(map, pin) : nullptr;
    }

private:
    std::weak_ptr<NearByDetailController> screen_;
};

// --- The screen ---

NearByDetailController::NearByDetailController() { setTitle("附近的车"); }

// The map is cleared again here; `clearMap` returns early when `viewDidDisappear` has already
// cleared it.
NearByDetailController::~NearByDetailController() { clearMap(); }

void NearByDetailController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    // A screen opened without a model gets an empty one, so later uses of `searchModel` always
    // find a model.
    if (!searchModel) searchModel = std::make_shared<CustomSearchModel>();
    // `parts_` is kept by the screen and handed to the map in `createMapView`.
    parts_ = std::make_shared<NearByDetailParts>(weakOf(*this).lock());
    // setupData
    mCustomBar()->addNavigationBarTitle(searchModel->address.value_or(""));
    view()->setBackgroundColor(style::paper());
    // Loads the current page; the views are built only when an answer arrives.
    getDataWithServer();
}

void NearByDetailController::viewDidDisappear(bool animated) {
    AbsViewController::viewDidDisappear(animated);
    // Only once the screen has left the stack; a screen pushed over it finds everything as it was on return.
    if (!navigationController()) clearMap();
}

// Pins, overlays, the superview link and the delegate are all dropped before the map is released;
// with no map the call does nothing.
void NearByDetailController::clearMap() {
    if (!mapViewNearByCar) return;
    mapViewNearByCar->removeAnnotations(mapViewNearByCar->annotations());
    mapViewNearByCar->removeOverlays();
    mapViewNearByCar->removeFromSuperview();
    mapViewNearByCar->setDelegate({});
    mapViewNearByCar.reset();
}

// --- Pages ---

void NearByDetailController::getDataWithServer() {
    // The page is captured when the request is made, so the answer is filed under the page it
    // asked for even if the user has paged since.
    const int page = pages.currentPage();
    auto request = std::make_shared<NWSearch>();
    request->setCompletion(bindWeak(*this, [page](NearByDetailController& screen, const ApiAnswer& answer) {
        screen.didLoadPage(page, answer);
    }));
    const CustomSearchModel& model = *searchModel;
    // Longitude goes before latitude, the page and page size are sent as texts, and the other
    // arguments come unchanged from the search model and `city`.
    request->searchNearByListRequestWithLongitude(model.userLongitude, model.userLatitude, "7", model.byCarTime,
                                                  model.backCarTime, std::to_string(page),
                                                  std::to_string(nearby::kNearbyPageSize), city);
}

void NearByDetailController::didLoadPage(int page, const ApiAnswer& answer) {
    // A missing total or one without leading digits counts as a sum of 0.
    const auto total = answer.record<NearbyTotal>().value_or(NearbyTotal{}).sum;
    const long long sum = mapping::leadingInteger(total.value_or(""));
    std::optional<std::vector<CarModel>> cars;
    // `cars` stays empty when `carList` is null, which tells `pages` apart from an empty list.
    if (!answer.data("carList").is_null()) cars = answer.records<CarModel>("carList");
    switch (pages.receive(page, answer.ok(), sum, cars)) {
        case nearby::NearbyPages::Outcome::Shown: updateTableViewAndMapViewData(); break;
        case nearby::NearbyPages::Outcome::EmptyPage: createNoDataTipsView(); break;
        case nearby::NearbyPages::Outcome::Failed: createLoadFailureView(answer.failureTip()); break;
        case nearby::NearbyPages::Outcome::Unchanged:
            // The request tips nothing itself: a failed later page is told over the page that stays.
            if (!answer.ok()) showMessage(answer.failureTip());
            break;
    }
    // The footer is refreshed after every answer, whatever the outcome.
    updateFootViewState();
}

// Serves the earlier page from the cache or requests it; at the first page nothing happens. The
// footer is refreshed in every case.
void NearByDetailController::clickPreviousBtn() {
    switch (pages.previous()) {
        case nearby::NearbyPages::Step::FromCache: updateTableViewAndMapViewData(); break;
        case nearby::NearbyPages::Step::Request: getDataWithServer(); break;
        case nearby::NearbyPages::Step::None: break;
    }
    updateFootViewState();
}

// Works like `clickPreviousBtn`, in the other direction.
void NearByDetailController::clickNextBtn() {
    switch (pages.next()) {
        case nearby::NearbyPages::Step::FromCache: updateTableViewAndMapViewData(); break;
        case nearby::NearbyPages::Step::Request: getDataWithServer(); break;
        case nearby::NearbyPages::Step::None: break;
    }
    updateFootViewState();
}

void NearByDetailController::updateFootViewState() {
    // Before the list exists there is no footer to refresh.
    if (tableFootView) tableFootView->show(pages.footer());
}

// Opens the full search list with the same search model. The home screen, if present, is popped to
// without animation first, so the list lands directly above it.
void NearByDetailController::clickNoResultBtn() {
    auto list = std::make_shared<SearchCarListViewController>();
    list->setSearchModel(searchModel);
    auto* navigation = navigationController();
    // Outside a navigation stack nothing happens.
    if (!navigation) return;
    auto keep = weakOf(*this).lock();  // popping releases this screen while it still works here
    if (auto home = navigation->firstViewControllerOfType<HomeViewController>()) {
        navigation->popToViewController(*home, false);
    }
    // Without a home screen on the stack, the list goes on the stack as it is.
    navigation->pushViewController(list, true);
}

// --- Showing a page ---

void NearByDetailController::updateTableViewAndMapViewData() {
    // Each create call returns early once its view exists. The order matters: the shutter is
    // inserted below the list, and the drag view copies the list's frame.
    createMapView();
    createNearByCarTableView();
    addViewOfShutter();
    addDragView();
    // Only the pins this screen added are removed, by the references kept in `mapAnnotations`.
    if (mapViewNearByCar && !mapAnnotations.empty()) {
        std::vector<std::shared_ptr<ui::Annotation>> old(mapAnnotations.begin(), mapAnnotations.end());
        mapViewNearByCar->removeAnnotations(old);
        mapAnnotations.clear();
    }
    addAnnotations();
    tableViewCarList->reloadData();
    // Scrolls back to the top, with the content inset taken into account, so a new page starts at
    // its first row.
    tableViewCarList->setContentOffset({0, -tableViewCarList->contentInset().top}, false);
}

void NearByDetailController::createMapView() {
    if (mapViewNearByCar) return;
    const double width = screenWidthNearByDetail(), height = screenHeightNearByDetail();
    // The map fills the space from the bar down to the middle of the screen.
    mapViewNearByCar = std::make_shared<ui::MapView>(ui::Rect{0, style::kBarHeight, width, height / 2 - style::kBarHeight});
    mapViewNearByCar->setDelegate(parts_);
    mapViewNearByCar->setShowsScale(false);
    mapViewNearByCar->setShowsCompass(false);
    // The map, list, drag view and empty views all go below the custom bar, so the bar stays on
    // top.
    view()->insertSubviewBelow(mapViewNearByCar, *mCustomBar());
}

void NearByDetailController::createNearByCarTableView() {
    if (tableViewCarList) return;
    const double width = screenWidthNearByDetail(), height = screenHeightNearByDetail();
    // The list starts half open, covering the lower half of the screen.
    tableViewCarList = std::make_shared<ui::TableView>(ui::Rect{0, height / 2, width, height / 2});
    tableViewCarList->setBackgroundColor(style::paper());
    tableViewCarList->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    tableViewCarList->setSeparatorInset({});
    tableViewCarList->setDataSource(weakOf(*this));
    tableViewCarList->setTableDelegate(weakOf(*this));
    // addTableFootView
    tableFootView = std::make_shared<NearbyFooterView>();
    tableFootView->setFrame({0, 0, width, NearbyFooterView::kHeight});
    // The footer's state is shown as soon as the footer exists.
    updateFootViewState();
    tableFootView->previousBtn->addAction(ui::ControlEvent::TouchUpInside,
                                          bindWeak(*this, &NearByDetailController::clickPreviousBtn));
    tableFootView->nextBtn->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &NearByDetailController::clickNextBtn));
    tableFootView->noResult->addAction(ui::ControlEvent::TouchUpInside,
                                       bindWeak(*this, &NearByDetailController::clickNoResultBtn));
    tableViewCarList->setTableFooterView(tableFootView);
    view()->insertSubviewBelow(tableViewCarList, *mCustomBar());
}

void NearByDetailController::addViewOfShutter() {
    if (btnOfShutter) return;
    // A clear button over the whole view, placed below the list, so it catches touches on the map;
    // a touch-down collapses the list.
    btnOfShutter = std::make_shared<ui::Button>(view()->bounds());
    btnOfShutter->setBackgroundColor(ui::Color::clear());
    btnOfShutter->addAction(ui::ControlEvent::TouchDown, bindWeak(*this, &NearByDetailController::tapTheMapView));
    view()->insertSubviewBelow(btnOfShutter, *tableViewCarList);
}

void NearByDetailController::addDragView() {
    if (dragView) return;
    // The drag view starts over the whole list, so taps and pans on the list go to it. Only when
    // fully open does `placeFor` shrink it to a strip at the list's top, letting the rows scroll.
    dragView = std::make_shared<ui::View>(tableViewCarList->frame());
    dragView->setBackgroundColor(ui::Color::clear());
    auto tap = std::make_shared<ui::TapGestureRecognizer>(
        bindWeak(*this, [](NearByDetailController& screen) { screen.tapTheDragView(); }));
    dragView->addGestureRecognizer(tap);
    dragPan_ = std::make_shared<ui::PanGestureRecognizer>(
        bindWeak(*this, [](NearByDetailController& screen, ui::GestureRecognizer& pan) {
            screen.panDragView(static_cast<ui::PanGestureRecognizer&>(pan));
        }));
    dragView->addGestureRecognizer(dragPan_);
    view()->insertSubviewBelow(dragView, *mCustomBar());
}

void NearByDetailController::addAnnotations() {
    // Each pin carries its index as a text, which `viewForAnnotation` parses to find the car or
    // the searched place.
    const auto pins = nearby::nearbyPins(pages.shown(), searchModel->userLatitude, searchModel->userLongitude);
    for (const auto& pin : pins) {
        auto annotation = std::make_shared<ui::PointAnnotation>(pin.at, pin.title);
        annotation->index = pin.index;
        mapAnnotations.push_back(annotation);
    }
    std::vector<std::shared_ptr<ui::Annotation>> all(mapAnnotations.begin(), mapAnnotations.end());
    mapViewNearByCar->addAnnotations(all);
    // Zooms the map to fit all the pins, animated; with no pins the region stays as it was.
    if (!all.empty()) mapViewNearByCar->showAnnotations(all, true);
}

std::shared_ptr<ui::AnnotationView> NearByDetailController::viewForAnnotation(ui::MapView& map,
                                                                              const std::shared_ptr<ui::Annotation>& pin) {
    // Pins without an index get no custom view.
    auto point = std::dynamic_pointer_cast<ui::PointAnnotation>(pin);
    if (!point || !point->index) return nullptr;
    // The index equal to the car count marks the searched place, indices from 0 up to the count
    // minus 1 are cars, and any other index gets no view. With 10 cars, "10" is the place and "3"
    // is the fourth car.
    const int index = std::atoi(point->index->c_str());
    const auto& cars = pages.shown();
    if (index == static_cast<int>(cars.size())) {
        auto view = map.dequeueReusableAnnotationViewWithIdentifier(kPlacePinIdentifier);
        if (!view) view = std::make_shared<ui::AnnotationView>(pin, kPlacePinIdentifier);
        view->setAnnotation(pin);
        view->setCanShowCallout(true);
        auto picture = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 30, 38});
        picture->setImage(ui::imageNamed("map_current_location"));
        // A reused view may still hold a picture, so its old subviews are removed before the new
        // one is added. The list of subviews is copied first because removing them changes it.
        for (const auto& old : std::vector(view->subviews())) old->removeFromSuperview();
        view->setFrame({0, 0, 30, 38});
        view->addSubview(picture);
        return view;
    }
    if (index < 0 || index >= static_cast<int>(cars.size())) return nullptr;
    auto view = std::dynamic_pointer_cast<CarDetailAnnotationView>(
        map.dequeueReusableAnnotationViewWithIdentifier(kMapPinReuseIdentifier));
    if (!view) view = std::make_shared<CarDetailAnnotationView>(pin, kMapPinReuseIdentifier);
    view->setAnnotation(pin);
    view->setCanShowCallout(false);
    view->setDraggable(false);
    view->setCalloutOffset({0, -5});
    // Tapping the filled pin opens that car's details through `toCarDetailView`.
    fillCarPin(*view, cars[static_cast<std::size_t>(index)], index, *globalModel,
               bindWeak(*this, [](NearByDetailController& screen, int tag) { screen.toCarDetailView(tag); }));
    return view;
}

// Indices from pins and rows are checked against the page shown, and out-of-range ones are
// ignored.
void NearByDetailController::toCarDetailView(int index) {
    const auto& cars = pages.shown();
    if (index < 0 || index >= static_cast<int>(cars.size())) return;
    auto detail = carDetailScreen(cars[static_cast<std::size_t>(index)]);
    push(detail);
}

// --- The empty page ---

void NearByDetailController::createNoDataTipsView() {
    // The empty tip appears only while no list exists and no tip is showing.
    if (tableViewCarList || noDataView) return;
    const double width = screenWidthNearByDetail(), height = screenHeightNearByDetail();
    noDataView = std::make_shared<CommonNoDataView>(ui::Rect{0, style::kBarHeight, width, height - style::kBarHeight});
    noDataView->showNoDataViewWithText("该位置附近暂无车辆", "");
    auto contact = std::make_shared<ContactView>(ui::Rect{0, height / 2, width, 80});
    contact->contactButton->setClickActionBlock(bindWeak(*this, [](NearByDetailController& screen) {
        auto page = std::make_shared<HelpOnlineServiceController>();
        page->onlineServiceUrl = onlineServiceChatUrl(
            platform::Services::current().config().string("onlineServiceChatUrl"), screen.globalModel->userModel.id, "2");
        screen.push(page);
    }));
    noDataView->addSubview(contact);
    view()->insertSubviewBelow(noDataView, *mCustomBar());
}

void NearByDetailController::createLoadFailureView(const std::string& text) {
    // A failure replaces any earlier empty or failure view, but only while no list exists. Its
    // retry button removes the view and requests the current page again.
    if (tableViewCarList) return;
    if (noDataView) noDataView->removeFromSuperview();
    const double width = screenWidthNearByDetail(), height = screenHeightNearByDetail();
    noDataView = std::make_shared<CommonNoDataView>(ui::Rect{0, style::kBarHeight, width, height - style::kBarHeight});
    noDataView->showFailureWithText(text, bindWeak(*this, [](NearByDetailController& screen) {
        screen.noDataView->removeFromSuperview();
        screen.noDataView.reset();
        screen.getDataWithServer();
    }));
    view()->insertSubviewBelow(noDataView, *mCustomBar());
}

// --- The draggable list ---

nearby::ListState NearByDetailController::listState() const {
    // Without a list the state counts as half open. The exact comparisons match because `placeFor`
    // sets these same tops; any other top, as after a drag, is `Free`.
    if (!tableViewCarList) return nearby::ListState::HalfOpen;
    const double top = tableViewCarList->frame().y(), height = screenHeightNearByDetail();
    if (top == height / 2) return nearby::ListState::HalfOpen;
    if (top == style::kBarHeight) return nearby::ListState::FullyOpen;
    if (top == height - kStripHeight) return nearby::ListState::Collapsed;
    return nearby::ListState::Free;
}

// When fully open the map keeps its last frame under the list. The drag view becomes a
// `kStripHeight` strip at the list's top when fully open, and covers the whole list in every other
// state.
void NearByDetailController::placeFor(nearby::ListState state) {
    const double width = screenWidthNearByDetail(), height = screenHeightNearByDetail();
    double top = height / 2;
    if (state == nearby::ListState::FullyOpen) top = style::kBarHeight;
    if (state == nearby::ListState::Collapsed) top = height - kStripHeight;
    tableViewCarList->setFrame({0, top, width, height - top});
    if (state != nearby::ListState::FullyOpen) {
        mapViewNearByCar->setFrame({0, style::kBarHeight, width, top - style::kBarHeight});
    }
    dragView->setFrame(state == nearby::ListState::FullyOpen ? ui::Rect{0, top, width, kStripHeight}
                                                             : tableViewCarList->frame());
}

// From half open the list opens fully; from any other state it returns to half open, and the
// shutter is shown again once the animation ends.
void NearByDetailController::tapTheDragView() {
    const bool halfOpen = listState() == nearby::ListState::HalfOpen;
    ui::animate(kAnimationSeconds,
                [&] { placeFor(halfOpen ? nearby::ListState::FullyOpen : nearby::ListState::HalfOpen); },
                bindWeak(*this, [halfOpen](NearByDetailController& screen, bool) {
                    if (!halfOpen) screen.btnOfShutter->setHidden(false);
                }));
}

// The shutter is hidden after collapsing, so touches then reach the map itself.
void NearByDetailController::tapTheMapView() {
    ui::animate(kAnimationSeconds, [&] { placeFor(nearby::ListState::Collapsed); },
                bindWeak(*this, [](NearByDetailController& screen, bool) { screen.btnOfShutter->setHidden(true); }));
}

// Finger positions are taken in window coordinates, so they stay comparable while the list moves
// under the finger.
void NearByDetailController::panDragView(ui::PanGestureRecognizer& pan) {
    const double height = screenHeightNearByDetail(), finger = pan.locationInView(nullptr).y;
    switch (pan.state()) {
        case ui::GestureRecognizer::State::Began: {
            const ui::Rect list = tableViewCarList->frame();
            dragStart_ = DragStart{list.y(), list.height(), finger};
            break;
        }
        case ui::GestureRecognizer::State::Changed: {
            // Movements count only while the finger stays between the bar and the strip's height.
            if (!dragStart_ || finger < style::kBarHeight || finger > height - kStripHeight) break;
            // Once the list top has passed above the bar, further movement in this pan is ignored.
            if (tableViewCarList->frame().y() < style::kBarHeight) break;
            // The list follows the finger and the map takes the rest. If a pan starts with the
            // list top at 406 and the finger at 500, a finger at 400 gives moved 100, a list top
            // of 306 and a list 100 taller.
            const double moved = dragStart_->finger - finger, width = screenWidthNearByDetail();
            const double top = dragStart_->listTop - moved, listHeight = dragStart_->listHeight + moved;
            tableViewCarList->setFrame({0, top, width, listHeight});
            mapViewNearByCar->setFrame({0, style::kBarHeight, width, height - style::kBarHeight - listHeight});
            break;
        }
        case ui::GestureRecognizer::State::Ended:
        case ui::GestureRecognizer::State::Cancelled:
            // Ending or cancelling clears the start point and lets the list settle.
            dragStart_.reset();
            panEndChangeTableViewFrame();
            break;
        default: break;
    }
}

// `nearby::stateAfterDrag` picks where the list settles. `Free` leaves it where it was dropped,
// with the drag view following; any other state animates to its place. The shutter is hidden only
// when collapsed.
void NearByDetailController::panEndChangeTableViewFrame() {
    const double top = tableViewCarList->frame().y();
    const auto state = nearby::stateAfterDrag(top, screenHeightNearByDetail());
    if (state == nearby::ListState::Free) {
        dragView->setFrame(tableViewCarList->frame());
    } else {
        ui::animate(kAnimationSeconds, [&] { placeFor(state); });
    }
    btnOfShutter->setHidden(state == nearby::ListState::Collapsed);
}

// --- The list ---

long NearByDetailController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    // Rows are the cars of the page currently shown.
    return static_cast<long>(pages.shown().size());
}

std::shared_ptr<ui::TableViewCell> NearByDetailController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<NearByDetailCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) cell = std::make_shared<NearByDetailCell>(kCellIdentifier);
    cell->setCarModel(pages.shown()[static_cast<std::size_t>(path.row)]);
    return cell;
}

double NearByDetailController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // At a screen width of 375, each row is 375 / 4 + 20 = 113.75 high.
    return screenWidthNearByDetail() / 4 + 20;
}

double NearByDetailController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return NearByTimeView::kHeight;
}

// A new header is built for each call, with the pick-up and return times, empty when missing.
std::shared_ptr<ui::View> NearByDetailController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    return std::make_shared<NearByTimeView>(ui::Rect{0, 0, screenWidthNearByDetail(), NearByTimeView::kHeight},
                                            "取:" + searchModel->byCarTime.value_or(""),
                                            "还:" + searchModel->backCarTime.value_or(""));
}

void NearByDetailController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    toCarDetailView(static_cast<int>(path.row));
}

void NearByDetailController::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    // Records where the finger starts, so that `scrollViewDidScroll` can tell a downward pull.
    beforeDragY = scroll.panGestureRecognizer()->locationInView(nullptr).y;
}

void NearByDetailController::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (&scroll != tableViewCarList.get()) return;
    // Rows pulled down open a gap above them through which the map shows.
    const bool pulledDown = scroll.isDragging() && scroll.panGestureRecognizer()->locationInView(nullptr).y > beforeDragY;
    tableViewCarList->setBackgroundColor(pulledDown ? ui::Color::clear() : style::paper());
}

void NearByDetailController::scrollViewDidEndDragging(ui::ScrollView& scroll, bool) {
    if (&scroll != tableViewCarList.get()) return;
    tableViewCarList->setBackgroundColor(style::paper());
    // Only a fully open list can be pulled down this way. With a content offset of -80 and an
    // inset top of 0, the overscroll is 80, and `nearby::pullMovesListDown` decides whether that
    // is enough.
    if (listState() != nearby::ListState::FullyOpen) return;
    const double overscroll = -(scroll.contentOffset().y + scroll.contentInset().top);
    if (!nearby::pullMovesListDown(overscroll)) return;
    const double width = screenWidthNearByDetail(), height = screenHeightNearByDetail();
    // The list moves to a third of the screen height, which is none of the named states, so
    // `listState` then reports `Free`.
    tableViewCarList->setFrame({0, height / 3, width, height * 2 / 3});
    mapViewNearByCar->setFrame({0, style::kBarHeight, width, height / 3 - style::kBarHeight});
    dragView->setFrame(tableViewCarList->frame());
}

}  // namespace mulan
