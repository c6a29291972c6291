/*
 * Builds the precise-search form: rent times, pick-up place, price, gearbox and seat choices,
 * brand and model, and a collapsible "more" part with car types and equipment. The form sits
 * inside a scroll view above a fixed search button. Each choice is written straight into
 * searchModel, a fresh CustomSearchModel made by initView; resetting removes the scroll view and
 * button and runs initView again. Rows sit at fixed y values. toggleBottom_ and configureBottom_,
 * recorded while building, give the collapsed and expanded content heights and decide which
 * subviews the "more" toggle hides. Searching checks the return time against pick-up, saves both
 * times and pushes the result list with the model.
 */
#include "search/SearchViewController.h"

#include <cmath>
#include <cstdio>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Singleton/GlobalModel.h"
#include "Utils/RentTimeRule.h"
#include "Utils/ZRCalendarLogic.h"
#include "controls/DatePickerViewActionSheet.h"
#include "controls/RentTimePair.h"
#include "controls/RentTimeSheet.h"
#include "controls/SearchButton.h"
#include "controls/SearchButton.h"
#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/base/RunLoop.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Transform.h"
#include "search/CarBrandViewController.h"
#include "search/CarTypeViewController.h"
#include "search/SearchCarListViewController.h"
#include "search/SetLocationMapViewController.h"

namespace mulan {

namespace {

// These are the height of the bottom search button, the side margin of the boxes and the height of
// each option row.
constexpr double kSearchBarHeight = 44, kSide = 10, kRowHeightSearchViewController = 50;

double screenWidth_SearchViewController() { return ui::Application::shared().screenBounds().width(); }

// Sends an analytics event, with no attributes unless some are given.
void report(const std::string& event, const platform::AnalyticsService::Attributes& attributes = {}) {
    platform::AnalyticsService::shared().event(event, attributes);
}

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text, double size, const ui::Color& color) {
    auto view = std::make_shared<ui::Label>(frame);
    view->setText(text);
    view->setFont(ui::Font::system(size));
    view->setTextColor(color);
    return view;
}

std::shared_ptr<ui::ImageView> picture_SearchViewController(const ui::Rect& frame, const std::string& name) {
    auto view = std::make_shared<ui::ImageView>(frame);
    view->setImage(ui::imageNamed(name));
    return view;
}

}  // namespace

SearchViewController::SearchViewController() { setTitle("精准搜索"); }

void SearchViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    // This is false on the first build, so initView opens the pick-up sheet by itself.
    isResetChoose = false;
    // addNavigationBarView
    mCustomBar()->addNavigationBarTitle("精准搜索");
    mCustomBar()->rightButton->setTitle("重置选项");
    mCustomBar()->setNavigationBarButtonHidden(false, false);
    initView();
}

void SearchViewController::onRightButtonPress() {
    // This is set before rebuilding, so the rebuilt form does not open the sheet again.
    isResetChoose = true;
    searchModel.reset();
    // An open time sheet belongs to the timePair about to be replaced, so it is closed first.
    if (auto sheet = timePair->timeSheet.lock()) sheet->dismissCustomActionSheet();
    if (scrollView) scrollView->removeFromSuperview();
    if (searchButton) searchButton->removeFromSuperview();
    initView();
}

void SearchViewController::initView() {
    // The new model must exist before addTakeCarAndBackCarTimeView hands it to RentTimePair.
    searchModel = std::make_shared<CustomSearchModel>(CustomSearchModel::forPreciseSearch());
    // The selection pointers are cleared here; getGearboxView and addPeopleNumberView set them
    // again.
    gearboxBtnSelected.reset();
    peopleBtnSelected.reset();
    // The order matters. The scroll view comes first, since each part is added to it.
    // addMoreChoiceView sets toggleBottom_, which addCarTypeView builds from. The car-type tiles
    // give addConfigureView its top.
    addScrollView();
    addSearchButton();
    addTakeCarAndBackCarTimeView();
    addLocationView();
    addRentCarMoney();
    getGearboxView();
    addPeopleNumberView();
    addBrandAndCarTypeView();
    addMoreChoiceView();
    addCarTypeView();
    addConfigureView();
    // The form starts collapsed, with every subview from toggleBottom_ down hidden.
    moreChoiceHiddenWithIsHidden(true);
    // The toggle ends at 499 + 40 = 539, so the collapsed content is 539 + 120 = 659 high.
    scrollView->setContentSize({screenWidth_SearchViewController(), collapsedHeight()});
    if (!isResetChoose) {
        // The pick-up sheet opens by itself the first time, once the screen is built.
        platform::RunLoop::main().post(bindWeak(timePair, [](RentTimePair& pair) { pair.timeBtnClick(true); }));
    }
}

