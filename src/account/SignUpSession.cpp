/*
 * Builds the phone and code rows that registration and phone binding share, and runs the end of
 * their success path. addCodeRows lays out two styled fields with their underlines, makes the code
 * control with the phone field and the view itself as its tip view, then places the control's
 * label and voice button. startSession takes the answer's user record and makes it the global and
 * stored user. It also starts the push-alias attempts and, after kHomeDelay, swaps the window's
 * root for a new home stack. Neither the alias attempts nor the delayed swap hold the screen.
 */
#include "account/SignUpSession.h"

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Models/UserModels.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Singleton/GlobalModel.h"
#include "controls/LimitLength.h"
#include "controls/Style.h"
#include "home/HomeViewController.h"
#include "platform/base/RunLoop.h"
#include "platform/outside/Push.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "screen/AbsNavigationController.h"
#include "screen/AbsViewController.h"
#include "screen/AppDelegateInterface.h"

namespace mulan::signup {

namespace {

// Sets the alias; a failed attempt is made again while retries are left. Holds no screen: the attempts go on after
// the home stack has replaced it.
void setAliasRetrying(const std::optional<std::string>& alias, int retriesLeft) {
    // Tags go as absent. The callback captures the alias and the count by value, so a retry needs
    // nothing else alive. With kMaxAliasRetries (3) there are at most four attempts: the first,
    // then one more after each nonzero result code until retriesLeft reaches 0.
    platform::PushService::shared().setTags(std::nullopt, alias, [alias, retriesLeft](int resultCode) {
        if (resultCode != 0 && retriesLeft > 0) setAliasRetrying(alias, retriesLeft - 1);
    });
}

}  // namespace

std::shared_ptr<ui::TextField> formField(const ui::Rect& frame, const char* placeholder) {
    auto field = std::make_shared<ui::TextField>(frame);
    field->setFont(style::bodyFont());
    field->setTextColor(style::ink());
    field->setPlaceholder(placeholder);
    field->setPlaceholderColor(style::grey());
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    return field;
}

std::shared_ptr<ui::View> formLine(const ui::Rect& frame) {
    auto line = std::make_shared<ui::View>(frame);
    line->setBackgroundColor(style::light());
    return line;
}

CodeRows addCodeRows(ui::View& view, double phoneTop, SecurityCodeControl::Settings settings,
                     const std::function<double(double codeBottom)>& voiceTop) {
    const double width = view.bounds().width() - 2 * kSideMargin;
    CodeRows rows;
    rows.phoneField = formField({kSideMargin, phoneTop, width, kFieldHeight}, "手机号");
    rows.phoneField->setTag(kPhoneTag);
    rows.phoneField->setKeyboardType(ui::KeyboardType::NumberPad);
    LimitLength::addLimitLengthAction(*rows.phoneField);
    view.addSubview(rows.phoneField);
    view.addSubview(formLine({kSideMargin, phoneTop + kFieldHeight, width, 0.5}));

    // Worked: phoneTop 100 puts the phone underline at 149. The code field's top is then 159.5
    // (field, half-point line, 10-point gap), and codeBottom is 208.5.
    const double codeTop = phoneTop + kFieldHeight + 0.5 + 10;
    // The code field is kLabelWidth (105) narrower than the row, so the get-code label, placed
    // against the full row frame, sits in the space to its right.
    rows.codeField =
        formField({kSideMargin, codeTop, width - SecurityCodeControl::kLabelWidth, kFieldHeight}, "验证码");
    rows.codeField->setTag(kCodeTag);
    rows.codeField->setKeyboardType(ui::KeyboardType::NumberPad);
    LimitLength::addLimitLengthAction(*rows.codeField);
    view.addSubview(rows.codeField);
    view.addSubview(formLine({kSideMargin, codeTop + kFieldHeight, width, 0.5}));
    rows.codeBottom = codeTop + kFieldHeight;

    // The settings move into the control, and the view itself becomes the tip view, so tips show
    // over the whole form.
    rows.securityCode = SecurityCodeControl::make(std::move(settings), rows.phoneField, view.shared_from_this());
    // The voice button's top comes from the caller's function of codeBottom, so each screen picks
    // its own gap below the code row.
    rows.securityCode->place({kSideMargin, codeTop, width, kFieldHeight}, voiceTop(rows.codeBottom));
    view.addSubview(rows.securityCode->securitycodeLabel);
    view.addSubview(rows.securityCode->voiceSecurityCodeButton);
    return rows;
}

bool startSession(AbsViewController& screen, const ApiAnswer& answer, const std::string& phone,
                  const std::string& tip) {
    auto user = answer.record<UserModel>("user");
    if (!user) {
        // A success without the user is a damaged answer, whatever its message says.
        screen.showMessage(ApiAnswer::kBadAnswerTip);
        return false;
    }
    screen.showMessage(tip);
    // The typed phone overwrites the record's phone before the user is made global or saved, so
    // both copies carry it.
    user->phone = phone;
    // The new user replaces the earlier one whole, as a login does.
    screen.globalModel->userModel = *user;
    screen.globalModel->isShowLoginAlert = false;
    setAliasRetrying(user->id, kMaxAliasRetries);
    screen.userDefaults->saveUserInfo(*user);
    screen.userDefaults->setUpUserInfos();
    notify::post(notify::RefreshValidate);
    // The delayed block captures only the app delegate, so it still runs after the screen is gone.
    // It prefers the delegate's window, falls back to the key window, and does nothing when there
    // is neither.
    platform::RunLoop::main().after(kHomeDelay, [delegate = screen.appDelegate] {
        std::shared_ptr<ui::Window> window = delegate ? delegate->window : nullptr;
        if (!window) window = ui::Application::shared().keyWindow();
        if (window) window->setRootViewController(std::make_shared<AbsNavigationController>(
                        std::make_shared<HomeViewController>()));
    });
    return true;
}

}  // namespace mulan::signup
