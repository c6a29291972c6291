/*
 * Runs the launch screen, the stored boot page it displays and the page an advertisement leads to.
 * The page's fields live in the user defaults under fixed keys, and its picture in a file under
 * documents. initView shows that picture only while the current time lies between upTime and
 * downTime, in milliseconds; otherwise it shows the built-in picture with the default wait. A
 * one-second timer counts down and then calls jumpClick, as the skip button does. getLaunchImage
 * fetches the page for a city, at load when location is denied, on the notification, or after
 * reverse geocoding, and stores it for a later launch.
 */
#include "app/LaunchImageViewController.h"

#include <cstdio>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Models/AnswerParts.h"
#include "Services/Models/Mapping.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWHomeService.h"
#include "Services/Requests/NWNewguide.h"
#include "Services/Singleton/JXSingleton.h"
#include "Utils/Extensions.h"
#include "controls/BlockAlert.h"
#include "controls/Style.h"
#include "controls/WebFailurePage.h"
#include "platform/Services.h"
#include "platform/base/Log.h"
#include "platform/base/WeakBind.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/ImageDownloader.h"
#include "platform/outside/Device.h"
#include "platform/outside/UrlOpener.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"

namespace mulan {

namespace {

platform::Defaults& defaults() { return platform::Services::current().defaults(); }

std::filesystem::path picturePath() {
    return platform::Services::current().home().documents() / LaunchImageViewController::kPictureFile;
}

double nowMilliseconds() { return platform::Services::current().clock().now() * 1000.0; }

// Absent text reads as 0, so a page with no downTime is never current.
double milliseconds(const mapping::Text& text) { return text ? mapping::leadingNumber(*text) : 0; }

// The web host's name without its port: what reachability watches.
std::string webHostName() {
    std::string host = platform::Services::current().config().string("webHost");
    // "host:8080" becomes "host"; a name without a colon is left unchanged.
    if (auto colon = host.rfind(':'); colon != std::string::npos) host.resize(colon);
    return host;
}

template <class T>
std::weak_ptr<T> weakAs(ui::ViewController& controller) {
    // dynamic_pointer_cast yields null when the controller does not implement T, leaving an empty
    // weak delegate.
    return std::dynamic_pointer_cast<T>(controller.shared_from_this());
}

}  // namespace

// --- The stored boot page ---

namespace BootPageStore {

namespace {
// Each field of the page with its key.
template <class Visit>
void forEachField(ListBootPageModel& page, Visit visit) {
    visit("id", page.id);
    visit("isIgnore", page.isIgnore);
    visit("waitTime", page.waitTime);
    visit("image", page.image);
    visit("type", page.type);
    visit("url", page.url);
    visit("city", page.city);
    visit("upTime", page.upTime);
    visit("downTime", page.downTime);
}
}  // namespace

ListBootPageModel getListBootPageModel() {
    ListBootPageModel page;
    // Each field takes whatever the defaults return for its key.
    forEachField(page, [](const char* key, mapping::Text& field) { field = defaults().string(key); });
    return page;
}

void saveListBootPageModel(const ListBootPageModel& page) {
    // The copy is needed because forEachField takes a non-const page.
    ListBootPageModel copy = page;
    forEachField(copy, [](const char* key, mapping::Text& field) {
        // An absent field removes its key, so no value from an earlier page is left behind.
        if (field) {
            defaults().setString(key, *field);
        } else {
            defaults().remove(key);
        }
    });
    defaults().synchronize();
}

void deleteListBootPageModel() {
    ListBootPageModel none;
    // Only the keys matter here; the page itself is empty.
    forEachField(none, [](const char* key, mapping::Text&) { defaults().remove(key); });
    defaults().synchronize();
}

}  // namespace BootPageStore

// --- The launch screen ---

const ListBootPageModel& LaunchImageViewController::listBootPageModel() {
    // The page is loaded once per screen; a page stored later by getLaunchImage is not seen until
    // a new launch screen loads it.
    if (!listBootPageModel_) {
        listBootPageModel_ = BootPageStore::getListBootPageModel();
        // With no stored waitTime the page gets a 5-second wait, type "0" and isIgnore "0".
        if (!listBootPageModel_->waitTime) {
            listBootPageModel_->waitTime = "5";
            listBootPageModel_->type = "0";
            listBootPageModel_->isIgnore = "0";
        }
    }
    return *listBootPageModel_;
}

void LaunchImageViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    mCustomBar()->setHidden(true);
    // For example "5" gives 5; initView may still replace it with kDefaultWaitTime.
    waitTime = static_cast<std::int32_t>(mapping::leadingInteger(listBootPageModel().waitTime.value_or("")));
    search = std::make_shared<platform::PlaceSearch>();
    search->setDelegate(weakAs<platform::PlaceSearchDelegate>(*this));
    initView();
    startTimer();
    // leadingNumber of "9.3" gives 9.3, so any system version from 9 on sets up the spotlight
    // source.
    if (mapping::leadingNumber(platform::DeviceInfo::shared().systemVersion()) >= 9) {
        dataSource = std::make_shared<CoreSpotlightDataSource>();
        dataSource->saveDefaultUserActivity();
    }
    if (platform::LocationManager::authorizationStatus() == platform::AuthorizationStatus::Denied) {
        // With location denied there is no geocoded city, so the request uses the selected city's
        // name, or an empty one when no city is selected.
        getLaunchImage(globalModel->selectedCity ? globalModel->selectedCity->dicName.value_or("") : "");
    }
    notify::observe(weakOf(*this).lock(), notify::LaunchImageNotification,
                    [](LaunchImageViewController& screen, const std::string& city) { screen.getLaunchImage(city); });
}

