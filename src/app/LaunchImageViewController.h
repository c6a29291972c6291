#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Services/Models/SearchModels.h"
#include "app/CoreSpotlightDataSource.h"
#include "platform/base/RunLoop.h"
#include "platform/outside/Location.h"
#include "platform/outside/Maps.h"
#include "platform/outside/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/WebView.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The stored boot page: nine texts in the defaults store under the record's own key names.
namespace BootPageStore {
// A record filled from the stored keys (a field is absent when its key is).
ListBootPageModel getListBootPageModel();
// Writes the nine fields (an absent field removes its key) and writes the store through.
void saveListBootPageModel(const ListBootPageModel& page);
void deleteListBootPageModel();
}  // namespace BootPageStore

// The launch screen: the first root of the window. For a few seconds it shows the city's advertisement (the stored
// boot page, whose picture was saved as "adsPic.png" by an earlier refresh) while its validity window holds, else
// the built-in picture, above a bottom logo strip; then it calls `jumpClick`, which chooses the real root. A skip
// button with a countdown ends it early; a tap on an advertisement of type "1" opens its page.
//
// It lives on for the whole run, held by the application delegate: each city it learns ("LaunchImageNotification",
// its own first location fix) refreshes the stored boot page for the next launch. It also takes the first fix and
// the located city into the global state, writes the default Spotlight item and fetches the home scenes of a
// logged-in user.
class LaunchImageViewController : public AbsViewController,
                                  public platform::LocationManagerDelegate,
                                  public platform::PlaceSearchDelegate {
public:
    static constexpr const char* kPictureFile = "adsPic.png";
    static constexpr double kDefaultWaitTime = 3;

    std::string className() const override { return "LaunchImageViewController"; }
    bool prefersStatusBarHidden() const override { return true; }

    std::int32_t waitTime = 0;
    std::function<void()> jumpClick;
    std::shared_ptr<ui::ImageView> bottomImageView;
    std::shared_ptr<ui::ImageView> adImageView;
    platform::Timer timer;
    std::shared_ptr<ui::Button> timeButton;  // only with an advertisement
    std::shared_ptr<platform::LocationManager> locationManager;
    std::shared_ptr<platform::PlaceSearch> search;
    std::shared_ptr<platform::Reachability> reachability;
    std::shared_ptr<CoreSpotlightDataSource> dataSource;
    // Whether the stored advertisement is on screen (not the built-in picture).
    bool showsAdvertisement = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initView();
    void startTimer();
    void countDown();
    void stopTimer();
    void timeButtonClick();
    void adsImageClick();
    void leftButtonClick() { timeButtonClick(); }

    // Asks the server for the city's boot page and keeps it, with its picture, for the next launch.
    void getLaunchImage(const std::string& city);
    // Starts locating; the first fix leads to the city and a refresh.
    void downImg();
    static void deleteAdsPic();
    // The page stored when first asked, with the defaults of a page without a display time; kept from then on.
    const ListBootPageModel& listBootPageModel();

    // Location and place search.
    void didUpdateToLocation(platform::LocationManager& manager, const platform::Location& newLocation,
                             const std::optional<platform::Location>& oldLocation) override;
    void didFailWithError(platform::LocationManager& manager, const platform::LocationError& error) override;
    using platform::PlaceSearchDelegate::didFailWithError;  // a failed place search keeps its default
    void searchTheLocationPlaceWithLocation(const platform::Coordinate& location);
    void onReGeocodeSearchDone(platform::PlaceSearch& search, const platform::ReGeocodeRequest& request,
                               const platform::ReGeocode& response) override;

private:
    std::optional<ListBootPageModel> listBootPageModel_;
};

// The advertisement's web page, presented over the launch screen. Its back button runs `returnBlock`.
class LaunchAdsViewController : public AbsViewController, public ui::WebViewDelegate {
public:
    std::string className() const override { return "LaunchAdsViewController"; }

    std::optional<std::string> urlString;
    std::function<void()> returnBlock;
    std::shared_ptr<ui::WebView> webView;
    ui::URLRequest request;

    void viewDidLoad() override;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void didFailLoadWithError(ui::WebView& webView, const ui::WebError& error) override;
    void onLeftButtonAction();
};

}  // namespace mulan