double SearchViewController::collapsedHeight() const { return toggleBottom_ + 120; }
double SearchViewController::expandedHeight() const { return configureBottom_ + 130; }

void SearchViewController::addScrollView() {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    scrollView = std::make_shared<ui::ScrollView>(
        ui::Rect{0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight - kSearchBarHeight});
    scrollView->setBackgroundColor(style::paper());
    view()->addSubview(scrollView);
}

void SearchViewController::addSearchButton() {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    // The button lies outside the scroll view, so it stays at the bottom while the form scrolls.
    searchButton = std::make_shared<ui::Button>(ui::Rect{0, screen.height() - kSearchBarHeight, screen.width(), kSearchBarHeight});
    searchButton->setBackgroundColor(style::brand());
    searchButton->setTitle("搜索车辆");
    searchButton->setTitleColor(ui::Color::whiteColor());
    searchButton->titleLabel()->setFont(style::standardFont());
    searchButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &SearchViewController::onSearchButtonClick));
    view()->addSubview(searchButton);
}

void SearchViewController::addTakeCarAndBackCarTimeView() {
    const RentTimePair::Metrics metrics{{0, 15, 1, 60}, {12, 12, 18, 18}, 36, 44, 10, 22, 10, 70};
    // The pair is given the same searchModel, so the times it picks are the ones the search sends.
    timePair = std::make_shared<RentTimePair>(
        ui::Rect{kSide, kSide, screenWidth_SearchViewController() - 2 * kSide, 90}, metrics, searchModel, view());
    // The event tells whether the pick-up sheet or the return sheet is about to open.
    timePair->willOpenSheet = [](bool pickUp) { report(pickUp ? "Search_TakeTime" : "Search_ReturnTime"); };
    scrollView->addSubview(timePair);
}

void SearchViewController::addLocationView() {
    const double box = screenWidth_SearchViewController() - 2 * kSide;
    scrollView->addSubview(label({kSide + 5, 110, 100, 30}, "取车位置", 15, style::ink()));
    auto placeBox = picture_SearchViewController({kSide, 140, box, 44}, "newSearch_location");
    placeBox->setUserInteractionEnabled(true);
    const auto& global = *globalModel;
    // The place is filled in only when a current address is known and the located city is the
    // selected city. Otherwise the grey prompt shows.
    const bool located = global.currentAddress && !global.currentAddress->empty() && global.selectedCity &&
                         global.locationCityName == global.selectedCity->dicName;
    // byCarAddress becomes the picker's centre name when the picker opens.
    byCarAddress = located ? *global.currentAddress : std::string();
    placeLabel = label({12, 0, box - 50, 44}, located ? byCarAddress : "请选择取车位置", 15, located ? style::ink() : style::grey());
    placeBox->addSubview(placeLabel);
    // The button covers the whole box, with its icon at the right, so a tap anywhere on the box
    // opens the place picker.
    placeButton = std::make_shared<ui::Button>(ui::Rect{0, 0, box, 44});
    placeButton->setImage(ui::imageNamed("location_icon"));
    placeButton->setContentHorizontalAlignment(ui::ContentAlignment::Right);
    placeButton->setContentEdgeInsets({0, 0, 0, 12});
    placeButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &SearchViewController::onByCarAddressClick));
    placeBox->addSubview(placeButton);
    scrollView->addSubview(placeBox);
}

