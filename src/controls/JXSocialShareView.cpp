/*
 * Builds the bottom share panel and runs a share through the shared ShareService. create() fills
 * the share strings from the model and builds a full-screen touch area holding a strip of channel
 * buttons, and show() adds the panel to the first window. A tap outside the buttons hides the
 * panel. A tap on a button calls btnClicked with the button's tag, which runs that channel's share
 * and then hides the panel. Button actions are bound weakly, while the service and login
 * completions capture a strong reference. That keeps the panel alive after it leaves the window,
 * until showShareResult hides it again and shows a tip.
 */
#include "controls/JXSocialShareView.h"

#include "Services/Singleton/JXSingleton.h"
#include "controls/JXProgressHUD.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace mulan {

namespace {

// bit is tested against the caller's options, and tag is the value btnClicked switches on.
struct Channel {
    unsigned bit;
    const char* icon;
    const char* label;
    int tag;
};

// Table order is the left-to-right order of the buttons, and the tags 1 to 4 match the cases in
// btnClicked.
constexpr Channel kChannels[] = {
    {JXSocialShareView::kWeChat, "share_wechat", "微信", 1},
    {JXSocialShareView::kMoments, "share_wechat_friends", "朋友圈", 2},
    {JXSocialShareView::kSinaWeibo, "share_sina", "新浪微博", 3},
    {JXSocialShareView::kQQ, "share_QQFriends", "QQ", 4},
};

constexpr double kButtonWidth = 60, kButtonHeight = 100;

// Null when the application has no window; every caller checks for that before use.
std::shared_ptr<ui::Window> firstWindow() {
    const auto windows = ui::Application::shared().windows();
    return windows.empty() ? nullptr : windows.front();
}

platform::ShareService& service() { return platform::ShareService::shared(); }

}  // namespace

JXSocialShareView::JXSocialShareView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<JXSocialShareView> JXSocialShareView::create(const ShareInfoModel& model, unsigned options) {
    // Built with new because the constructor is private, which std::make_shared cannot reach.
    std::shared_ptr<JXSocialShareView> panel(new JXSocialShareView(ui::Application::shared().screenBounds()));
    panel->setBackgroundColor(ui::Color::clear());
    panel->setShareInfoModel(model);
    panel->createShareButtonsWithOptions(options);
    return panel;
}

void JXSocialShareView::setShareInfoModel(const ShareInfoModel& model) {
    shareInfoModel = model;
    // Without a user id the address is shared unchanged; without an address nothing is added to "".
    const auto& userId = JXSingleton::shareInstance().global.userModel.id;
    shareUrl = userId ? model.shareUrlWithUserId(*userId).value_or("") : model.wapUrl.value_or("");
    shareDesc = model.shareContent.value_or("");
    shareImageUrl = {model.shareImageUrl.value_or(""), 1};
    shareTitel = model.shareTitle.value_or("");
}

void JXSocialShareView::createShareButtonsWithOptions(unsigned options) {
    // No bits set means all four channels.
    if (options == 0) options = kAll;
    const auto screen = ui::Application::shared().screenBounds();
    const double w = screen.width();
    // Covers the whole screen, so a tap anywhere not caught by a button hides the panel. The
    // binding is weak so the control does not keep the panel alive.
    shareControl = std::make_shared<ui::Control>(ui::Rect{0, 0, w, screen.height()});
    shareControl->addAction(ui::ControlEvent::TouchUpInside,
                            bindWeak(*this, [](JXSocialShareView& panel, ui::Control&) { panel.onRightButtonClick(); }));
    addSubview(shareControl);
    auto strip = std::make_shared<ui::View>(ui::Rect{0, screen.height() - kStripHeight, w, kStripHeight});
    strip->setBackgroundColor(style::dimmer());
    shareControl->addSubview(strip);

    std::vector<Channel> chosen;
    for (const auto& channel : kChannels) {
        if ((options & channel.bit) != 0) chosen.push_back(channel);
    }
    const auto n = static_cast<double>(chosen.size());
    // Spaces the buttons with equal gaps at both ends and between them. On a 375-point screen with
    // four buttons the gap is (375 − 240) / 5 = 27, so x is 27, 114, 201 and 288. Options with no
    // known bits draw an empty strip.
    const double gap = (w - kButtonWidth * n) / (n + 1);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const double x = gap + (gap + kButtonWidth) * static_cast<double>(i);
        auto button = std::make_shared<ui::Button>();
        button->setFrame({x, 0, kButtonWidth, kButtonHeight});
        button->setBackgroundColor(ui::Color::clear());
        button->setImage(ui::imageNamed(chosen[i].icon));
        // The 30-point bottom inset keeps the icon above the caption, which sits at y 70.
        button->setImageEdgeInsets({0, 0, 30, 0});
        button->setTag(chosen[i].tag);
        button->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, [](JXSocialShareView& panel, ui::Control& sender) {
                              panel.btnClicked(sender.tag());
                          }));
        strip->addSubview(button);
        // 70 wide starting 5 points left of the 60-wide button, so the caption is centred under
        // it.
        auto label = std::make_shared<ui::Label>(ui::Rect{x - 5, 70, 70, 15});
        label->setText(chosen[i].label);
        label->setTextColor(ui::Color::whiteColor());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setFont(style::captionFont());
        strip->addSubview(label);
    }
}

