/*
 * Builds the in-car device screen for one car from the stored address text and device state it is
 * given. viewDidLoad computes screenState once with jxbot::bindScreenState. It always adds the
 * bottom button and the top view, which holds the logo, the description and a four-step progress
 * bar. It then adds at most one body: the address form, or the waiting, activation or
 * not-installed panel. The button's tag, set from jxbot::bindButton, picks what scanButtonClick
 * does. The form's fields report to this screen, which steers focus, opens the area picker,
 * refuses emoji input and passes lifts to lift_. Saving checks the form with jxbot::checkAddress,
 * sends it through NWCarManage and, on success, posts two refresh notifications and pops the
 * screen.
 */
#include "device/JXBotBindViewController.h"

#include "Services/Notifications.h"
#include "Services/Requests/NWCarManage.h"
#include "Services/Requests/RequestCatalog.h"
#include "Services/Singleton/JXSingleton.h"
#include "controls/AreaPickerViewActionSheet.h"
#include "controls/BlockAlert.h"
#include "controls/EndEditing.h"
#include "controls/JXProgressHUD.h"
#include "controls/LimitLength.h"
#include "controls/Style.h"
#include "device/JXBotPanels.h"
#include "misc/HelpOnlineServiceController.h"
#include "misc/QrCodeViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "screen/CommonWebViewController.h"

namespace mulan {

namespace {

using jxbot::BindScreenState;

constexpr const char* kPriceTip = "原价499，沐岚车主独享免费使用特权";

// A positive limit is stored as the field's tag before LimitLength's action is attached. A limit
// of 0, as the area field has, attaches no length action and leaves the tag untouched.
std::shared_ptr<ui::TextField> bindField(const ui::Rect& frame, const std::string& placeholder, int limit) {
    auto field = std::make_shared<ui::TextField>(frame);
    field->setPlaceholder(placeholder);
    field->setFont(style::bodyFont());
    field->setTextColor(style::ink());
    if (limit > 0) {
        field->setTag(limit);
        LimitLength::addLimitLengthAction(*field);
    }
    return field;
}

}  // namespace

void JXBotBindViewController::loadView() {
    // The root view is an EndEditingBackground sized to the screen, used in place of a plain view.
    setView(EndEditingBackground::screenSized(style::paper()));
}

void JXBotBindViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("JXBot");
    // Computed before anything is built, because both the switch below and jxbot::bindButton read
    // it. Computing it later would build the body and the button for the default AddressForm
    // state.
    screenState = jxbot::bindScreenState(jxbotLocation, obdState);

    // The button must exist first: addBottomTips places its label from scanButton's frame, and
    // both branches after the switch write to scanButton.
    addScanButton();
    initTopView();
    switch (screenState) {
        case BindScreenState::AddressForm:
            initAddressInfoView();
            addBottomTips();
            break;
        case BindScreenState::Waiting: addWaitingView(); break;
        case BindScreenState::Activate: addActiveView(); break;
        case BindScreenState::NotInstalled: addNoInstallView(); break;
        // This state adds no body panel, so only the top view and the button show.
        case BindScreenState::Other: break;
    }
    // bindButton gives an optional title and tag. When it gives one, the tag is the value
    // scanButtonClick switches on.
    if (auto button = jxbot::bindButton(screenState)) {
        setScanButton(button->title, button->tag);
    } else {
        // No way on from here but back: the button stays, untitled, as the state gives none.
        scanButton->setTag(0);
        // Tag 0 would route a tap to saveJXBotAddress. That method returns at once when no form
        // was built, so a hidden button with this tag does nothing.
        scanButton->setHidden(true);
    }
}

void JXBotBindViewController::viewDidAppear(bool animated) {
    AbsViewController::viewDidAppear(animated);
    // nameTextField is only created by the address form, so the keyboard opens on arrival only in
    // that state.
    if (nameTextField) nameTextField->becomeFirstResponder();
}

void JXBotBindViewController::addScanButton() {
    const ui::Rect screen = view()->bounds();
    // The button fills the bottom 44 points of the view across its whole width.
    scanButton = std::make_shared<ui::Button>(ui::Rect{0, screen.height() - 44, screen.width(), 44});
    scanButton->setBackgroundColor(style::brand());
    scanButton->setTitleColor(style::white());
    scanButton->titleLabel()->setFont(style::titleFont());
    scanButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &JXBotBindViewController::scanButtonClick));
    view()->addSubview(scanButton);
}