void SearchViewController::addRentCarMoney() {
    const double box = screenWidth_SearchViewController() - 2 * kSide;
    scrollView->addSubview(label({kSide + 5, 194, 100, 30}, "价格", 15, style::ink()));
    auto priceBox = picture_SearchViewController({kSide, 224, box, CustomSlider::kHeight}, "price_bg");
    priceBox->setUserInteractionEnabled(true);
    slider = std::make_shared<CustomSlider>(ui::Rect{0, 0, box, CustomSlider::kHeight});
    priceBox->addSubview(slider);
    scrollView->addSubview(priceBox);
    // The slider reports chosen bounds to this screen, which stores them through selectMinValue
    // and selectMaxValue.
    slider->setDelegate(weakOf(*this));
    slider->shareSlider({0, 0, box, CustomSlider::kHeight}, "search_price_03", "search_price_02",
                        "search_price_button", "search_price_button", style::ink(), "price_bubble");
}

namespace {

// One white row of the form with its title at the left.
std::shared_ptr<ui::View> optionRow(double y, const std::string& title) {
    const double width = screenWidth_SearchViewController();
    // Each row is 50 high with a 0.5 rule at its bottom. That is why rows at y 339, 389 and 439
    // stack without gaps.
    auto row = std::make_shared<ui::View>(ui::Rect{0, y, width, kRowHeightSearchViewController});
    row->setBackgroundColor(ui::Color::whiteColor());
    row->addSubview(label({15, 0, 80, kRowHeightSearchViewController}, title, 15, style::ink()));
    auto line = std::make_shared<ui::View>(ui::Rect{0, kRowHeightSearchViewController - 0.5, width, 0.5});
    line->setBackgroundColor(style::rule());
    row->addSubview(line);
    return row;
}

}  // namespace

void SearchViewController::getGearboxView() {
    auto row = optionRow(339, "变速箱");
    const double width = screenWidth_SearchViewController();
    for (std::size_t i = 0; i < gearboxButtons.size(); ++i) {
        // The buttons are placed from the right, 70 apart. With a width of 375, i = 2 gives x 305,
        // i = 1 gives 235 and i = 0 gives 165.
        auto button = std::make_shared<SearchButton>(ui::Rect{width - 10 - 60 - 70.0 * static_cast<double>(2 - i), 10, 60, 30});
        button->setTitle(SearchFormRules::kGearbox[i].text);
        button->addAction(ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, [i](SearchViewController& screen) { screen.onGearboxButtonClick(i); }));
        row->addSubview(button);
        gearboxButtons[i] = button;
    }
    // The first choice starts selected, and gearboxBtnSelected remembers it so the next tap can
    // deselect it.
    gearboxButtons[0]->setSelected(true);
    gearboxBtnSelected = gearboxButtons[0];
    scrollView->addSubview(row);
}

void SearchViewController::addPeopleNumberView() {
    auto row = optionRow(389, "座位数");
    const double width = screenWidth_SearchViewController();
    for (std::size_t i = 0; i < peopleButtons.size(); ++i) {
        auto button = std::make_shared<SearchButton>(ui::Rect{width - 10 - 60 - 70.0 * static_cast<double>(2 - i), 10, 60, 30});
        button->setTitle(SearchFormRules::kSeats[i].text);
        button->addAction(ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, [i](SearchViewController& screen) { screen.onCatPeopleClick(i); }));
        row->addSubview(button);
        peopleButtons[i] = button;
    }
    // Seats work like the gearbox: the first choice starts selected and is tracked for the next
    // tap.
    peopleButtons[0]->setSelected(true);
    peopleBtnSelected = peopleButtons[0];
    scrollView->addSubview(row);
}

void SearchViewController::addBrandAndCarTypeView() {
    auto row = optionRow(439, "品牌车型");
    brandButton = std::make_shared<SearchButton>(ui::Rect{screenWidth_SearchViewController() - 10 - 80, 10, 80, 30});
    brandButton->setTitle("不限品牌");
    // A brand name wider than the button is shown whole, in a smaller font.
    brandButton->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    brandButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &SearchViewController::onBrandCarTypeClick));
    row->addSubview(brandButton);
    scrollView->addSubview(row);
}