void LaunchImageViewController::initView() {
    const ui::Rect screen = ui::Application::shared().screenBounds();

    // 320-wide screens get their own strip image; a missing image gives a zero-height strip, so
    // the picture fills the screen.
    auto strip = ui::imageNamed(screen.size.width == 320 ? "launch_bottom5_icon" : "launch_bottom_icon");
    const double stripHeight = strip ? strip->height() : 0;
    bottomImageView = std::make_shared<ui::ImageView>(
        ui::Rect{0, screen.size.height - stripHeight, screen.size.width, stripHeight});
    bottomImageView->setImage(strip);
    bottomImageView->setContentMode(ui::ContentMode::AspectFill);
    bottomImageView->setClipsToBounds(true);
    view()->addSubview(bottomImageView);

    adImageView = std::make_shared<ui::ImageView>(ui::Rect{0, 0, screen.size.width, screen.size.height - stripHeight});
    adImageView->setUserInteractionEnabled(true);
    adImageView->setAlpha(0);
    view()->addSubview(adImageView);
    adImageView->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>(bindWeak(*this, &LaunchImageViewController::adsImageClick)));

    const ListBootPageModel& page = listBootPageModel();
    const double now = nowMilliseconds();
    // Both times are compared in milliseconds, so upTime "1000" and downTime "2000" make the
    // picture showable only from 1 to 2 seconds after the clock's epoch.
    const bool valid = now >= milliseconds(page.upTime) && now <= milliseconds(page.downTime);
    platform::Image picture;
    if (valid) {
        if (auto data = platform::files::read(picturePath())) picture = platform::decodeImage(*data);
    }
    if (!picture) {
        adImageView->setImage(ui::imageNamed("launch_ads"));
        // Without a picture the wait is kDefaultWaitTime whatever the stored page says.
        waitTime = static_cast<std::int32_t>(kDefaultWaitTime);
        showsAdvertisement = false;
    } else {
        adImageView->setImage(picture);
        adImageView->setContentMode(ui::ContentMode::AspectFill);
        adImageView->setClipsToBounds(true);
        showsAdvertisement = true;
        // A 55 by 22 button placed 15 points from the top and right edges.
        timeButton = std::make_shared<ui::Button>(ui::Rect{view()->bounds().size.width - 55 - 15, 15, 55, 22});
        timeButton->setBackgroundImage(ui::imageNamed("launch_time"));
        timeButton->setTitleColor(ui::Color::black());
        timeButton->titleLabel()->setFont(style::smallFont());
        timeButton->addTarget(this, "timeButtonClick", ui::ControlEvent::TouchUpInside,
                              bindWeak(*this, &LaunchImageViewController::timeButtonClick));
        adImageView->addSubview(timeButton);
        // Only an isIgnore of exactly "0" hides the skip button; any other value, absent included,
        // shows it.
        if (page.isIgnore == "0") timeButton->setHidden(true);
    }
    auto fading = adImageView;
    // The picture fades in from alpha 0 over one second.
    ui::animate(1.0, [fading] { fading->setAlpha(1); });
}

