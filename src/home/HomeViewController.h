#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Services/Models/CityModel.h"
#include "Services/Models/SearchModels.h"
#include "screen/AbsViewController.h"
#include "home/HomeFrame.h"
#include "home/HomeHeaderTableView.h"
#include "home/HomeOrderRemindView.h"
#include "home/HomeTableViewCell.h"
#include "platform/outside/Location.h"
#include "platform/outside/Maps.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

class ApiAnswer;
class HomeFooterViewController;
class QuickReceiveButton;
class RentPlanSpeedyEntryView;
class JXRefreshHeader;
class NWOrder;

// The first screen of a logged-in user and the root of the stack: the selected city's banners with the car-needs
// ticker, its scene rows, the recommended and recently viewed cars; over them the bar with the side-menu button,
// the city and the scanner (or the plus menu), the owner's quick-receive control and the rent-plan entry. It
// chooses the city (the panel under the bar, the offer to switch to the located one), routes push messages to
// their screens and hands the current order's reminder to its card. Made with plain creation.
class HomeViewController : public AbsViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public platform::LocationManagerDelegate,
                           public platform::PlaceSearchDelegate,
                           public HomeTableViewDelegate,
                           public HomeHeaderDelegate,
                           public HomeOrderRemindViewDelegate {
public:
    // The side menu's tint.
    static constexpr std::int64_t kSideMenuTint = 0xD8DFE4;
    static constexpr double kRefreshDelay = 1.0;
    static constexpr const char* kDefaultCityName = "广州";
    // Said when neither the server nor the local table gives a city: no answer came, or the service answered with
    // no list (followed by its own words, or the request layer's for an answer that was no envelope).
    static constexpr const char* kCitiesNotLoaded = "城市列表加载失败，请检查网络后重试";
    static constexpr const char* kCitiesNotServed = "城市列表加载失败，";

    HomeViewController();
    ~HomeViewController() override;
    std::string className() const override { return "HomeViewController"; }

    // --- State ---
    std::vector<std::vector<CityModel>> cityArray;  // in rows of three
    std::vector<std::vector<bool>> colorArray;      // the selection marks, same shape
    ui::IndexPath lastIndexPath;                    // {row of the grid, position in it} of the marked city
    std::vector<HomeTemplateModel> tableArray;
    std::int32_t tryCount = 0;                      // empty scene answers since the last refresh
    bool haveLocationed = false;
    bool isTouchAkeyAction = false;
    bool isShowFoundPage = false;

    // --- Views and parts ---
    std::shared_ptr<ui::TableView> homeTableView;
    std::shared_ptr<HomeHeaderTableView> headerTableView;
    std::shared_ptr<HomeFooterViewController> homeFooterVc;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
    std::shared_ptr<QuickReceiveButton> reviceButton;
    std::shared_ptr<RentPlanSpeedyEntryView> rentPlanSpeedyEntryView;
    std::shared_ptr<ui::CollectionView> cityCollectionView;
    std::shared_ptr<ui::ImageView> cityBgImageView;  // the city panel's backdrop, hidden while closed
    std::shared_ptr<ui::Label> titleLabel;           // the city in the bar
    std::shared_ptr<ui::ImageView> arrowImg;
    std::shared_ptr<ui::ImageView> redPointView;
    std::shared_ptr<ui::ImageView> barShadowView;
    std::shared_ptr<platform::LocationManager> locationManager;
    std::shared_ptr<platform::PlaceSearch> loactionPlaceSearch;
    HomeSideMenu sidebarVC;

    // --- Start and content ---
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void addNavigationTitle();
    void calculateTitleWidth();
    void changeNavRightButtonStateWithImageName(const std::string& image, bool scanner);
    void headerRereshing();
    void startRefresh();
    void getHolidays();
    void getCoreSpotlightDatas();
    void setUpHomeOrderRemindView();
    void addResponseAKey();
    void quickReceiveOrderPush();
    void addGoRentPlannSpeedyEntry();
    void onLeftButtonAction();
    void refreshRedPointMethod();
    void onRightButtonAction();
    void showMenuFromNavigationBarItem();
    void onHomeFoundVCAction();

    // --- City and location ---
    void getCity();
    // Tells that no city could be had, naming the network only when no answer came, and asks the server again on
    // "重试".
    void offerCityRetry(const ApiAnswer& answer);
    void getUserPositionMethod();
    void changeCity();
    void onHideCityView();
    bool isCityPanelOpen() const;
    void btnClicked(const ui::IndexPath& position);
    void getDataOfSelectCityWithSelectIndex(const CityModel& city);
    void saveSelectCityModel(const CityModel& city);
    void colorWithSelectCity();
    void addFirstCity();
    void replaceArrayWithIndexPath(const ui::IndexPath& position);

    // --- Push routing ---
    // Routes a push message: its type, parameter and banner fields from the notification's user info, the
    // application's last message where absent.
    void pushAction(const nlohmann::json& message = nlohmann::json::object());
    void jumpToOwnerResponseList();

    // --- Scene actions ---
    // Records where a car detail would be opened from, then opens the scene's screen by its action.
    void touchButtonActions(const HomeScenesModel& scene);
    // One-key rent: the running request's answers when it has any, else the request form; one check at a time.
    void aKeyRentCheck(const std::string& sceneEvent);
    void goRentPlanningVC();

    // --- Order reminder actions ---
    // Each closes the card first; those with an event report it at the tap, before anything is asked.
    void HomeOrderRemindViewByBackNoticeBtnDidClick(HomeOrderRemindView& card, const HomeOrderRemindModel& model) override;
    void HomeOrderRemindViewbyCarAddressBtnDidClick(HomeOrderRemindView& card, const HomeOrderRemindModel& model) override;
    void HomeOrderRemindViewarJXbotMapBtnDidClick(HomeOrderRemindView& card, const HomeOrderRemindModel& model) override;
    void HomeOrderRemindViewcontactOwnerBtnDidClick(HomeOrderRemindView& card, const HomeOrderRemindModel& model) override;
    void HomeOrderRemindViewcontactCompanyBtnDidClick(HomeOrderRemindView& card, const HomeOrderRemindModel& model) override;
    void HomeOrderRemindViewconfirmToTakeCarBtnDidClick(HomeOrderRemindView& card,
                                                        const HomeOrderRemindModel& model) override;
    void HomeOrderRemindViewreletCarBtnDidClick(HomeOrderRemindView& card, const HomeOrderRemindModel& model) override;
    void HomeOrderRemindViewconfirmToBackCarBtnDidClick(HomeOrderRemindView& card,
                                                        const HomeOrderRemindModel& model) override;
    void HomeOrderRemindViewcarCheckBtnDidClick(HomeOrderRemindView& card, const HomeOrderRemindModel& model) override;
    void HomeOrderRemindViewcontactRentBtnDidClick(HomeOrderRemindView& card, const HomeOrderRemindModel& model) override;
    void HomeOrderRemindViewconfirmBackCarBtnDidClick(HomeOrderRemindView& card,
                                                      const HomeOrderRemindModel& model) override;

    // Table.
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

    // Location and reverse geocoding.
    void didUpdateToLocation(platform::LocationManager& manager, const platform::Location& newLocation,
                             const std::optional<platform::Location>& oldLocation) override;
    void didFailWithError(platform::LocationManager& manager, const platform::LocationError& error) override;
    void onReGeocodeSearchDone(platform::PlaceSearch& search, const platform::ReGeocodeRequest& request,
                               const platform::ReGeocode& response) override;
    void didFailWithError(platform::PlaceSearch& search, const platform::SearchError& error) override;

    // Rows and header.
    void leftButtonAAction(const HomeScenesModel& scene) override { touchButtonActions(scene); }
    void rightUpButtonAAction(const HomeScenesModel& scene) override { touchButtonActions(scene); }
    void rightDownButtonAAction(const HomeScenesModel& scene) override { touchButtonActions(scene); }
    void leftButtonBAction(const HomeScenesModel& scene) override;
    void centerButtonBAction(const HomeScenesModel& scene) override;
    void rightButtonBAction(const HomeScenesModel& scene) override { touchButtonActions(scene); }
    void imageViewButtonCAction(const HomeScenesModel& scene) override { touchButtonActions(scene); }
    void didSelectBannerView(const BannerModel& banner) override;
    void didSelectJXReportView() override;

private:
    class CityGrid;
    std::shared_ptr<CityGrid> cityGrid_;
    std::shared_ptr<ui::View> barBackground_;  // the bar's colour while the list scrolls

    void addCityPanel();
    void addSideMenu();
    void addShortcutItems();
    void observe();
    void requestBanners();
    void requestScenes();
    void requestRecommendedCars();
    void requestBrowsingHistory();
    void handleScenes(const nlohmann::json& data);
    void setBarColours(bool panelOpen);
    void layFooter(double height);
    // The order map for the reminder's car, or an alert with `noDeviceMessage` when it has no in-car device.
    void openOrderMap(const HomeOrderRemindModel& model, const std::string& noDeviceMessage);
    // Asks `question` with "取消" and "确定"; on "确定" sends the return or pick-up confirmation through `send`.
    void confirmOrder(const std::string& question, std::function<void(NWOrder&)> send, bool tipOnFailure);
    std::shared_ptr<HomeViewController> self();
};

}  // namespace mulan
