/*
 * Runs the deposit-reduction screen: a header image with a rules button, then a two-row table
 * whose state texts come from the shared globalModel. The first row leads one of three ways. A
 * user who is not a renter gets a JXActiveView sheet asking them to certify. An authorised user
 * goes to the ZhiMa result screen. Anyone else starts the authorisation: a request for the
 * server's sign and params, then the credit service's own pages, then a second request that hands
 * the service's answer back to the server. isShowSDK marks the time those pages are up, so the
 * appearance callbacks show the navigation bar for them and hide it again afterwards.
 */
#include "payment/SesameViewController.h"

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWPersonCenter.h"
#include "Services/Singleton/GlobalModel.h"
#include "Utils/Money.h"
#include "account/RenterMaterialAuthViewController.h"
#include "controls/Style.h"
#include "screen/CommonWebViewController.h"
#include "payment/CommonTableViewCell.h"
#include "payment/CreditRules.h"
#include "payment/JobCertificationViewController.h"
#include "payment/ZhiMaViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/CreditScore.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "screen/CommonWebViewController.h"

namespace mulan {

namespace {

// Height of the header image; the rules button and the table are placed from it.
constexpr double kSesameHeaderHeight = 166;

// Makes a centred label in the system font at the given size; it is used for the sheet's title and
// message.
std::shared_ptr<ui::Label> sheetLabel(const ui::Rect& frame, const std::string& text, double size, const ui::Color& colour) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(ui::Font::system(size));
    label->setTextColor(colour);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

}  // namespace

std::shared_ptr<AbsViewController> depositRulesPage() {
    // Each call makes a new web screen, titled with the rules heading and loading the address that
    // credit::rulesPageAddress gives.
    auto page = std::make_shared<CommonWebViewController>();
    page->titleStr = "规则说明";
    page->urlStr = credit::rulesPageAddress();
    return page;
}

void SesameViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    const double width = ui::Application::shared().screenBounds().width();
    view()->setBackgroundColor(style::paper());

    auto header = std::make_shared<ui::ImageView>(ui::Rect{0, style::kBarHeight, width, kSesameHeaderHeight});
    header->setImage(ui::imageNamed("sesame_bg"));
    view()->addSubview(header);
    // The button sits at the header image's right edge, 50 points above its bottom, so it overlaps
    // the image's lower corner.
    rulesButton = std::make_shared<ui::Button>(
        ui::Rect{width - 120, style::kBarHeight + kSesameHeaderHeight - 50, 120, 44});
    rulesButton->setTitle(" 规则说明");
    rulesButton->setTitleColor(style::chip());
    rulesButton->titleLabel()->setFont(style::smallFont());
    rulesButton->setImage(ui::imageNamed("driverscore_tips"));
    rulesButton->addTarget(this, "rulesClick:", ui::ControlEvent::TouchUpInside,
                           bindWeak(*this, [](SesameViewController& screen, ui::Control&) { screen.showRules(); }));
    view()->addSubview(rulesButton);

    // The table starts 30 points below the header. Its 200-point height holds the two 50-point
    // rows and the 50-point footer.
    currentTableView = std::make_shared<ui::TableView>(
        ui::Rect{0, style::kBarHeight + kSesameHeaderHeight + 30, width, 200});
    currentTableView->setBounces(false);
    currentTableView->setBackgroundColor(ui::Color::clear());
    currentTableView->setDataSource(weakOf(*this));
    currentTableView->setTableDelegate(weakOf(*this));
    auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 50});
    footerLabel = std::make_shared<ui::Label>(ui::Rect{10, 10, width - 20, 40});
    footerLabel->setNumberOfLines(0);
    footerLabel->setFont(style::smallFont());
    footerLabel->setTextColor(style::secondaryText());
    // The footer text is derived from the user model as it stands now; the observer below derives
    // it again when new detail arrives.
    footerLabel->setText(credit::footerText(globalModel->userModel));
    footer->addSubview(footerLabel);
    currentTableView->setTableFooterView(footer);
    view()->addSubview(currentTableView);
    // The rows show the user's detail as it last came; one that comes while the screen is up (the screen opened
    // from a push as the client starts) shows at once.
    notify::observe(weakOf(*this).lock(), notify::kRedPoint, [](SesameViewController& screen) {
        screen.footerLabel->setText(credit::footerText(screen.globalModel->userModel));
        screen.currentTableView->reloadData();
    });
}