void SearchViewController::addMoreChoiceView() {
    // This toggle divides the form: what is placed below its bottom is the collapsible part.
    moreChoiceButton = std::make_shared<ui::Button>(ui::Rect{(screenWidth_SearchViewController() - 120) / 2, 499, 120, 40});
    moreChoiceButton->setTitle("更多选择");
    moreChoiceButton->setTitleColor(style::ink());
    moreChoiceButton->titleLabel()->setFont(style::bodyFont());
    // The 16 right inset keeps the title clear of the arrow placed at x 100.
    moreChoiceButton->setTitleEdgeInsets({0, 0, 0, 16});
    moreChoiceArrow = picture_SearchViewController({100, 16, 12, 8}, "search_more_choice_arrow");
    // The arrow ignores touches, so a tap on it reaches the toggle button.
    moreChoiceArrow->setUserInteractionEnabled(false);
    moreChoiceButton->addSubview(moreChoiceArrow);
    moreChoiceButton->addAction(ui::ControlEvent::TouchUpInside,
                                bindWeak(*this, &SearchViewController::clickMoreChoiceButton));
    scrollView->addSubview(moreChoiceButton);
    toggleBottom_ = moreChoiceButton->frame().maxY();
}

void SearchViewController::addCarTypeView() {
    // Three tiles with two 10 gaps fill the box. With a width of 375, the box is 355 and each tile
    // 111.67.
    const double box = screenWidth_SearchViewController() - 2 * kSide, tile = (box - 20) / 3;
    scrollView->addSubview(label({kSide + 5, toggleBottom_ + 10, 100, 30}, "车辆类型", 15, style::ink()));
    const double gridTop = toggleBottom_ + 40;
    for (std::size_t i = 0; i < carTypeTiles.size(); ++i) {
        // i % 3 picks the column and i / 3 the row, with rows 64 apart (54 tile + 10 gap). For i =
        // 4: x = 10 + 121.67 and y = gridTop + 64.
        const double x = kSide + static_cast<double>(i % 3) * (tile + 10);
        const double y = gridTop + static_cast<double>(i / 3) * 64;
        auto button = std::make_shared<CarTypeButton>(ui::Rect{x, y, tile, 54});
        // Tile 0 is text only, set through the base Button::setTitle. The others carry pictures
        // named from their index: i = 2 uses "car_02" and "car_02_click".
        if (i == 0) {
            button->ui::Button::setTitle(std::string(SearchFormRules::kCarTypes[i].text));
        } else {
            button->setTitle(SearchFormRules::kCarTypes[i].text);
            char normal[16], selected[24];
            std::snprintf(normal, sizeof normal, "car_0%zu", i);
            std::snprintf(selected, sizeof selected, "car_0%zu_click", i);
            button->setImage(ui::imageNamed(normal));
            button->setImage(ui::imageNamed(selected), ui::ControlState::Selected);
            button->setImageEdgeInsets({0, 0, 20, 0});
        }
        button->addAction(ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, [i](SearchViewController& screen) { screen.onCarTypeButtonClick(i); }));
        scrollView->addSubview(button);
        carTypeTiles[i] = button;
    }
    // The first car-type tile starts selected.
    carTypeTiles[0]->setSelected(true);
}

void SearchViewController::addConfigureView() {
    const double box = screenWidth_SearchViewController() - 2 * kSide, tile = (box - 20) / 3;
    // The equipment label sits 10 below the last car-type tile.
    const double labelTop = carTypeTiles.back()->frame().maxY() + 10;
    scrollView->addSubview(label({kSide + 5, labelTop, 100, 30}, "配置", 15, style::ink()));
    for (std::size_t i = 0; i < configureTiles.size(); ++i) {
        // The equipment tiles form one row with the same width and spacing as the car-type grid.
        auto button = std::make_shared<CarTypeButton>(ui::Rect{kSide + static_cast<double>(i) * (tile + 10), labelTop + 30, tile, 54});
        button->ui::Button::setTitle(std::string(SearchFormRules::kEquipment[i].text));
        button->setTitleColor(style::ink());
        button->setTitleColor(style::chosen(), ui::ControlState::Selected);
        button->addAction(ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, [i](SearchViewController& screen) { screen.clickConfigureButton(i); }));
        scrollView->addSubview(button);
        configureTiles[i] = button;
    }
    // configureBottom_ gives expandedHeight: the last tile's bottom plus 130.
    configureBottom_ = configureTiles.back()->frame().maxY();
}