void JXBotBindViewController::setScanButton(const std::string& title, int withButtonTag) {
    scanButton->setTitle(title);
    scanButton->setTag(withButtonTag);
}

void JXBotBindViewController::initTopView() {
    const double W = view()->bounds().width();
    // Placed under the navigation bar and kTopHeight tall; every body panel from makePanel starts
    // right under it.
    topView = std::make_shared<ui::View>(ui::Rect{0, AbsNavigationBar::kHeight, W, kTopHeight});
    topView->setBackgroundColor(style::paper());
    view()->addSubview(topView);

    auto logo = std::make_shared<ui::ImageView>(ui::Rect{10, 20, 91, 91});
    logo->setImage(ui::imageNamed("BindJXbot_Logo"));
    topView->addSubview(logo);
    // The text column starts at 111, which is the logo's x (10) plus its width (91) plus a
    // 10-point gap. On a 375-point-wide screen it is 375 - 111 - 10 = 254 points wide.
    const double textLeft = 111, textWidth = W - textLeft - 10;
    topView->addSubview(device::label("JXBot,让您的车更安全", {textLeft, 22, textWidth, 20}, 16, style::ink()));
    auto features = device::label("里程油耗 实时定位 车况检测 故障分析", {textLeft, 46, textWidth, 16}, 12, style::ink());
    // A narrow phone leaves it a few points short of one line at 12 points: it shrinks a little rather than lose
    // its last feature.
    features->setAdjustsFontSizeToFitWidth(true);
    features->setMinimumScaleFactor(0.8);
    topView->addSubview(features);
    const std::string description =
        "JXBot是一个智能OBD车载盒子，成功将JXBot安装到车上后，您可以在APP上查看车辆驾驶数据";
    // The description's height is measured for the column width at 12 points, and numberOfLines 0
    // lets it wrap to that height.
    const double height = calculateTextHeight(description, textWidth, 12);
    auto about = device::label(description, {textLeft, 66, textWidth, height}, 12, style::grey());
    about->setNumberOfLines(0);
    topView->addSubview(about);

    // The step bar: four marks spread over a bar 40 points under the logo.
    const double barTop = 20 + 91 + 40;
    // The bar is 8 high. Each 22-point ring's y is barTop + 4 - 11, which puts the ring's middle
    // on the bar's middle line.
    auto bar = std::make_shared<ui::ImageView>(ui::Rect{15, barTop, W - 30, 8});
    bar->setImage(ui::imageNamed("BindJXBot_StepBarBG"));
    topView->addSubview(bar);
    // Steps whose index is below the reached count are drawn selected. For example, a count of 2
    // marks "填写信息" and "审核" in the brand colour and leaves the other two grey.
    const int reached = jxbot::reachedSteps(jxbotLocation, obdState);
    const char* names[] = {"填写信息", "审核", "收货", "激活JXBot"};
    // Each step owns a quarter of the width. At W = 375 a quarter is 93.75, so step 0 is centred
    // at 46.875 and its ring starts at x 35.875.
    const double quarter = W / 4;
    for (int step = 0; step < 4; ++step) {
        const bool on = step < reached;
        const double centre = quarter * step + quarter / 2;
        auto ring = std::make_shared<ui::ImageView>(ui::Rect{centre - 11, barTop + 4 - 11, 22, 22});
        ring->setImage(ui::imageNamed("BindJXBot_StepBarStateBG"));
        topView->addSubview(ring);
        // The disc sits 2 points inside the 22-point ring and is 18 points square. The step number
        // fills it, centred.
        auto disc = std::make_shared<ui::ImageView>(ui::Rect{2, 2, 18, 18});
        disc->setImage(ui::imageNamed(on ? "BindJXBot_StepSelectedBG" : "BindJXBot_StepNormalBG"));
        ring->addSubview(disc);
        auto number = device::label(std::to_string(step + 1), {0, 0, 18, 18}, 14, style::white());
        number->setTextAlignment(ui::TextAlignment::Center);
        disc->addSubview(number);
        // The step name spans its whole quarter, 16 points below the bar's top, so it lines up
        // under its ring.
        auto name = device::label(names[step], {quarter * step, barTop + 16, quarter, 16}, 13,
                                  on ? style::brand() : style::grey());
        name->setTextAlignment(ui::TextAlignment::Center);
        topView->addSubview(name);
    }
}