void JXSocialShareView::show() {
    // Without a window nothing is shown.
    if (auto window = firstWindow()) window->addSubview(shared());
}

void JXSocialShareView::hide() {
    // Iterates over a copy, since each removal changes the subview list.
    const auto held = subviews();
    for (const auto& view : held) view->removeFromSuperview();
    removeFromSuperview();
}

void JXSocialShareView::onRightButtonClick() { hide(); }

void JXSocialShareView::btnClicked(int tag) {
    auto keep = shared();  // the panel leaves the window below
    switch (tag) {
        case 1:
            toInviteWeiXinFriends();
            break;
        case 2:
            toWeixinCircle();
            break;
        case 3:
            toSinaWeibo();
            break;
        case 4:
            toQZone();
            break;
        default:
            // An unknown tag returns without hiding, so the panel stays open.
            return;
    }
    // Hidden straight after the share starts. Any pending completion holds its own reference to
    // the panel.
    hide();
}

const void* JXSocialShareView::presenter() const {
    auto window = firstWindow();
    // The first window's root view controller as an opaque pointer, or null without a window.
    return window ? window->rootViewController().get() : nullptr;
}

void JXSocialShareView::post(platform::SharePost share) {
    share.urlResource = shareImageUrl;
    share.presenter = presenter();
    // Turns off the service's own completion notice, because showShareResult shows the tip itself.
    service().setCompletionNoticeEnabled(false);
    // The panel is kept until the service answers: the outcome is told over the window then.
    auto panel = std::static_pointer_cast<JXSocialShareView>(shared());
    service().postShare(share, [panel](const platform::ShareResponse& response) { panel->showShareResult(response); });
}

void JXSocialShareView::shareToWeChat(const char* platformName,
                                      std::optional<std::string> platform::ShareConfiguration::*address) {
    auto& configuration = service().configuration();
    // The WeChat settings live in the service's shared configuration. They are set just for this
    // postShare call and cleared right after it returns, so later shares start without them.
    configuration.wxMessageType = 4;
    // The member pointer selects which address field is written: the session or the timeline one.
    configuration.*address = shareUrl;
    configuration.title = shareTitel;
    post({{platformName}, shareDesc, "share-logo-icon", "", std::nullopt, nullptr});
    configuration.wxMessageType = 0;
    configuration.*address = std::nullopt;
    configuration.title = std::nullopt;
}

void JXSocialShareView::toInviteWeiXinFriends() {
    shareToWeChat("wxsession", &platform::ShareConfiguration::wxsessionUrl);
}

void JXSocialShareView::toWeixinCircle() {
    shareToWeChat("wxtimeline", &platform::ShareConfiguration::wxtimelineUrl);
}

void JXSocialShareView::toSinaWeibo() {
    // The text is the description with the address appended, and the image is the model's image
    // address.
    const platform::SharePost weibo{{"sina"}, shareDesc + shareUrl, "", shareInfoModel.shareImageUrl.value_or(""),
                                    std::nullopt, nullptr};
    // When already authorized, the share posts at once. Otherwise it logs in first and posts only
    // on code 200; any other answer ends with no tip.
    if (service().isAuthorized("sina")) {
        post(weibo);
        return;
    }
    // Kept until the login answers: the share goes on after the panel has left the window.
    auto panel = std::static_pointer_cast<JXSocialShareView>(shared());
    service().login("sina", presenter(), [panel, weibo](const platform::ShareResponse& response) {
        if (response.responseCode == 200) panel->post(weibo);
    });
}

void JXSocialShareView::toQZone() {
    auto& configuration = service().configuration();
    configuration.qqUrl = shareUrl;
    configuration.title = shareTitel;
    post({{"qq"}, shareDesc, "", shareInfoModel.shareImageUrl.value_or(""), std::nullopt, nullptr});
}

void JXSocialShareView::showShareResult(const platform::ShareResponse& response) {
    hide();
    std::optional<std::string> tip;
    // 200 gives the success tip, 5052 gives no tip, and any other code gives the failure tip
    // followed by the service's message.
    if (response.responseCode == 200) tip = "分享成功";
    if (response.responseCode != 200 && response.responseCode != 5052) tip = "分享失败" + response.message;
    auto window = firstWindow();
    // Nothing is shown when there is no window.
    if (tip && window) JXProgressHUD::getProgressHUDInstance()->showMessageTip(*tip, window);
}

}  // namespace mulan
