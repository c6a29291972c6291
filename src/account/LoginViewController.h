#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "account/AccountModel.h"
#include "account/SecurityCodeControl.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
namespace platform {
struct SocialLoginResponse;
}
class GasView;

// The entry screen of a user who is not logged in: login by phone and password, by phone and a text-message or
// voice code (which registers an unknown number at the same time), or through the chat-and-pay platform's social
// login; the saved accounts of earlier password logins in a drop-down under the phone field; the ways to password
// reset and registration. A successful login stores the session and makes a fresh home stack the window's root,
// whichever screen had shown this one. Made with plain creation; callers set nothing. It shows no navigation bar.
class LoginViewController : public AbsViewController,
                            public ui::TextFieldDelegate,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::AlertViewDelegate {
public:
    // Layout, in points.
    static constexpr double kSideMargin = 36;
    static constexpr double kFieldHeight = 49;
    static constexpr double kArrowSize = 40;
    static constexpr double kListRowHeight = 40;
    static constexpr int kPhoneTag = 11;
    static constexpr int kPasswordTag = 16;
    static constexpr int kCodeTag = 6;
    static constexpr int kMaxAliasRetries = 3;
    static constexpr const char* kAppType = "IOS";
    static constexpr const char* kVoiceActionType = "5";

    // Which request logged the user in.
    enum class LoginKind { Password, Code, Social };

    LoginViewController();
    ~LoginViewController() override;
    std::string className() const override { return "LoginViewController"; }

    void viewDidLoad() override;

    // --- The screen's parts ---
    std::shared_ptr<ui::ImageView> sloganImageView;
    std::shared_ptr<ui::TextField> accountTextField;   // the phone
    std::shared_ptr<ui::TextField> passwordTextField;  // the password, or the code in code mode
    std::shared_ptr<ui::Button> arrowButton;           // opens and closes the saved-account list
    std::shared_ptr<ui::Button> noPasswordLoginButton; // the mode switch: selected = code mode
    std::shared_ptr<ui::Button> forgotButton;
    std::shared_ptr<ui::Button> loginButton;
    std::shared_ptr<ui::Button> registerButton;
    std::shared_ptr<ui::Label> otherLoginLabel;        // only with the chat-and-pay platform's app installed
    std::shared_ptr<ui::Button> wechatButton;          // likewise
    std::shared_ptr<ui::View> accountLine;
    std::shared_ptr<ui::View> passwordLine;

    // The code mechanism and its two controls (the same objects as the mechanism's).
    std::shared_ptr<SecurityCodeControl> securityCode;
    std::shared_ptr<ui::Label> securitycodeLabel;
    std::shared_ptr<ui::Button> voiceSecurityCodeButton;

    // --- Saved accounts ---
    // All saved accounts, newest first, read once on first use.
    const std::vector<AccountModel>& accounts();
    std::shared_ptr<ui::TableView> accountListView;
    std::vector<AccountModel> accountListArray;  // the rows on display
    std::int64_t deletePhoneNum = 0;             // the row whose deletion is being confirmed

    // Failed attempts to set the push alias since the screen was loaded.
    int tryCount = 0;

    // Whether the screen is in code mode.
    bool isCodeMode() const { return noPasswordLoginButton->isSelected(); }

    // --- Control actions ---
    void clickDownArrowBtn();
    void clickNoPasswordBtn();
    void clickForgetPasswordBtn();
    void clickLoginBtn();
    void clickRegisterBtn();
    void clickWechatLoginButton();
    // The social platform's answer: the service's login with the account, or the phone binding it asks for.
    void socialLoginAnswered(const platform::SocialLoginResponse& response);
    void clickVoiceSecurityCodeBtn() { securityCode->clickVoiceSecurityCodeBtn(); }
    void getSecurityCode() { securityCode->getSecurityCode(); }
    void startTimer() { securityCode->startTimer(); }
    void stopTimer() { securityCode->stopTimer(); }
    void countDown() { securityCode->countDown(); }

    // The editing-changed action of both fields; with no sender it only re-evaluates the login button.
    void textChange(ui::Control* sender);
    // A touch that no control takes (the saved-account list keeps its own): ends editing and closes that list.
    void touchesBegan(const ui::Touch& touch) override;
    // The password field's return key closes the keyboard.
    bool textFieldShouldReturn(ui::TextField& textField) override;
    void showTips(const std::optional<std::string>& text);
    // Fills in the newest saved account, if any, and enables the login button then.
    void setupAccounts();

    // --- Login completion ---
    void loginSucceeded(const ApiAnswer& answer, LoginKind kind);
    void listCarWithoutGasolineNum();
    void afterLogin();
    void tagsAliasCallback1(int resultCode, const std::optional<std::set<std::string>>& tags,
                            const std::optional<std::string>& alias);
    // The fuel-grade popup while it is shown.
    std::shared_ptr<GasView> gasView;

    // --- The saved-account list ---
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kListRowHeight; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // The delete confirmation: "取消" (0) or "删除" (1).
    void alertView(ui::AlertView& alert, long buttonIndex) override;

private:
    std::shared_ptr<LoginViewController> self();
    void buildFields(double width);
    void buildButtons(double width);
    void buildSocialLogin(double width, double height);
    void buildAccountList(double width);
    // The list's height for its rows: 40 a row for one or two, 120 for three or more.
    void fitAccountList();
    void hideAccountList();
    void searchAccounts();
    void setPasswordMode();
    void setCodeMode();
    void sendLoginRequest();
    void setAlias(const std::optional<std::string>& alias);
    void saveAccount();
    void showDeleteAlert(std::size_t row);

    std::optional<std::vector<AccountModel>> accounts_;
    double phoneWidthWithArrow_ = 0;
    double fieldWidth_ = 0;
};

}  // namespace mulan