std::shared_ptr<ui::View> JXBotBindViewController::makePanel(double height) {
    const double W = view()->bounds().width();
    // Every body panel starts under the top view; the caller gives the height.
    auto panel = std::make_shared<ui::View>(ui::Rect{0, AbsNavigationBar::kHeight + kTopHeight, W, height});
    panel->setBackgroundColor(style::paper());
    view()->addSubview(panel);
    statePanel = panel;
    return panel;
}

void JXBotBindViewController::initAddressInfoView() {
    const double W = view()->bounds().width();
    addressInfoView = makePanel(kAddressHeight);
    // makePanel also records its panel as statePanel, so the record is dropped here. statePanel
    // then refers only to the waiting, activation or not-installed panel.
    statePanel.reset();
    addressInfoView->addSubview(device::label("收件信息", {10, 0, 60, 20}, 12, style::ink()));
    auto note = device::label("收件信息用于寄送JXBot,请确保信息真实有效", {70, 0, W - 80, 20}, 12, style::grey());
    note->setTextAlignment(ui::TextAlignment::Right);
    addressInfoView->addSubview(note);

    // titleArray, placeholders, limits and fields are parallel arrays of four, indexed by row. Row
    // 2 is the area, which has no length limit.
    titleArray = {"收货人姓名:", "手机号:", "所在城区:", "详细地址:"};
    const char* placeholders[] = {"请输入收货人姓名", "请输入11位数字的手机号", "请选择所在区域", "请输入详细地址"};
    const int limits[] = {10, 11, 0, 50};
    std::shared_ptr<ui::TextField>* fields[] = {&nameTextField, &phoneNumTextField, &areaTextField,
                                                &detailAddressTextField};
    // shared_from_this needs the screen to be owned by a shared_ptr by the time the form is built.
    // The fields get only a weak reference to it as their delegate.
    auto self = std::static_pointer_cast<JXBotBindViewController>(shared_from_this());
    for (std::size_t row = 0; row < titleArray.size(); ++row) {
        // Rows are 44 high and spaced 49 apart from y 25, so they start at 25, 74, 123 and 172.
        auto box = std::make_shared<ui::View>(ui::Rect{5, 25 + 49.0 * row, W - 10, 44});
        box->setBackgroundColor(style::white());
        box->setCornerRadius(5);
        box->setBorderWidth(0.5);
        box->setBorderColor(style::light());
        addressInfoView->addSubview(box);
        box->addSubview(device::label(titleArray[row], {10, 0, 100, 44}, 15, style::ink()));
        *fields[row] = bindField({110, 0, W - 10 - 110 - (row == 2 ? 30 : 10), 44}, placeholders[row], limits[row]);
        (*fields[row])->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
        box->addSubview(*fields[row]);
    }
    phoneNumTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    // Name's Next and detail's Done keys feed textFieldShouldReturn, which moves focus or ends
    // editing.
    nameTextField->setReturnKeyType(ui::ReturnKeyType::Next);
    detailAddressTextField->setReturnKeyType(ui::ReturnKeyType::Done);
    auto arrow = std::make_shared<ui::ImageView>(ui::Rect{W - 10 - 25, 14.5, 15, 15});
    arrow->setImage(ui::imageNamed("common_arrow_blue_right"));
    // The arrow goes into the area field's row box, not the field, so it stays visible beside the
    // field's text.
    areaTextField->superview()->addSubview(arrow);
}

void JXBotBindViewController::addBottomTips() {
    const double W = view()->bounds().width();
    // Placed 23 points above the top of the bottom button.
    bottomTips = device::label(kPriceTip, {0, scanButton->frame().y() - 23, W, 13}, 13, style::ink());
    bottomTips->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(bottomTips);
}

void JXBotBindViewController::addHotline(ui::View& panel, double y) {
    // The hotline number comes from the service config and is also what callBtnDidPressed shows.
    const std::string hotline = platform::Services::current().config().string("hotline");
    const double captionWidth = calculateTextWidth("客服热线：", 13, 20);
    const double numberWidth = calculateTextWidth(hotline, 13, 20) + 4;
    // Caption and number are centred as one group. With a 375-point panel, a 65-point caption and
    // a 100-point number (including the 4 extra), left is (375 - 65 - 100) / 2 = 105.
    const double left = (panel.frame().width() - captionWidth - numberWidth) / 2;
    panel.addSubview(device::label("客服热线：", {left, y, captionWidth, 20}, 13, style::ink()));
    auto call = std::make_shared<ui::Button>(ui::Rect{left + captionWidth, y, numberWidth, 20});
    call->setTitle(hotline);
    call->setTitleColor(style::brand());
    call->titleLabel()->setFont(style::captionFont());
    call->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &JXBotBindViewController::callBtnDidPressed));
    panel.addSubview(call);
}

