/*
 * Shows either a web page about long rent or a native settings form, depending on showsSettings.
 * In page mode, firstPageAddress gives the base the address to load, and
 * shouldStartLoadWithRequest turns page commands into a detail page or a refresh notice. In
 * settings mode the web view is removed and a one-row table holds the long-rent switch. The ruler,
 * the pitch text and the save button are added to the table's footer once the server gives a
 * usable price range. The switch, the ruler's reports and the field's own edits all feed
 * updateSaveButton, and saveAction sends the price and the state.
 */
#include "owner/LongRentSetViewController.h"

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWCarManage.h"
#include "Services/Requests/NWSearch.h"
#include "Utils/TextLayout.h"
#include "controls/BlockAlert.h"
#include "controls/JSObjectUtil.h"
#include "controls/Style.h"
#include "misc/HelpViewController.h"
#include "misc/WebDetailViewController.h"
#include "owner/CarManageNoRentCell.h"
#include "owner/OwnerSaveButton.h"
#include "owner/PriceRules.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "rules/WebPageRules.h"

namespace mulan {

namespace {

constexpr double kLongRentFooterHeight = 250;
// Fixed pitch text; its height is measured at 13 points to size its label.
constexpr const char* kLongRentPitch = "以一个月的订单时长放租，减少交接车次数还一次收取月租金。让您省事省心的同时收入更稳定。";

}  // namespace

std::optional<std::string> LongRentSetViewController::firstPageAddress() const {
    // Settings mode gives no address, and viewDidLoad removes the web view in that mode.
    if (showsSettings()) return std::nullopt;
    // The address depends on the site, the car's long-rent flag and its plate number.
    return longrent::pageAddress(webSiteAddress(), carDetailModel->isLongRent, carDetailModel->plateNum);
}

void LongRentSetViewController::viewDidLoad() {
    CommonWebViewController::viewDidLoad();
    // The help button shows in both modes and opens the help page with parameter "1".
    mCustomBar()->rightButton->setImage(ui::imageNamed("leftSlider_help"));
    mCustomBar()->rightButton->setHidden(false);
    if (!showsSettings()) return;  // the page the base has loaded
    commonWebView->removeFromSuperview();
    buildSettings();
}

void LongRentSetViewController::onRightButtonPress() {
    auto help = std::make_shared<HelpViewController>();
    help->paramStr = "1";
    push(help);
}

// ---- The settings ----

void LongRentSetViewController::buildSettings() {
    // The switch starts from the stored state, which counts as on only when it is exactly "1".
    isLongRentState = carDetailModel->longRentState == "1";
    const ui::Rect bounds = view()->bounds();
    tableView = std::make_shared<ui::TableView>(ui::Rect(0, 79, bounds.width(), bounds.height() - 64));
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    footerView = std::make_shared<ui::View>(ui::Rect(0, 0, bounds.width(), kLongRentFooterHeight));
    tableView->setTableFooterView(footerView);
    view()->addSubview(tableView);
    // The table shows the switch row at once; the rest of the footer waits for getBounds.
    getBounds();
}

std::shared_ptr<ui::TableViewCell> LongRentSetViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                            const ui::IndexPath&) {
    // The single switch cell is made once and kept, so the table always gets the same cell and its
    // action is attached only once.
    if (!switchCell) {
        switchCell = std::make_shared<CarManageNoRentCell>("longRentSwitch");
        switchCell->textLabel()->setText("  长租设置");
        switchCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        switchCell->rentSwitch->addAction(ui::ControlEvent::ValueChanged,
                                          bindWeak(*this, [](LongRentSetViewController& screen) {
                                              // Flipping the switch moves the footer text and
                                              // re-checks the button right away, without saving.
                                              screen.isLongRentState = screen.switchCell->rentSwitch->isOn();
                                              screen.layoutFooter();
                                              screen.updateSaveButton();
                                          }));
    }
    // Each time the table asks for the cell, the switch is set to the screen's current state.
    switchCell->rentSwitch->setOn(isLongRentState);
    return switchCell;
}

