/*
 * Runs the keyword position search screen. When editing of the text field ends, a keyword search
 * starts in the located city, or in the selected city when none is located. Places found fill the
 * position list, and choosing one hands its name, city and coordinate to `finishSearchPosition`
 * before the screen pops. NearBySearchParts receives the field, search and list callbacks and
 * forwards each one through a weak pointer, so a callback that comes after the screen is gone does
 * nothing. A no-data view covers the list while the history store has no rows and is removed once
 * a search finds places.
 */
#include "search/NearBySearchPositionController.h"

#include "Services/Database/PositionSearchSQL.h"
#include "Services/Singleton/GlobalModel.h"
#include "controls/CommonNoDataView.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Maps.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "search/MapPickerRules.h"
#include "search/PositionTableViewController.h"

namespace mulan {

namespace {
// Passed both to the history store and as the list's `positionFrom`.
constexpr std::uint64_t kNearByHistory = 1;
}  // namespace

// The field's, the list's and the search's reports, passed on to the screen while it lives.
class NearBySearchParts : public ui::TextFieldDelegate,
                          public platform::PlaceSearchDelegate,
                          public PositionTableViewDelegate {
public:
    explicit NearBySearchParts(std::weak_ptr<NearBySearchPositionController> screen) : screen_(std::move(screen)) {}

    // Any replacement without a line break is accepted as typed, and a line break is never
    // inserted.
    bool textField(ui::TextField& field, ui::Range, const std::string& replacement) override {
        if (replacement.find('\n') == std::string::npos) return true;
        field.resignFirstResponder();  // a line break ends the editing instead
        return false;
    }
    // Return only gives up the focus; the search itself starts from `textFieldDidEndEditing` when
    // the editing ends.
    bool textFieldShouldReturn(ui::TextField& field) override {
        field.resignFirstResponder();
        return true;
    }
    void textFieldDidEndEditing(ui::TextField&) override {
        if (auto s = screen_.lock()) s->editingEnded();
    }
    void onPOISearchDone(platform::PlaceSearch&, const platform::PlaceSearchResponse& response) override {
        if (auto s = screen_.lock()) s->placesFound(response.pois);
    }
    // Scrolling the list takes the focus from the field, which ends its editing in the same way
    // Return does.
    void positionTableViewControllerDidScroll(PositionTableViewController&) override {
        if (auto s = screen_.lock()) s->positionTextField->resignFirstResponder();
    }
    // The name, city and coordinate texts are passed on to `chosen` in its own order, with the
    // city before latitude and longitude.
    void positionTableViewController(PositionTableViewController&, const std::string& name, const std::string&,
                                     const std::string& latitude, const std::string& longitude,
                                     const std::string& city) override {
        if (auto s = screen_.lock()) s->chosen(name, city, latitude, longitude);
    }

private:
    std::weak_ptr<NearBySearchPositionController> screen_;
};

NearBySearchPositionController::NearBySearchPositionController() { setTitle("搜索位置"); }

NearBySearchPositionController::~NearBySearchPositionController() = default;

void NearBySearchPositionController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    // The parts hold the screen only weakly, so the screen owning `parts_` makes no reference
    // cycle.
    parts_ = std::make_shared<NearBySearchParts>(
        weakOf(*this).lock());
    // The bar's title is hidden because the search box below takes its place in the bar.
    mCustomBar()->titleLabel->setHidden(true);
    positionSearchSQL = std::make_shared<PositionSearchSQL>(kNearByHistory);

    const ui::Rect b = view()->bounds();
    const double top = AbsNavigationBar::kHeight;
    positionController = std::make_shared<PositionTableViewController>(ui::TableViewStyle::Grouped);
    positionController->positionFrom = kNearByHistory;
    positionController->delegate = parts_;
    // Its view loads on this first use and reads the history then, once.
    positionController->view()->setFrame({0, top, b.width(), b.height() - top});
    view()->addSubview(positionController->view());

