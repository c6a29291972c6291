#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Services/Models/SearchModels.h"
#include "platform/outside/Share.h"
#include "platform/ui/Control.h"
#include "platform/ui/View.h"

namespace mulan {

// The bottom share panel any screen opens to share a page of the service: one button per chosen channel (微信,
// 朋友圈, 新浪微博, QQ) in a dark strip; the chosen share goes to the platform's share service and the outcome is
// told in a tip. A caller makes it with the record and the channel set, calls show() and keeps nothing.
class JXSocialShareView : public ui::View {
public:
    // Channel bits; 0 means all four.
    static constexpr unsigned kWeChat = 1, kMoments = 2, kSinaWeibo = 4, kQQ = 8, kAll = 15;
    static constexpr double kStripHeight = 90;

    // The panel over the whole screen with the channels of `options`.
    static std::shared_ptr<JXSocialShareView> create(const ShareInfoModel& model, unsigned options);
    std::string className() const override { return "JXSocialShareView"; }

    ShareInfoModel shareInfoModel;
    std::string shareUrl;    // the page address with the user's id
    std::string shareDesc;   // the share text
    std::string shareTitel;  // the title, "" when there is none
    platform::ShareUrlResource shareImageUrl;
    std::shared_ptr<ui::Control> shareControl;  // the full-screen touch area holding the strip

    void setShareInfoModel(const ShareInfoModel& model);
    void createShareButtonsWithOptions(unsigned options);
    // Adds the panel over the application's first window; hide() takes it away.
    void show();
    void hide();
    void onRightButtonClick();
    void btnClicked(int tag);
    void toInviteWeiXinFriends();
    void toWeixinCircle();
    void toSinaWeibo();
    void toQZone();
    void showShareResult(const platform::ShareResponse& response);

private:
    explicit JXSocialShareView(const ui::Rect& frame);
    // Posts to the platforms with a completion bound to this panel (kept until the service answers).
    void post(platform::SharePost share);
    void shareToWeChat(const char* platformName, std::optional<std::string> platform::ShareConfiguration::*address);
    const void* presenter() const;
};

}  // namespace mulan