void LaunchImageViewController::startTimer() {
    timer = platform::RunLoop::main().every(1.0, bindWeak(*this, &LaunchImageViewController::countDown));
    // The first title shows the full count, and the first tick shows the same number again.
    if (timeButton) timeButton->setTitle("跳过 " + std::to_string(waitTime) + "s");
}

// With waitTime 3 the ticks show 3, 2 and 1, bringing it to 0, and the fourth tick leaves, so the
// screen lasts about four seconds.
void LaunchImageViewController::countDown() {
    // A display time of 0 or less (a server may send one) ends at this tick.
    if (waitTime > 0) {
        if (timeButton) timeButton->setTitle("跳过 " + std::to_string(waitTime) + "s");
        --waitTime;
        return;
    }
    stopTimer();
    // With no jumpClick set, the timer still stops and the screen stays.
    if (jumpClick) jumpClick();
}

void LaunchImageViewController::stopTimer() {
    if (timer.isValid()) timer.cancel();
}

void LaunchImageViewController::timeButtonClick() {
    stopTimer();
    if (jumpClick) jumpClick();
}

void LaunchImageViewController::adsImageClick() {
    // Only the advertisement itself leads to its page; the built-in picture belongs to no page.
    if (!showsAdvertisement || listBootPageModel().type != "1") return;
    // The timer is stopped so the launch does not move on while the ad page is open; returning
    // runs timeButtonClick, which calls jumpClick.
    stopTimer();
    auto ads = std::make_shared<LaunchAdsViewController>();
    ads->urlString = listBootPageModel().url;
    ads->returnBlock = bindWeak(*this, &LaunchImageViewController::timeButtonClick);
    presentViewController(ads, true);
}

void LaunchImageViewController::deleteAdsPic() {
    std::error_code ignored;
    // The error is discarded, so a missing file is not a failure.
    std::filesystem::remove(picturePath(), ignored);
}