void SesameViewController::viewWillAppear(bool animated) {
    AbsViewController::viewWillAppear(animated);
    // Only a return from the credit service's pages does anything here: the bar shown for them is
    // hidden again and the flag is cleared, so a later ordinary appearance leaves the bar alone.
    if (!isShowSDK) return;
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
    isShowSDK = false;
}

void SesameViewController::viewWillDisappear(bool animated) {
    AbsViewController::viewWillDisappear(animated);
    // The credit service's pages bring no bar of their own.
    if (isShowSDK) {
        if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false);
    }
}

std::shared_ptr<ui::TableViewCell> SesameViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // Both rows share the identifier "cell". A dequeued cell of another class fails the cast, and
    // a new cell is made.
    auto cell = std::dynamic_pointer_cast<CommonTableViewCell>(tableView.dequeueReusableCellWithIdentifier("cell"));
    if (!cell) cell = std::make_shared<CommonTableViewCell>("cell");
    // Row 0 is the credit authorisation; any other row (with two rows, row 1) is the employment
    // certification.
    const bool credit = indexPath.row == 0;
    cell->setImageValue(credit ? "sesame_icon" : "work_icon");
    cell->titleLabel->setText(credit ? "芝麻信用授权" : "在职认证");
    const auto& zhima = globalModel->zhimaInfoModel;
    const auto& position = globalModel->positionModel;
    // A state never answered (the user's detail failed) is not known: "--", never an empty row.
    cell->detailLabel->setText(credit ? (zhima ? zhima->stateDesc.value_or("") : money::kUnreadable)
                                      : (position ? position->stateDesc.value_or("") : money::kUnreadable));
    return cell;
}

void SesameViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // The employment row needs no renter check and goes straight to its own screen.
    if (indexPath.row == 1) {
        platform::AnalyticsService::shared().event("DepositExempition_ProfessionClick");
        return push(std::make_shared<JobCertificationViewController>());
    }
    // Only tenantType "4" may authorise. Any other value, or none, opens the sheet, whose header
    // comes from headerViewForActiveView and whose cancel button leads to the renter documents.
    if (globalModel->userModel.tenantType.value_or("") != "4") {
        activeView = std::make_shared<JXActiveView>(
            weakOf(*this).lock(), "前往认证租客", std::nullopt);
        activeView->show();
        return;
    }
    // isAuthorized must be exactly "1". A missing model or any other value falls through to a new
    // authorisation.
    if (globalModel->zhimaInfoModel && globalModel->zhimaInfoModel->isAuthorized == "1") {
        platform::AnalyticsService::shared().event("DepositExempition_ZmAuthSuccessClick");
        return push(std::make_shared<ZhiMaViewController>());
    }
    platform::AnalyticsService::shared().event("DepositExempition_ZmAuthFailClick");
    startCreditAuthorization();
}

void SesameViewController::startCreditAuthorization() {
    auto request = std::make_shared<NWPersonCenter>();
    request->setCompletion(bindWeak(*this, [](SesameViewController& screen, const ApiAnswer& answer) {
        // A failed request shows its tip, and the authorisation stops there.
        if (!answer.ok()) return screen.showMessage(answer.noEnvelopeTip());
        const auto credit = answer.record<CreditSign>().value_or(CreditSign{});
        // Without both a sign and params, the credit service is not opened and nothing is shown to
        // the user.
        if (!credit.sign || !credit.params) return;
        screen.params = *credit.params;
        // The flag is set before the service opens its pages, so viewWillDisappear shows the
        // navigation bar for them and viewWillAppear hides it on the return.
        screen.isShowSDK = true;
        // The app id comes from the platform config. The service's answer comes back to result
        // through a weak binding to this screen.
        platform::CreditScoreService::shared().queryUserAuthReq(
            platform::Services::current().config().string("creditScoreAppId"), *credit.sign, screen.params,
            {}, bindWeak(screen, &SesameViewController::result));
    }));
    request->getZmxyParamsAndSign();
}