void JXBotBindViewController::addWaitingView() {
    auto panel = makePanel(220);
    // Each helper's returned y is the base for the offset of the next item, so the lines stack in
    // order.
    double y = device::addPanelLogo(*panel, "manager_bindjxbot_checklogo", 40);
    y = device::addCentredLine(*panel, "等待客服审核并寄送", y + 20, 16);
    addHotline(*panel, y + 20);
}

void JXBotBindViewController::addActiveView() {
    const double W = view()->bounds().width();
    auto panel = makePanel(260);
    double y = device::addPanelLogo(*panel, "BindJXbot_RocketLogo", 30);
    y = device::addCentredLine(*panel, "小二正在火速送货中", y + 15, 16);
    const double guideWidth = calculateTextWidth("如何安装JXBot", 13, 20) + 12;
    // The guide button and its 13-point icon, plus a 3-point gap (16 in all), are centred
    // together. The icon's y + 18.5 centres it within the button's 20-point height, which starts
    // at y + 15.
    auto guide = std::make_shared<ui::Button>(ui::Rect{(W - guideWidth - 16) / 2, y + 15, guideWidth, 20});
    guide->setTitle("如何安装JXBot");
    guide->setTitleColor(style::brand());
    guide->titleLabel()->setFont(style::captionFont());
    guide->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &JXBotBindViewController::howInstallDidPressed));
    panel->addSubview(guide);
    auto icon = std::make_shared<ui::Button>(ui::Rect{guide->frame().maxX() + 3, y + 18.5, 13, 13});
    icon->setImage(ui::imageNamed("manager_tips"));
    icon->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &JXBotBindViewController::howInstallDidPressed));
    panel->addSubview(icon);
    // The price tip goes below the 20-point guide row, 15 + 20 + 30 points under the previous
    // line.
    y = device::addCentredLine(*panel, kPriceTip, y + 15 + 20 + 30, 13);
    addHotline(*panel, y + 20);
}

void JXBotBindViewController::addNoInstallView() {
    auto panel = makePanel(260);
    double y = device::addPanelLogo(*panel, "BindJXBot_noInstallLogo", 30);
    y = device::addCentredLine(*panel, "不安装JXBot", y + 15, 16);
    y = device::addCentredLine(*panel, "建议您安装JXBot，可实时查看车辆定位数据", y + 20, 14);
    y = device::addCentredLine(*panel, "在放租过程中更加安全", y + 10, 14);
    addHotline(*panel, y + 20);
}

void JXBotBindViewController::scanButtonClick() {
    // Tags 1 to 3 come from jxbot::bindButton; any other value does nothing.
    switch (scanButton->tag()) {
        case 0: saveJXBotAddress(); break;
        case 1: {
            auto scanner = std::make_shared<QrCodeViewController>();
            scanner->carId = carId;
            scanner->qrCodeEnteType = QrCodeEnterTypeJXBot;
            push(scanner);
            break;
        }
        case 2: onLeftButtonPress(); break;
        case 3: {
            auto chat = std::make_shared<HelpOnlineServiceController>();
            // The chat address is the configured prefix followed by the user's encoded id. If
            // there is no id, an empty value is encoded.
            chat->onlineServiceUrl = platform::Services::current().config().string("onlineServiceChatUrl") +
                                     request::encodeQueryValue(globalModel->userModel.id.value_or(""));
            push(chat);
            break;
        }
        default: break;
    }
}

