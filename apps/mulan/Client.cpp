#include "mulan/Client.h"

#include "app/AppDelegate.h"
#include "app/ApplicationMain.h"
#include "mulan-sandbox/SandboxServer.h"
#include "mulan/CreditSheet.h"
#include "mulan/PaymentSheets.h"
#include "mulan/Places.h"
#include "platform/base/Files.h"
#include "platform/outside/Maps.h"
#include "platform/Services.h"
#include "platform/camera/PhotoLibrary.h"
#include "platform/outside/Location.h"
#include "platform/outside/PhoneState.h"
#include "platform/ui/Application.h"

namespace mulan::shell {

Client::Client(Options options) : options_(std::move(options)) {}

Client::~Client() { stop(); }

std::string Client::start() {
    if (!options_.apiHost && !sandbox_) {
        sandbox::SandboxServer::Options sandboxOptions;
        sandboxOptions.forceUpdate = options_.forceUpdate;
        sandboxOptions.offerUpdate = options_.offerUpdate;
        // The service's side of this home: a fresh home is a fresh service, and a home used again finds its
        // sessions and orders as it left them.
        sandboxOptions.stateDir = options_.home / "Sandbox";
        sandbox_ = std::make_unique<sandbox::SandboxServer>(std::move(sandboxOptions));
        if (!sandbox_->start()) {
            sandbox_.reset();
            return "the sandbox server could not start";
        }
    }
    install();
    return {};
}

std::string Client::restart() {
    uninstall();
    install();
    return {};
}

void Client::stop() {
    uninstall();
    if (sandbox_) {
        sandbox_->stop();
        sandbox_.reset();
    }
}

void Client::install() {
    platform::Services::Options serviceOptions;
    serviceOptions.home = options_.home;
    services_ = std::make_shared<platform::Services>(serviceOptions);
    auto& config = services_->config();
    if (sandbox_) {
        config.set("apiHost", sandbox_->host());
        config.set("webHost", sandbox_->host());
        config.set("mobileWebHost", sandbox_->host());
        config.set("caFile", sandbox_->caFile().string());
        // The sandbox serves the customer-service chat page too.
        config.set("onlineServiceChatUrl", sandbox_->baseUrl() + "/chat/h5/index.html?sysNum=MULAN&partnerId=");
    }
    if (options_.apiHost) config.set("apiHost", *options_.apiHost);
    if (options_.webHost) {
        config.set("webHost", *options_.webHost);
        config.set("mobileWebHost", *options_.webHost);
    }
    if (options_.caFile) config.set("caFile", options_.caFile->string());
    platform::Services::install(services_);
    ui::Application::shared().setScreenSize(options_.screen);
    // The phone's user allows the client to locate when asked; the phone has no position until one is given. What
    // the user answered before, the phone remembers.
    platform::SimulatedLocationService::installed().promptAnswer = platform::AuthorizationStatus::AuthorizedWhenInUse;
    platform::PhoneState::read(platform::PhoneState::fileIn(options_.home)).apply();
    // The simulated map platform's places, and the address at the position the phone remembers.
    auto& maps = platform::SimulatedMapServices::installed();
    const auto dataDir = sandbox_ ? sandbox_->dataDirectory() : sandbox::SandboxServer::defaultDataDirectory();
    if (auto places = platform::files::read(dataDir / "places.json")) maps.loadPlaces(*places);
    if (const auto& position = platform::SimulatedLocationService::installed().position) {
        maps.address = placeNear(*position);
    }
    // The camera sees a flat picture (the photo library holds its demo photos); camera and album are allowed.
    platform::Camera::shared().setFrame(platform::LibraryPhoto{"相机", 1600, 1200}.picture());
    // Payments handed to a provider show its sheet.
    installPaymentSheets();
    installCreditSheet();
    // As the phone starts an app: launched, then active.
    applicationMain();
    AppDelegate::shared().applicationDidBecomeActive();
}

void Client::uninstall() {
    if (!services_) return;
    // As the phone quits an app: it leaves the screen, goes to the background and ends.
    auto& delegate = AppDelegate::shared();
    delegate.applicationWillResignActive();
    delegate.applicationDidEnterBackground();
    delegate.applicationWillTerminate();
    platform::PhoneState::capture().write(platform::PhoneState::fileIn(options_.home));
    services_->defaults().synchronize();
    platform::Services::install(nullptr);
    services_.reset();
}

}  // namespace mulan::shell