// --- Place ---

void SearchViewController::onByCarAddressClick() {
    report("Search_Position");
    auto picker = std::make_shared<SetLocationMapViewController>();
    picker->typeFlag = 0;
    // A coordinate comes from the model's own value when it is not empty. Otherwise it comes from
    // the global current location, and is empty if neither has it.
    auto known = [&](const std::optional<std::string>& own, const char* key) {
        if (own && !own->empty()) return *own;
        auto it = globalModel->currentLocation.find(key);
        return it == globalModel->currentLocation.end() ? std::string() : it->second;
    };
    const std::string longitude = known(searchModel->userLongitude, "longitude");
    const std::string latitude = known(searchModel->userLatitude, "latitude");
    // The picker is centred only when both values are known. The text is parsed with atof,
    // latitude first.
    if (!longitude.empty() && !latitude.empty()) {
        picker->centerPoint = platform::Coordinate{std::atof(latitude.c_str()), std::atof(longitude.c_str())};
        picker->centerName = byCarAddress;
    }
    picker->locationCompletion = bindWeak(*this, &SearchViewController::placePicked);
    push(picker);
}

void SearchViewController::placePicked(const SearchPlace& place, const std::string& longitude,
                                       const std::string& latitude) {
    // The picked name replaces the grey prompt in ink colour. The model takes the picked
    // coordinates and name as its address.
    placeLabel->setText(place.name.value_or(""));
    placeLabel->setTextColor(style::ink());
    searchModel->userLongitude = longitude;
    searchModel->userLatitude = latitude;
    searchModel->address = place.name.value_or("");
    byCarAddress = *searchModel->address;
}

// --- Price ---

void SearchViewController::selectMinValue(const std::string& title) {
    // The slider's title text is turned into the model's lower bound; the upper bound is set the
    // same way below.
    if (searchModel) searchModel->rentMoney = SearchFormRules::lowerPrice(title);
}

void SearchViewController::selectMaxValue(const std::string& title) {
    if (searchModel) searchModel->rentMoney2 = SearchFormRules::upperPrice(title);
}

// --- Choices ---

void SearchViewController::onGearboxButtonClick(std::size_t index) {
    // Only one gearbox choice is on at a time. Its model code and its event come from the same
    // SearchFormRules entry.
    if (gearboxBtnSelected) gearboxBtnSelected->setSelected(false);
    gearboxBtnSelected = gearboxButtons[index];
    gearboxBtnSelected->setSelected(true);
    searchModel->transmission = SearchFormRules::kGearbox[index].code;
    report(SearchFormRules::kGearbox[index].event);
}

void SearchViewController::onCatPeopleClick(std::size_t index) {
    if (peopleBtnSelected) peopleBtnSelected->setSelected(false);
    peopleBtnSelected = peopleButtons[index];
    peopleBtnSelected->setSelected(true);
    searchModel->peopleNumber = SearchFormRules::kSeats[index].code;
    report(SearchFormRules::kSeats[index].event);
}

void SearchViewController::onBrandCarTypeClick() {
    auto picker = std::make_shared<CarBrandViewController>();
    // Both the brand picker and its type sub-screen report back to this screen.
    picker->brandCompletion = bindWeak(*this, &SearchViewController::brandChosen);
    picker->typeViewController->typeCompletion = bindWeak(*this, &SearchViewController::modelChosen);
    push(picker);
}

void SearchViewController::brandChosen(const std::optional<CarBrandModel>& brand) {
    // Any brand answer clears the model choice. No brand puts the button back to "不限品牌" at its
    // default 80 width.
    searchModel->subCategoryId = "";
    if (brand) {
        brandButton->setSelected(true);
        brandButton->setTitle(brand->cateName.value_or(""));
        searchModel->categoryId = brand->id.value_or("");
        return;
    }
    brandButton->setSelected(false);
    brandButton->setTitle("不限品牌");
    brandButton->setFrame({screenWidth_SearchViewController() - 10 - 80, 10, 80, 30});
    searchModel->categoryId = "";
}