void JXBotBindViewController::saveJXBotAddress() {
    // The fields exist only in the address-form state.
    if (!nameTextField) return;
    const jxbot::AddressForm form{nameTextField->text(), phoneNumTextField->text(), areaTextField->text(),
                                  detailAddressTextField->text()};
    // On the first problem found, focus moves to the field at fault. AddressField::None has no
    // text field, so the area picker opens instead. The tip always shows and no request is sent.
    if (auto problem = jxbot::checkAddress(form)) {
        using jxbot::AddressField;
        switch (problem->field) {
            case AddressField::Name: nameTextField->becomeFirstResponder(); break;
            case AddressField::Phone: phoneNumTextField->becomeFirstResponder(); break;
            case AddressField::Detail: detailAddressTextField->becomeFirstResponder(); break;
            case AddressField::None: addAreaPickerView(); break;
        }
        showMessage(problem->tip);
        return;
    }
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [](JXBotBindViewController& screen, const ApiAnswer& answer) {
        // The form stays as it is; the user may try again. A lost answer is told.
        if (!answer.ok()) return screen.showMessage(answer.noEnvelopeTip());
        // On success the keyboard is dismissed and two refresh notifications are posted before the
        // screen pops, if it sits in a navigation stack.
        screen.view()->endEditing(true);
        notify::post(notify::RefreshCarInfo);
        notify::post(notify::AddCarRefreshInfo);
        if (auto* navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
    }));
    // The area and detail are sent joined as one address by jxbot::joinedAddress; name and phone
    // go separately. A missing car id is sent as empty text.
    request->saveJXBotLocationWithCarId(carId.value_or(""), jxbot::joinedAddress(form), form.name, form.phone);
}

void JXBotBindViewController::addAreaPickerView() {
    // Editing ends first so that no keyboard is left up under the picker sheet.
    view()->endEditing(true);
    const ui::Rect bounds = view()->bounds();
    // The sheet starts just below the view's bottom edge, at the view's height; showInView
    // presents it from there.
    auto picker = std::make_shared<AreaPickerViewActionSheet>(
        ui::Rect{0, bounds.height(), bounds.width(), CustomActionSheetBase::kSheetHeight});
    picker->setBackgroundColor(style::white());
    picker->customView(nullptr, "选择所在区域", 0, 0);
    // The chosen area text goes straight into the area field; the picker's second value is
    // ignored.
    picker->finishPicker = bindWeak(*this, [](JXBotBindViewController& screen, const std::string& area, long) {
        screen.areaTextField->setText(area);
    });
    picker->showInView(view());
}

void JXBotBindViewController::callBtnDidPressed() {
    const std::string hotline = platform::Services::current().config().string("hotline");
    auto alert = AlertView::make("提示", "拨打客服热线：" + hotline, "取消", {"拨打"});
    AlertView::showWithCompletionHandler(alert, [](long index) {
        // Index 1 is the "拨打" button; cancel is 0.
        if (index == 1) AbsViewController::makingACall();
    });
}

void JXBotBindViewController::howInstallDidPressed() {
    auto guide = std::make_shared<CommonWebViewController>();
    guide->titleStr = "JXBot安装指引";
    // The guide page is on the configured web host, always over https.
    guide->urlStr = "https://" + platform::Services::current().config().string("webHost") +
                    "/activities/jxbot/guide.html";
    push(guide);
}

bool JXBotBindViewController::textFieldShouldBeginEditing(ui::TextField& field) {
    // Only the area field is diverted; every other field edits normally.
    if (&field != areaTextField.get()) return true;
    // The area is never typed: the picker opens instead.
    addAreaPickerView();
    return false;
}

void JXBotBindViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // Phone and detail are the two lower fields, and lift_ is told which kind of field began.
    const bool lower = &field == phoneNumTextField.get() || &field == detailAddressTextField.get();
    lift_.fieldBegan(view(), lower);
}

void JXBotBindViewController::textFieldDidEndEditing(ui::TextField&) {
    lift_.fieldEnded(view());
}

bool JXBotBindViewController::textField(ui::TextField&, ui::Range, const std::string&) {
    // The check depends only on the keyboard's language, not on the replacement text. Any change
    // is refused while the emoji keyboard is up.
    if (ui::Application::shared().keyboardPrimaryLanguage != "emoji") return true;
    showMessage("不可以输入表情字符");
    return false;
}

bool JXBotBindViewController::textFieldShouldReturn(ui::TextField& field) {
    // Return on name moves to phone, and on phone opens the area picker. Any other field, in
    // practice the detail field, ends editing.
    if (&field == nameTextField.get()) {
        phoneNumTextField->becomeFirstResponder();
    } else if (&field == phoneNumTextField.get()) {
        addAreaPickerView();
    } else {
        view()->endEditing(true);
    }
    return true;
}

}  // namespace mulan