void SesameViewController::result(const std::map<std::string, std::string>& dictionary) {
    // The service's pages are gone when it reports; a screen they did not cover keeps its own bar alone.
    if (isShowSDK && navigationController() && navigationController()->topViewController().get() == this) {
        // Calling viewWillAppear directly hides the bar and clears isShowSDK, just as a real
        // return to the screen would.
        viewWillAppear(false);
    }
    auto request = std::make_shared<NWPersonCenter>();
    request->setCompletion(bindWeak(*this, [](SesameViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return screen.showMessage(answer.noEnvelopeTip());
        // applyAuthorization writes the server's answer into globalModel. When it returns false,
        // the screen stays as it is: no notification, no push and no action.
        if (!credit::applyAuthorization(*screen.globalModel, answer.data())) return;
        // Other screens are told first; then this screen's footer and rows are redrawn from the
        // updated model, the result screen is pushed, and authorizationAction runs last, after
        // that push.
        notify::post(notify::RefreshValidate);
        screen.footerLabel->setText(credit::footerText(screen.globalModel->userModel));
        screen.currentTableView->reloadData();
        screen.push(std::make_shared<ZhiMaViewController>());
        if (screen.authorizationAction) screen.authorizationAction();
    }));
    const auto found = dictionary.find("params");
    // A service reply without a "params" key sends an empty string to the server.
    request->parseParams(found == dictionary.end() ? std::string() : found->second);
}

void SesameViewController::showRules() {
    platform::AnalyticsService::shared().event("DepositExempition_RulesClick");
    push(depositRulesPage());
}

std::shared_ptr<ui::View> SesameViewController::headerViewForActiveView(JXActiveView&) {
    auto* window = ui::Application::shared().keyWindow().get();
    // The sheet is 80% of the key window's width plus 10 (the screen's width if there is no key
    // window), and t is a third of that width less 60. With a 375-point window, the width is 310
    // and t is about 83.3.
    const double width = (window ? window->bounds().width() : ui::Application::shared().screenBounds().width()) * 0.8 + 10;
    const double t = (width - 60) / 3;
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, width, 250});
    header->setBackgroundColor(ui::Color::whiteColor());
    // The picture is 1.5t wide and t high, centred: with t at 83.3, it is 125 wide at x 92.5.
    auto picture = std::make_shared<ui::ImageView>(ui::Rect{(width - 1.5 * t) / 2, 20, 1.5 * t, t});
    picture->setContentMode(ui::ContentMode::AspectFit);
    picture->setImage(ui::imageNamed("zhima_people"));
    header->addSubview(picture);
    // The title sits 30 points below the picture. With t at 83.3, the title starts at 133.3 and
    // the two-line message at 173.3, ending at 213.3 inside the 250-point header.
    const double titleTop = 20 + t + 30;
    header->addSubview(sheetLabel({0, titleTop, width, 20}, "请认证租客信息", 20, style::ink()));
    auto message = sheetLabel({0, titleTop + 40, width, 40}, "未成功认证租客，\n无法减免租车押金", 15, style::grey());
    message->setNumberOfLines(2);
    header->addSubview(message);
    auto close = std::make_shared<ui::Button>(ui::Rect{width - 40, 0, 40, 40});
    close->setImage(ui::imageNamed("meterial_auth_311_delete"));
    // The close button at the top right hides and releases the sheet without opening the documents
    // screen.
    close->addTarget(this, "closeActiveView:", ui::ControlEvent::TouchUpInside,
                     bindWeak(*this, [](SesameViewController& screen, ui::Control&) { screen.closeActiveView(); }));
    header->addSubview(close);
    return header;
}

void SesameViewController::activeViewDidClickCancelButton(JXActiveView&) {
    // The sheet's cancel button opens the renter's documents with the current user model and
    // materialType 0; the sheet is released after the push.
    auto documents = std::make_shared<RenterMaterialAuthViewController>();
    documents->userModel = globalModel->userModel;
    documents->materialType = 0;
    push(documents);
    activeView.reset();
}

void SesameViewController::closeActiveView() {
    // activeView may already be released, so the hide is guarded; the reset drops the screen's
    // hold on the sheet.
    if (activeView) activeView->hide();
    activeView.reset();
}

}  // namespace mulan