    // The box sits 50 points in from each side. On a 375-point-wide screen it is 275 wide, and the
    // field inside starts at x 30 and is 245 wide, ending flush with the box's right edge, just
    // past the magnifier's 7.5 to 22.5.
    auto box = std::make_shared<ui::View>(ui::Rect{50, 27, b.width() - 100, 30});
    box->setBorderWidth(0.2);
    box->setBorderColor(ui::Color::lightGray());
    box->setCornerRadius(2);
    // The box's picture stretched to the box: repeated as a pattern it would draw its rounded ends across it.
    auto boxBackground = std::make_shared<ui::ImageView>(box->bounds());
    boxBackground->setImage(ui::imageNamed("nearBy_search_bg"));
    box->addSubview(boxBackground);
    auto magnifier = std::make_shared<ui::ImageView>(ui::imageNamed("touch_search"));
    magnifier->setFrame({7.5, 7.5, 15, 15});
    magnifier->setAlpha(0.5);
    box->addSubview(magnifier);
    positionTextField = std::make_shared<ui::TextField>(ui::Rect{30, 1, b.width() - 130, 28});
    positionTextField->setPlaceholder("搜索位置");
    positionTextField->setTextColor(style::ink());
    positionTextField->setFont(style::bodyFont());
    positionTextField->setReturnKeyType(ui::ReturnKeyType::Search);
    positionTextField->setDelegate(parts_);
    box->addSubview(positionTextField);
    mCustomBar()->addSubview(box);

    // With an empty history, a no-data view covers the list's frame until a search finds places.
    if (positionSearchSQL->getTheSqlDataCount() == 0) {
        noDataView = std::make_shared<CommonNoDataView>(positionController->view()->frame());
        noDataView->showNoDataViewWithText("暂无历史搜索结果", "");
        view()->addSubview(noDataView);
    }
}

void NearBySearchPositionController::viewDidAppear(bool animated) {
    AbsViewController::viewDidAppear(animated);
    // The keyboard opens at once, the first time the screen is seen.
    if (focused_) return;
    focused_ = true;
    positionTextField->becomeFirstResponder();
}

void NearBySearchPositionController::viewWillAppear(bool animated) {
    AbsViewController::viewWillAppear(animated);
    // A fresh search is made on each appearance. `editingEnded` does nothing while `search` is
    // still null, which is before the first appearance.
    search = std::make_shared<platform::PlaceSearch>();
    search->setDelegate(parts_);
}

void NearBySearchPositionController::viewWillDisappear(bool animated) {
    AbsViewController::viewWillDisappear(animated);
    // Answers that arrive while the screen is hidden no longer reach `parts_`; the search object
    // stays until the next appearance replaces it.
    if (search) search->setDelegate({});
}

void NearBySearchPositionController::editingEnded() {
    const std::string keywords = positionTextField->text();
    // An empty field starts no search.
    if (keywords.empty() || !search) return;
    // The city is the located city's name, else the selected city's name, else empty.
    std::string city = globalModel->locationCityName.value_or("");
    if (city.empty() && globalModel->selectedCity) city = globalModel->selectedCity->dicName.value_or("");
    search->keywordsSearch({keywords, city, 1, true});
}

void NearBySearchPositionController::placesFound(const std::vector<platform::SearchPlace>& places) {
    // When nothing is found, only a message is shown; the list and any no-data view stay as they
    // were.
    if (places.empty()) return showMessage("无搜索结果");
    if (noDataView) {
        noDataView->removeFromSuperview();
        noDataView.reset();
    }
    positionController->setArrSearchResults(places);
}

void NearBySearchPositionController::chosen(const std::string& name, const std::string& city,
                                            const std::string& latitude, const std::string& longitude) {
    // Without a receiver the choice is ignored and the screen stays open.
    if (!finishSearchPosition) return;
    // Holding a strong reference through the callback keeps the screen alive for the pop that
    // follows, even if the callback drops other holders of it.
    auto keep = weakOf(*this).lock();
    finishSearchPosition(name, city, mapPicker::singlePrecision(latitude, longitude));
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace mulan