void SearchViewController::modelChosen(const std::optional<CarTypeModel>& model) {
    // The model title replaces the brand title and the button is refitted. Popping to this screen
    // goes back past both pickers.
    searchModel->subCategoryId = model ? model->id.value_or("") : "";
    if (model) brandButton->setTitle(model->cateName.value_or(""));
    fitBrandButton();
    if (auto* navigation = navigationController()) navigation->popToViewController(*this, true);
}

void SearchViewController::fitBrandButton() {
    // The width is the title's width plus 20, but at least 80, with the right edge kept 10 from
    // the screen edge. A 100-wide title gives width 120 at x = width − 130.
    const double width = std::max(calculateTextWidth(brandButton->currentTitle(), 15, 30) + 20.0, 80.0);
    brandButton->setFrame({screenWidth_SearchViewController() - 10 - width, 10, width, 30});
}

void SearchViewController::clickMoreChoiceButton() {
    // Whether the part is expanded is kept in the toggle's selected flag.
    const bool expand = !moreChoiceButton->isSelected();
    moreChoiceButton->setSelected(expand);
    ui::animate(0.3, [this, expand] {
        ui::setTransform(*moreChoiceArrow, ui::AffineTransform::rotation(expand ? M_PI : 0));
        scrollView->setContentSize({screenWidth_SearchViewController(), expand ? expandedHeight() : collapsedHeight()});
        moreChoiceHiddenWithIsHidden(!expand);
        // Expanding scrolls to the bottom so the options just shown come into view.
        if (expand) scrollView->setContentOffset({0, scrollView->maximumContentOffset().y});
    });
}

void SearchViewController::moreChoiceHiddenWithIsHidden(bool hidden) {
    for (const auto& subview : scrollView->subviews()) {
        // The toggle itself starts at 499, above toggleBottom_, so it stays visible.
        if (subview->frame().y() >= toggleBottom_) subview->setHidden(hidden);
    }
}

void SearchViewController::onCarTypeButtonClick(std::size_t index) {
    SearchFormRules::CarTypeState state{};
    for (std::size_t i = 0; i < carTypeTiles.size(); ++i) state[i] = carTypeTiles[i]->isSelected();
    // The current tile states go to tapCarType. Its result gives the new states, the events to
    // report and the model's carType.
    const auto tap = SearchFormRules::tapCarType(state, index);
    for (std::size_t i = 0; i < carTypeTiles.size(); ++i) carTypeTiles[i]->setSelected(tap.on[i]);
    for (const auto& event : tap.events) report(event);
    searchModel->carType = tap.carType;
}

void SearchViewController::clickConfigureButton(std::size_t index) {
    // Equipment tiles toggle on their own. The model's codes are rebuilt from all of them after
    // each tap.
    configureTiles[index]->setSelected(!configureTiles[index]->isSelected());
    std::array<bool, SearchFormRules::kEquipment.size()> on{};
    for (std::size_t i = 0; i < configureTiles.size(); ++i) on[i] = configureTiles[i]->isSelected();
    searchModel->carConfig = SearchFormRules::equipmentCodes(on);
}

// --- Search ---

void SearchViewController::onSearchButtonClick() {
    // These events are reported before the check, so they also count searches that are rejected.
    report("Search_OK");
    report("Search_Price", SearchFormRules::priceAttributes(*searchModel));
    // When the return is not after pick-up, an alert is shown and nothing is saved or pushed.
    if (SearchFormRules::returnNotAfterPickUp(*searchModel)) {
        alertViewWithTitle("提示", "还车时间必须大于取车时间");
        return;
    }
    // Both times are saved before the result list opens.
    userDefaults->saveOrderCarDateWithByCarDate(searchModel->byCarTime.value_or(""),
                                                searchModel->backCarTime.value_or(""));
    report("SearchVC_search", SearchFormRules::recordAttributes(*searchModel));
    auto list = std::make_shared<SearchCarListViewController>();
    // The result list receives this same model object.
    list->setSearchModel(searchModel);
    push(list);
}

}  // namespace mulan