void LaunchImageViewController::getLaunchImage(const std::string& city) {
    auto request = std::make_shared<NWNewguide>();
    // Not bound to the screen: the boot page is stored or cleared even when the launch screen has gone; the screen
    // is asked only whether it already shows that page.
    request->setCompletion([weak = weakOf(*this)](const ApiAnswer& answer) {
        // A failed answer leaves the stored page and picture as they are.
        if (!answer.ok()) return;
        std::optional<ListBootPageModel> page;
        const auto pages = answer.record<BootPages>().value_or(BootPages{}).bootPageList.value_or(mapping::List{});
        // Only the last page in the list counts.
        if (!pages.empty()) page = ListBootPageModel::fromJson(pages.back());
        // With no page, or one past its downTime, both the picture and the stored page are
        // cleared.
        if (!page || nowMilliseconds() > milliseconds(page->downTime)) {
            deleteAdsPic();
            BootPageStore::deleteListBootPageModel();
            return;
        }
        auto self = weak.lock();
        // A page whose id matches the one this screen loaded needs nothing; once the screen has
        // gone, this check is skipped.
        if (self && page->id == self->listBootPageModel().id) return;
        // A page without a picture is stored and the old picture deleted, so initView falls back
        // to the built-in picture.
        if (Extensions::isEmpty(page->image)) {
            BootPageStore::saveListBootPageModel(*page);
            deleteAdsPic();
            return;
        }
        // The page is stored only once its picture is, so a launch never shows the old picture with the new
        // page's link or times.
        auto url = AbsViewController::imageURLWithPath(page->image);
        // The page is captured by value, so the download does not depend on this screen. A failed
        // download or encoding keeps the old picture and page.
        platform::ImageDownloader::shared().download(url.value_or(""), [page = *page](platform::Image picture) {
            if (!picture) return;
            auto png = platform::encodePng(*picture);
            if (!png) return;
            // The old picture is deleted before the write, so a failed write leaves the old page
            // stored with no picture, which initView shows as the built-in one.
            deleteAdsPic();
            if (!platform::files::writeAtomically(picturePath(), *png)) {
                platform::log::warn("launch: the advertisement picture could not be saved");
                return;
            }
            BootPageStore::saveListBootPageModel(page);
        });
    });
    request->startRequestGetlistBootPageWithCity(city);
}

void LaunchImageViewController::downImg() {
    locationManager = std::make_shared<platform::LocationManager>();
    locationManager->setDelegate(weakAs<platform::LocationManagerDelegate>(*this));
    locationManager->desiredAccuracy = platform::LocationManager::kAccuracyBest;
    locationManager->distanceFilter = 1000;
    locationManager->requestWhenInUseAuthorization();
    if (platform::LocationManager::locationServicesEnabled()) {
        locationManager->startUpdatingLocation();
        reachability = platform::Reachability::reachabilityWithHostName(webHostName());
        reachability->unreachableBlock = [](platform::Reachability&) {};
        reachability->startNotifier();
    } else {
        // With location services off, the stored advertisement is cleared, so a later launch shows
        // the built-in picture.
        deleteAdsPic();
        BootPageStore::deleteListBootPageModel();
    }
}

void LaunchImageViewController::didUpdateToLocation(platform::LocationManager& manager,
                                                    const platform::Location& newLocation,
                                                    const std::optional<platform::Location>&) {
    // Updates stop after the first fix, so each downImg leads to one reverse geocode.
    manager.stopUpdatingLocation();
    char text[64];
    // "%f" writes six decimals, so 121.5 becomes "121.500000"; viewWillAppear reads these strings
    // back.
    std::snprintf(text, sizeof text, "%f", newLocation.coordinate.longitude);
    globalModel->currentLocation["longitude"] = text;
    std::snprintf(text, sizeof text, "%f", newLocation.coordinate.latitude);
    globalModel->currentLocation["latitude"] = text;
    searchTheLocationPlaceWithLocation(newLocation.coordinate);
}

void LaunchImageViewController::searchTheLocationPlaceWithLocation(const platform::Coordinate& location) {
    search->reGeocodeSearch({location, 1000, false});
}

void LaunchImageViewController::onReGeocodeSearchDone(platform::PlaceSearch&, const platform::ReGeocodeRequest&,
                                                       const platform::ReGeocode& response) {
    std::string city = response.addressComponent.city;
    // An empty city falls back to the province, and the name is cut from its first "市" onward.
    if (city.empty()) city = response.addressComponent.province;
    if (auto cut = city.find("市"); cut != std::string::npos) city.resize(cut);
    globalModel->locationCityName = city;
    defaults().setString("locationCityName", city);
    defaults().synchronize();
    getLaunchImage(city);
}