void LongRentSetViewController::getBounds() {
    auto request = std::make_shared<NWSearch>();
    request->setCompletion(bindWeak(*this, [](LongRentSetViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;  // the switch row alone
        const auto suggestion = answer.record<PriceSuggestion>().value_or(PriceSuggestion{});
        screen.rentPrice = priceruler::intValue(suggestion.rent.value_or(""));
        screen.realMinRentPrice = priceruler::intValue(suggestion.minRent.value_or(""));
        screen.realMaxRentPrice = priceruler::intValue(suggestion.maxRent.value_or(""));
        // The ruler's visible ends come from the real bounds through rulerStart and rulerEnd; the
        // real bounds remain the allowed range.
        screen.minRentPrice = priceruler::rulerStart(screen.realMinRentPrice);
        screen.maxRentPrice = priceruler::rulerEnd(screen.realMaxRentPrice);
        // A range the wrong way round has no ruler and nothing to save.
        if (screen.rentPrice <= 0 || !priceruler::isUsableRange(screen.realMinRentPrice, screen.realMaxRentPrice)) {
            return;
        }
        // The order matters: layoutFooter needs the slider and labels that addSlider makes, and
        // updateSaveButton needs both the slider and the save button.
        screen.addSlider();
        screen.layoutFooter();
        screen.saveButton = addOwnerSaveButton(*screen.view());
        screen.saveButton->addAction(ui::ControlEvent::TouchUpInside,
                                     bindWeak(screen, &LongRentSetViewController::saveAction));
        screen.updateSaveButton();
    }));
    const auto& category = carDetailModel->tCarCategory;
    // This is the same request as on the day-price page, with "1" in place of "0".
    request->carCategoryDetailRequestWithCategoryId(category ? category->id : std::nullopt, "1");
}

void LongRentSetViewController::addSlider() {
    const double width = view()->bounds().width() - 20;
    // The slider sits 20 points into the footer; layoutFooter gives the labels below it their y.
    slider = ZVScrollSlider::initWithFrame(ui::Rect(10, 20, width, 170), "", minRentPrice, maxRentPrice, 1, "", 0,
                                           realMinRentPrice, realMaxRentPrice, false);
    slider->setCornerRadius(5);
    slider->setBorderWidth(0.5);
    slider->setBorderColor(style::light());
    slider->delegate = std::static_pointer_cast<LongRentSetViewController>(shared_from_this());
    slider->setAdviceValue(std::to_string(rentPrice));
    const int price = priceruler::intValue(carDetailModel->longRentPrice.value_or(""));
    // A stored long-rent price below 1 shows as "0".
    slider->setUserPriceValue(price >= 1 ? *carDetailModel->longRentPrice : std::string("0"));
    slider->showRentValue();
    // The button follows the field's own text as well as what the slider reports.
    slider->valueTF->addAction(ui::ControlEvent::EditingChanged,
                               bindWeak(*this, &LongRentSetViewController::updateSaveButton));
    footerView->addSubview(slider);

    // The label is 13 points high and starts at y 0; layoutFooter sets its real position.
    titleText = std::make_shared<ui::Label>(ui::Rect(10, 0, width, 13));
    titleText->setFont(style::captionFont());
    titleText->setTextColor(style::formTitle());
    titleText->setText("爱车按月放租，省事省心");
    footerView->addSubview(titleText);
    // The pitch label's height is measured once, for the footer width at 13 points.
    detailText = std::make_shared<ui::Label>(ui::Rect(10, 0, width, textLayout::calculateTextHeight(kLongRentPitch, width, 13)));
    detailText->setFont(style::captionFont());
    detailText->setTextColor(style::grey());
    detailText->setNumberOfLines(0);
    detailText->setText(kLongRentPitch);
    footerView->addSubview(detailText);
}

void LongRentSetViewController::layoutFooter() {
    if (!slider) return;
    slider->setHidden(!isLongRentState);
    ui::Rect first = titleText->frame();
    // Switched off, the ruler is hidden and the title moves up to y 20. Switched on, the title
    // starts 20 points below the ruler: 20 + 170 + 20 = 210.
    first.origin.y = isLongRentState ? slider->frame().maxY() + 20 : 20;
    titleText->setFrame(first);
    ui::Rect second = detailText->frame();
    // The pitch follows 5 points under the 13-point title.
    second.origin.y = first.maxY() + 5;
    detailText->setFrame(second);
}

// Each ruler report is stored as text, which also re-checks the save button.
void LongRentSetViewController::changeMonthMoney(int value) { setRentPriceString(std::to_string(value)); }

void LongRentSetViewController::setRentPriceString(std::string text) {
    rentPriceString = std::move(text);
    updateSaveButton();
}

void LongRentSetViewController::updateSaveButton() {
    if (!saveButton || !slider) return;
    // The report of a keystroke comes before the field shows it: the field is read once the keystroke is in.
    const int reported = priceruler::intValue(rentPriceString);
    // Both ends are inclusive: with a range of 100 to 300, both 100 and 300 pass and 301 fails.
    const bool reportedInRange = reported >= realMinRentPrice && reported <= realMaxRentPrice;
    // Switched off, the hidden ruler's value does not hold the saving back.
    saveButton->setEnabled(!isLongRentState || (reportedInRange && slider->allowedValue().has_value()));
}

void LongRentSetViewController::saveAction() {
    if (!slider) return;
    // An empty result from allowedValue is treated as having no acceptable price on the ruler.
    auto value = slider->allowedValue();
    if (!value && !isLongRentState) {
        // Switched off with a price out of range typed: the car's own price goes with the state, else the
        // suggestion.
        const int own = priceruler::intValue(carDetailModel->longRentPrice.value_or(""));
        // For example, a stored "2500" is kept, while a stored "0", or none, falls back to the
        // suggestion.
        value = own >= 1 ? own : rentPrice;
    }
    if (!value) {
        // Switched on with no allowed value, the range tip shows on the ruler and the button stays
        // disabled until the next check.
        slider->errorTipLabel->setText(priceruler::rangeTip(false, realMinRentPrice, realMaxRentPrice));
        saveButton->setEnabled(false);
        return;
    }
    const std::string price = std::to_string(*value);
    // The state is sent as "1" or "0" from the switch, the same form buildSettings reads.
    const std::string state = isLongRentState ? "1" : "0";
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [price, state](LongRentSetViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) {
            // Here the alert shows the answer's message field, which is empty when absent.
            return AbsViewController::alertViewWithTitle("提示", answer.message.value_or(""));
        }
        // Only the price is written to the car record; the new state goes to saveCompletion as
        // text, for the opener to apply.
        screen.carDetailModel->longRentPrice = price;
        if (screen.saveCompletion) screen.saveCompletion(state);
        if (auto* navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
    }));
    request->setLongRentMoney(carDetailModel->id.value_or(""), price, state);
}

// ---- The page ----

bool LongRentSetViewController::shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                                           ui::WebNavigationType navigationType) {
    // The base sees every request first, but its answer is ignored and this method decides.
    CommonWebViewController::shouldStartLoadWithRequest(webView, request, navigationType);
    // Ordinary navigations and addresses that are not commands load as usual.
    if (navigationType != ui::WebNavigationType::Other || !isPageCommand(request.url)) return true;
    // A command is refused as a navigation in every case; only the service's own pages may give one.
    if (!pageSupport.showsServicePage()) return false;
    auto command = findPageCommand(request.url, {"CarWebDetail", "ButtonClick"});
    // Commands other than the two known words are refused and do nothing.
    if (!command) return false;
    if (command->word == "CarWebDetail") {
        openCarWebDetail(webView, request.url);
    } else {
        // ButtonClick only posts the refresh notice; nothing on this page changes.
        notify::post(notify::RefreshCarManageDetailInfo);
    }
    return false;
}

void LongRentSetViewController::openCarWebDetail(ui::WebView& webView, const std::string& url) {
    // Only a shared address that is a service page under the current config opens a detail page;
    // any other command is dropped.
    auto address = longrent::sharedPageAddress(url);
    if (!address || !JSObjectUtil::isServicePage(*address, platform::Services::current().config())) return;
    auto detail = std::make_shared<WebDetailViewController>();
    detail->bannerModel.externalUrl = *address;
    // The detail page takes the current page's document title, read by script, as its share title,
    // though its share button is hidden.
    detail->bannerModel.shareTitle = webView.stringByEvaluatingJavaScriptFromString("document.title");
    detail->isShowShareBtn = false;
    push(detail);
}

}  // namespace mulan