void LaunchImageViewController::didFailWithError(platform::LocationManager&, const platform::LocationError&) {
    const bool enabled = platform::LocationManager::locationServicesEnabled();
    // The short error alert is used when services are on and access is not denied; otherwise the
    // alert offers to open the settings page.
    if (enabled && platform::LocationManager::authorizationStatus() != platform::AuthorizationStatus::Denied) {
        auto alert = AlertView::make("定位出错", "", "确定");
        alert->show();
        return;
    }
    auto alert = AlertView::make("打开“定位服务”来允许“沐岚租车”确定您的位置", "", "设置", {"取消"});
    AlertView::showWithCompletionHandler(alert, [](long index) {
        // Only button index 0 opens the settings URL.
        if (index == 0) platform::UrlOpener::shared().openURL("prefs:root=LOCATION_SERVICES");
    });
}

void LaunchImageViewController::viewWillAppear(bool animated) {
    AbsViewController::viewWillAppear(animated);
    const auto& user = globalModel->userModel;
    const auto& city = globalModel->selectedCity;
    // Without a token, a selected city or its name, no request is made.
    if (Extensions::isEmpty(user.token) || !city || !city->dicName) return;
    // The located position is a shared map that any screen may write: a missing key reads as absent.
    const auto& location = globalModel->currentLocation;
    auto located = [&location](const char* key) -> RequestText {
        auto it = location.find(key);
        return it == location.end() ? std::nullopt : RequestText(it->second);
    };
    // A fix counts when the stored longitude is non-empty; both coordinates then come from the
    // fix, otherwise both come from the selected city.
    const bool hasFix = !located("longitude").value_or("").empty();
    RequestText latitude = hasFix ? located("latitude") : city->latitude;
    RequestText longitude = hasFix ? located("longitude") : city->longitude;
    auto request = std::make_shared<NWHomeService>();
    request->setCompletion([](const ApiAnswer& answer) {
        if (!answer.ok()) return;
        if (auto scenes = answer.records<HomeTemplateModel>("scene")) {
            // The shared scene list is replaced only when the answer carries scenes.
            JXSingleton::shareInstance().global.homeSenceArray = std::move(*scenes);
        }
    });
    // The flag is "1" only for an authenticated car owner.
    request->homeSceneRequesWithCity(city->dicName, latitude, longitude, user.carownerState() == AuthState::Authenticated ? "1" : "0", false);
}

// --- The advertisement's page ---

void LaunchAdsViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addLeftTitle(std::nullopt, this, bindWeak(*this, &LaunchAdsViewController::onLeftButtonAction),
                               "common_return", std::nullopt);
    const ui::Rect screen = ui::Application::shared().screenBounds();
    // The web view starts 64 points down, below the custom bar.
    webView = std::make_shared<ui::WebView>(ui::Rect{0, 64, screen.size.width, screen.size.height - 64});
    webView->setBackgroundColor(ui::Color::clear());
    webView->setOpaque(false);
    request = ui::URLRequest{urlString.value_or("")};
    webView->setDelegate(weakAs<ui::WebViewDelegate>(*this));
    webView->loadRequest(request);
    view()->addSubview(webView);
}

void LaunchAdsViewController::webViewDidFinishLoad(ui::WebView& page) {
    // The bar's title follows the page's document.title after every finished load.
    mCustomBar()->titleLabel->setText(page.stringByEvaluatingJavaScriptFromString("document.title"));
}

void LaunchAdsViewController::didFailLoadWithError(ui::WebView& page, const ui::WebError& error) {
    // Cancelled loads show no failure page.
    if (error.code == ui::WebError::kCancelled) return;
    JXExtension::showDidFailLoadViewWithRequest(page, request);
}

void LaunchAdsViewController::onLeftButtonAction() {
    // Without a returnBlock, the back button does nothing.
    if (!returnBlock) return;
    auto keep = shared_from_this();  // the block replaces the window's root, which may drop this screen
    returnBlock();
    // The view is removed only if it is still loaded after the block has run.
    if (isViewLoaded()) view()->removeFromSuperview();
}

}  // namespace mulan
