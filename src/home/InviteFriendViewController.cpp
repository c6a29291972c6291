/*
 * Runs the invite screen. viewDidLoad builds a deep-blue background and a table whose header holds
 * the invite code, the six-channel share grid and the 邀请记录 fold button, and it starts fetching the
 * invitation. Until that answer comes, the share fields hold the invite defaults, and
 * takeInvitation then replaces the link, text and title. A tap in the grid calls that channel's
 * member function from kInviteChannels. Each channel fills the shared ShareService configuration
 * and posts through postShare, whose result becomes a toast and an analytics event. Fetched
 * records stay in arrOfInviteInfo and are copied into arrayOfInviteInfo, which the table shows,
 * only while the list is unfolded.
 */
#include "home/InviteFriendViewController.h"

#include <array>

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWPersonCenter.h"
#include "Services/Singleton/GlobalModel.h"
#include "controls/JXProgressHUD.h"
#include "controls/Style.h"
#include "controls/WebPageSupport.h"
#include "home/InviteDescriptionController.h"
#include "home/InviteRules.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ToastCenter.h"
#include "screen/AbsNavigationBar.h"

namespace mulan {

namespace {

// The reuse key shared by the factory registered in createShareIconView and the dequeue in
// collectionViewCellForItemAtIndexPath; the two must match.
constexpr const char* kInviteChannelCell = "inviteShareChannelCell";

// One share channel: its image name, its caption and the member function the grid runs for it.
struct InviteChannel {
    const char* icon;
    const char* content;
    void (InviteFriendViewController::*selector)();
};
// The order sets both the grid position and the row socialShareWithRow dispatches on; for example,
// row 4 shows 短信 and runs toMessage. The count matches the 6 items the controller reports.
constexpr std::array<InviteChannel, 6> kInviteChannels{{
    {"share_wechat", "微信", &InviteFriendViewController::toInviteWeiXinFriends},
    {"share_wechat_friends", "朋友圈", &InviteFriendViewController::toWeixinCircle},
    {"share_sina", "微博", &InviteFriendViewController::toSinaWeibo},
    {"share_QQFriends", "QQ", &InviteFriendViewController::toQQFriend},
    {"share_messages", "短信", &InviteFriendViewController::toMessage},
    {"share_copyLink", "复制链接", &InviteFriendViewController::toCopyLink},
}};

// Width of the screen bounds at call time; callers subtract the side margins themselves.
double inviteScreenWidth() { return ui::Application::shared().screenBounds().width(); }

// A white, centred system-font label on a clear background. The frame may be empty when the caller
// sizes it later, as InviteShareChannelCell does.
std::shared_ptr<ui::Label> inviteLabel(const ui::Rect& frame, const std::string& text, double size) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(ui::Font::system(size));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

// Three labels side by side, each a third of `width`, as high as `height`.
std::array<std::shared_ptr<ui::Label>, 3> inviteColumns(ui::View& parent, double width, double height) {
    std::array<std::shared_ptr<ui::Label>, 3> columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Column i starts at i thirds of the width. For example, a width of 300 gives x of 0, 100
        // and 200, each 100 wide. Unlimited lines let long text wrap.
        columns[i] = inviteLabel({width / 3 * static_cast<double>(i), 0, width / 3, height}, "", 10);
        columns[i]->setNumberOfLines(0);
        parent.addSubview(columns[i]);
    }
    return columns;
}

// Every channel reads and writes the configuration of this same shared service.
platform::ShareService& inviteShareService() { return platform::ShareService::shared(); }

}  // namespace

// ---- Rows ----

InviteFriendsInfoCell::InviteFriendsInfoCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    // Rows do not highlight on tap. The pattern image fills the row, and the clear content view
    // lets it show through.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::pattern("invitedRecord_rowBG"));
    contentView()->setBackgroundColor(ui::Color::clear());
    // Columns span the table's width, the screen less a margin on each side, matching the table
    // frame set in createInviteInfoTableView.
    const auto columns = inviteColumns(*contentView(), inviteScreenWidth() - 2 * style::kMargin, style::kRowHeight);
    userInviteFriendNameLabel = columns[0];
    userFriendInviteStateLabel = columns[1];
    userInviteAwardLabel = columns[2];
}

void InviteFriendsInfoCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Recomputes the thirds from the screen width and takes the height from the cell's bounds. The
    // columns therefore follow the row height the table gives (44) rather than kRowHeight from
    // construction.
    const double third = (inviteScreenWidth() - 2 * style::kMargin) / 3, height = bounds().height();
    userInviteFriendNameLabel->setFrame({0, 0, third, height});
    userFriendInviteStateLabel->setFrame({third, 0, third, height});
    userInviteAwardLabel->setFrame({2 * third, 0, third, height});
}

InviteShareChannelCell::InviteShareChannelCell(const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {
    // Both subviews start without frames; setChannel sizes them for the icon width each time the
    // cell is filled.
    iconView = std::make_shared<ui::ImageView>();
    contentView()->addSubview(iconView);
    label = inviteLabel({}, "", 13);
    contentView()->addSubview(label);
}

void InviteShareChannelCell::setChannel(const std::string& icon, const std::string& text, double iconWidth) {
    iconView->setImage(ui::imageNamed(icon));
    // The square icon is inset 10 so it is centred in an item iconWidth + 20 wide. The 16-high
    // caption sits 7 below it. For example, iconWidth 60 puts the caption from y 67 to 83, exactly
    // the item height iconWidth + 23.
    iconView->setFrame({10, 0, iconWidth, iconWidth});
    label->setText(text);
    label->setFrame({0, iconWidth + 7, iconWidth + 20, 16});
}

// ---- The invitation screen ----

void InviteFriendViewController::viewDidLoad() {
    // viewInitData must come first because createShareIconView sizes the grid from shareIconWidth.
    // createInviteHeadView must precede createInviteInfoTableView, which installs inviteHeadView
    // as the table header.
    AbsViewController::viewDidLoad();
    viewInitData();
    createInviteViewBG();
    getUserInviteCodeAndShareInfo();
    createInviteHeadView();
    createInviteInfoTableView();
}

void InviteFriendViewController::viewInitData() {
    mCustomBar()->addNavigationBarTitle("邀请好友");
    mCustomBar()->addRightTitle("邀请说明", this,
                                bindWeak(*this, [](InviteFriendViewController& screen, ui::Control&) {
                                    screen.inviteFriendDescription();
                                }),
                                std::nullopt, std::nullopt);
    // Three icons per row, with 196 points left for spacing and insets; a 375-wide screen gives
    // icons about 59.67 wide.
    shareIconWidth = (inviteScreenWidth() - 196) / 3;
    // These defaults stand until the invitation answer arrives: the site's download link, the
    // stock text in both sharedContent and shareMessage, and no share image.
    shareLink = invite::initialLink(webSiteAddress());
    sharedContent = shareMessage = invite::kInitialContent;
    shareTitle = invite::kInitialTitle;
    shareImageUrl.reset();
    // The screen starts folded, with no record rows shown.
    arrayOfInviteInfo.clear();
}

void InviteFriendViewController::createInviteViewBG() {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    // The image covers the screen below the bar; AspectFill plus clipping crops the picture
    // instead of stretching it.
    auto background = std::make_shared<ui::ImageView>(
        ui::Rect{0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight});
    background->setImage(ui::imageNamed("invitedFriends_bg"));
    background->setBackgroundColor(style::inviteBlue());  // the picture's own deep blue, under the white texts
    background->setContentMode(ui::ContentMode::AspectFill);
    background->setClipsToBounds(true);
    view()->addSubview(background);
}

void InviteFriendViewController::getUserInviteCodeAndShareInfo() {
    // A failed answer shows its tip, and an answer without a record changes nothing. A good one
    // replaces the link, text, title, code label, message and share image.
    auto code = std::make_shared<NWPersonCenter>();
    code->setCompletion(bindWeak(*this, [](InviteFriendViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return screen.showMessage(answer.noEnvelopeTip());
        auto invitation = answer.record<UserGetInviteCodeModel>();
        if (!invitation) return;
        screen.takeInvitation(*invitation);
        screen.displayInviteCodeLabel->setText(invitation->inviteCode.value_or(""));
        screen.shareMessage = invitation->messageContent.value_or("");
        // The share image is the invitation's icon, or an empty address when the answer has none.
        screen.shareImageUrl = platform::ShareUrlResource{invitation->icon.value_or(""), 1};
    }));
    code->getUserInviteCodeWithToken();
}

void InviteFriendViewController::takeInvitation(const UserGetInviteCodeModel& invitation) {
    // Holding inviteCodeModel lets grid taps share at once instead of refetching. Missing fields
    // become empty strings, replacing the defaults.
    inviteCodeModel = invitation;
    shareLink = invitation.url.value_or("");
    sharedContent = invitation.desc.value_or("");
    shareTitle = invitation.title.value_or("");
}

void InviteFriendViewController::createInviteHeadView() {
    // The header is as wide as the table; its height is set only at the end, once the lowest
    // child's bottom is known.
    const double width = inviteScreenWidth() - 2 * style::kMargin;
    inviteHeadView = std::make_shared<ui::View>(ui::Rect{0, 0, width, 0});
    inviteHeadView->setBackgroundColor(ui::Color::clear());
    createCopyInviteCodeView();
    createShareIconView();
    // The button sits 30 below the grid, so it must be built after createShareIconView.
    const double buttonY = socialShareCollectionView->frame().maxY() + 30;
    inviteInfoButton = std::make_shared<ui::Button>(ui::Rect{0, buttonY, width, 35});
    inviteInfoButton->setTitle("邀请记录");
    inviteInfoButton->setTitleColor(ui::Color::whiteColor());
    inviteInfoButton->titleLabel()->setFont(style::bodyFont());
    inviteInfoButton->setImage(ui::imageNamed("home_arrow_down"));
    // The arrow points down while folded and up when selected, which is the state
    // clickInviteInfoButton reads to fold or unfold.
    inviteInfoButton->setImage(ui::imageNamed("home_arrow_up"), ui::ControlState::Selected);
    inviteInfoButton->setTitleEdgeInsets({7, -30, 0, 0});
    inviteInfoButton->setImageEdgeInsets({7, 0, 0, -150});
    inviteInfoButton->addAction(ui::ControlEvent::TouchUpInside,
                                bindWeak(*this, [](InviteFriendViewController& screen, ui::Control&) {
                                    screen.clickInviteInfoButton();
                                }));
    inviteHeadView->addSubview(inviteInfoButton);
    // The header's height becomes the button's bottom edge, so every child above it lies inside.
    inviteHeadView->setFrame({0, 0, width, inviteInfoButton->frame().maxY()});
}

void InviteFriendViewController::createCopyInviteCodeView() {
    const double screenWidth = inviteScreenWidth();
    // A 200-wide box placed at (screen width − 230) / 2, for example 72.5 on a 375-wide screen.
    copyInviteCodeView = std::make_shared<ui::View>(ui::Rect{(screenWidth - 230) / 2, 20, 200, 52});
    copyInviteCodeView->setBackgroundColor(ui::Color::clear());
    // Shows the code already held in the global user model at once. The invitation answer
    // overwrites it with its inviteCode, or with empty text if it has none.
    displayInviteCodeLabel = inviteLabel({0, 0, 200, 35}, globalModel->userModel.shareCode.value_or(""), 30);
    copyInviteCodeView->addSubview(displayInviteCodeLabel);
    copyInviteCodeView->addSubview(inviteLabel({0, 40, 200, 12}, "点击复制", 10));
    // A tap anywhere on the box, whether on the code or on the 点击复制 hint, copies whatever the
    // label shows.
    copyInviteCodeView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        bindWeak(*this, [](InviteFriendViewController& screen, ui::GestureRecognizer&) {
            screen.singleTapTheCopyInviteCodeView();
        })));
    inviteHeadView->addSubview(copyInviteCodeView);
    // The tip sits 10 below the code box, so createShareIconView can stack the grid under it.
    displayShareTipsLabel = inviteLabel({0, copyInviteCodeView->frame().maxY() + 10, screenWidth - 2 * style::kMargin, 20},
                                        "分享邀请码，邀请好友，租车更划算！", 15);
    inviteHeadView->addSubview(displayShareTipsLabel);
}

void InviteFriendViewController::createShareIconView() {
    // Items are the icon plus 20 wide and the icon plus 23 high, room for the caption setChannel
    // places. The non-scrolling grid is two rows high and holds three items per row: on a 375-wide
    // screen, three items take 3 × 79.67 + 2 × 25 = 289 of the 297 points available.
    const double w = shareIconWidth;
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = {w + 20, w + 23};
    layout.minimumLineSpacing = 20;
    layout.minimumInteritemSpacing = 25;
    socialShareCollectionView = std::make_shared<ui::CollectionView>(
        ui::Rect{24, displayShareTipsLabel->frame().maxY() + 30, inviteScreenWidth() - 78, (w + 23) * 2 + 20}, layout);
    socialShareCollectionView->setBackgroundColor(ui::Color::clear());
    socialShareCollectionView->setScrollEnabled(false);
    socialShareCollectionView->registerCellFactory(
        kInviteChannelCell, [](const std::string& id) { return std::make_shared<InviteShareChannelCell>(id); });
    // This controller supplies both the grid's cells and its tap handling.
    socialShareCollectionView->setDataSource(weakOf(*this));
    socialShareCollectionView->setCollectionDelegate(weakOf(*this));
    inviteHeadView->addSubview(socialShareCollectionView);
}

void InviteFriendViewController::createInviteInfoTableView() {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    // The table spans the screen below the bar, less a margin on each side. The grouped style
    // gives the section the header from tableViewViewForHeaderInSection.
    inviteInfoTableView = std::make_shared<ui::TableView>(
        ui::Rect{style::kMargin, style::kBarHeight, screen.width() - 2 * style::kMargin, screen.height() - style::kBarHeight},
        ui::TableViewStyle::Grouped);
    inviteInfoTableView->setBackgroundColor(ui::Color::clear());
    inviteInfoTableView->setSeparatorColor(style::inviteSeparator());
    // Zero separator insets, set here and on each cell, draw the separators edge to edge.
    inviteInfoTableView->setSeparatorInset({});
    inviteInfoTableView->setShowsVerticalScrollIndicator(false);
    inviteInfoTableView->registerCellFactory(InviteFriendsInfoCell::kReuseIdentifier, [](const std::string& id) {
        return std::make_shared<InviteFriendsInfoCell>(id);
    });
    inviteInfoTableView->setDataSource(weakOf(*this));
    inviteInfoTableView->setTableDelegate(weakOf(*this));
    inviteInfoTableView->setTableHeaderView(inviteHeadView);
    // An empty footer, 20 high, leaves space below the last row.
    inviteInfoTableView->setTableFooterView(
        std::make_shared<ui::View>(ui::Rect{0, 0, screen.width() - 2 * style::kMargin, 20}));
    view()->addSubview(inviteInfoTableView);
}

void InviteFriendViewController::report(const std::string& event) {
    // Each event carries the user's identity under the key Identity.
    platform::AnalyticsService::shared().event(event, {{"Identity", getUserAuthenID()}});
}

// ---- Copying and sharing ----

void InviteFriendViewController::inviteFriendDescription() {
    report("Share_Illustrate");
    push(std::make_shared<InviteDescriptionController>());
}

void InviteFriendViewController::singleTapTheCopyInviteCodeView() {
    // Copies the label's text, so before the invitation answer this is the code from the global
    // user model.
    ui::Pasteboard::general().setString(displayInviteCodeLabel->text());
    showMessage("邀请码已复制");
}

std::shared_ptr<ui::CollectionViewCell> InviteFriendViewController::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& collection, const ui::IndexPath& path) {
    // The cast relies on kInviteChannelCell being registered to a factory that makes
    // InviteShareChannelCell.
    auto cell = std::dynamic_pointer_cast<InviteShareChannelCell>(
        collection.dequeueReusableCellWithReuseIdentifier(kInviteChannelCell, path));
    // The row is wrapped modulo 6, so any row maps to a channel; with 6 items, that is the row
    // itself.
    const auto& channel = kInviteChannels[static_cast<std::size_t>(path.row) % kInviteChannels.size()];
    cell->setChannel(channel.icon, channel.content, shareIconWidth);
    return cell;
}

void InviteFriendViewController::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&,
                                                                        const ui::IndexPath& path) {
    const long row = path.row;
    // With the invitation held, the share happens at once. Otherwise the invitation is refetched
    // and the same row is shared on arrival; the tap is dropped if the answer fails or has no
    // record.
    if (inviteCodeModel) return socialShareWithRow(row);
    // The invitation has not come yet: ask for it again, and share this very channel once it is here.
    auto code = std::make_shared<NWPersonCenter>();
    code->setCompletion(bindWeak(*this, [row](InviteFriendViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return screen.showMessage(answer.noEnvelopeTip());
        auto invitation = answer.record<UserGetInviteCodeModel>();
        if (!invitation) return;
        screen.takeInvitation(*invitation);
        // Unlike the first fetch, this does not update the code label or shareMessage.
        screen.shareImageUrl = platform::ShareUrlResource{invitation->icon.value_or(""), 1};
        screen.socialShareWithRow(row);
    }));
    code->getUserInviteCodeWithToken();
}

void InviteFriendViewController::socialShareWithRow(long row) {
    // Rows outside 0 to 5 do nothing. Valid ones call the member function through its pointer on
    // this controller.
    if (row < 0 || static_cast<std::size_t>(row) >= kInviteChannels.size()) return;
    (this->*kInviteChannels[static_cast<std::size_t>(row)].selector)();
}

void InviteFriendViewController::toInviteWeiXinFriends() {
    report("Share_toWeixin");
    // WeChat friends and Moments differ only in the platform name and in which configuration field
    // receives the link.
    shareToWeChat("wxsession", &platform::ShareConfiguration::wxsessionUrl);
}

void InviteFriendViewController::toWeixinCircle() {
    report("Share_toMoments");
    shareToWeChat("wxtimeline", &platform::ShareConfiguration::wxtimelineUrl);
}

void InviteFriendViewController::shareToWeChat(const char* platformName,
                                               std::optional<std::string> platform::ShareConfiguration::*address) {
    // Writes the link into the field the member pointer names, then sets message type 4 and the
    // title before posting to the one platform.
    auto& configuration = inviteShareService().configuration();
    configuration.*address = shareLink;
    configuration.wxMessageType = 4;
    configuration.title = shareTitle;
    socialData({platformName});
}

void InviteFriendViewController::toSinaWeibo() {
    report("Share_toWeibo");
    // Posts straight away when already authorized for sina. Otherwise it logs in first and posts
    // only on response code 200, so any other login response shares nothing.
    if (inviteShareService().isAuthorized("sina")) return socialData({"sina"});
    inviteShareService().login("sina", this,
                               bindWeak(*this, [](InviteFriendViewController& screen, const platform::ShareResponse& r) {
                                   if (r.responseCode == 200) screen.socialData({"sina"});
                               }));
}

void InviteFriendViewController::toQQFriend() {
    report("Share_toQQFriends");
    auto& configuration = inviteShareService().configuration();
    // QQ takes the link and title from the configuration; the text comes from socialData.
    configuration.qqUrl = shareLink;
    configuration.title = shareTitle;
    socialData({"qq"});
}

void InviteFriendViewController::toMessage() {
    report("Share_toMessage");
    // The link goes inline in the text. That same text is stored as smsText and posted as the
    // share's text, with no image name.
    const std::string text = invite::linkedText(sharedContent, shareLink);
    inviteShareService().configuration().smsText = text;
    postShare({{"sms"}, text, "", "", std::nullopt, nullptr});
}

void InviteFriendViewController::toCopyLink() {
    report("Share_CopyLink");
    // Copies the current link: the default download link until the invitation answer replaces it.
    ui::Pasteboard::general().setString(shareLink);
    showMessage("链接已复制");
}

void InviteFriendViewController::socialData(const std::vector<std::string>& platformNames) {
    // Only a list holding exactly sina gets the link appended to the text. Any other list sends
    // sharedContent as it is, with the share-logo-icon image name.
    const bool weibo = platformNames == std::vector<std::string>{"sina"};
    postShare({platformNames, weibo ? invite::linkedText(sharedContent, shareLink) : sharedContent, "share-logo-icon",
               "", std::nullopt, nullptr});
}

void InviteFriendViewController::postShare(platform::SharePost share) {
    // Every post carries the invitation's icon as its image resource (none before the answer) and
    // this controller as presenter. The service's own completion notice is turned off because
    // showShareResult gives its own toast.
    share.urlResource = shareImageUrl;
    share.presenter = this;
    inviteShareService().setCompletionNoticeEnabled(false);
    inviteShareService().postShare(share, bindWeak(*this, &InviteFriendViewController::showShareResult));
}

void InviteFriendViewController::showShareResult(const platform::ShareResponse& response) {
    // Code 5052 shows and logs nothing, and 200 counts as success. Any other code shows 分享失败
    // followed by the response message and logs Share_Cancel.
    if (response.responseCode == 5052) return;
    if (response.responseCode == 200) {
        ui::ToastCenter::defaultCenter().postToastWithMessage("分享成功");
        return report("Share_Success");
    }
    ui::ToastCenter::defaultCenter().postToastWithMessage("分享失败" + response.message);
    report("Share_Cancel");
}

// ---- The records ----

void InviteFriendViewController::clickInviteInfoButton() {
    // Selected means unfolded, so a tap folds the list. Otherwise it unfolds, fetching only while
    // no records are held.
    if (inviteInfoButton->isSelected()) return deleteCellWithInviteButton();
    getUserInviteInfoWithInviteButton();
}

void InviteFriendViewController::getUserInviteInfoWithInviteButton() {
    // Records already fetched are shown again without a request. The button becomes selected only
    // once the rows are in.
    if (!arrOfInviteInfo.empty()) {
        insertCell();
        inviteInfoButton->setSelected(true);
        return;
    }
    auto records = std::make_shared<NWPersonCenter>();
    records->setCompletion(bindWeak(*this, [](InviteFriendViewController& screen, const ApiAnswer& answer) {
        if (answer.ok()) {
            // A good answer without the list leaves an empty vector, which then shows 暂无邀请记录. A
            // failed answer leaves arrOfInviteInfo untouched.
            screen.arrOfInviteInfo =
                answer.records<UserInviteInfoModel>("userInviteInfoList").value_or(std::vector<UserInviteInfoModel>{});
        }
        // In both cases the button stays unselected, so the next tap asks again.
        if (!answer.ok() || screen.arrOfInviteInfo.empty()) {
            // A failed answer is told as a failure, never as no records.
            JXProgressHUD::getProgressHUDInstance()->showMessageTip(
                answer.ok() ? std::string("暂无邀请记录") : answer.failureTip(), screen.inviteInfoTableView);
            return;
        }
        screen.insertCell();
        screen.inviteInfoButton->setSelected(true);
    }));
    records->getUserInviteInfoWithToken();
}

void InviteFriendViewController::insertCell() {
    // Appends rather than replaces, which relies on arrayOfInviteInfo being empty, as it is
    // whenever the list is folded.
    arrayOfInviteInfo.insert(arrayOfInviteInfo.end(), arrOfInviteInfo.begin(), arrOfInviteInfo.end());
    inviteInfoTableView->reloadData();
}

void InviteFriendViewController::deleteCellWithInviteButton() {
    // Folding clears only the shown rows; arrOfInviteInfo stays for the next unfold.
    arrayOfInviteInfo.clear();
    inviteInfoTableView->reloadData();
    inviteInfoButton->setSelected(false);
}

long InviteFriendViewController::numberOfSectionsInTableView(ui::TableView&) {
    // No rows means no section, so the column header disappears with the rows when folded.
    return arrayOfInviteInfo.empty() ? 0 : 1;
}

long InviteFriendViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(arrayOfInviteInfo.size());
}

std::shared_ptr<ui::TableViewCell> InviteFriendViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<InviteFriendsInfoCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(InviteFriendsInfoCell::kReuseIdentifier, path));
    cell->setSeparatorInset({});
    // The row indexes arrayOfInviteInfo directly; its size is the row count reported for the
    // single section.
    const auto& record = arrayOfInviteInfo[static_cast<std::size_t>(path.row)];
    cell->userInviteFriendNameLabel->setText(record.userName.value_or(""));
    // A missing or unknown state reads 已注册 through stateText; a missing name or award shows as
    // empty text.
    cell->userFriendInviteStateLabel->setText(invite::stateText(record.state));
    cell->userInviteAwardLabel->setText(record.award.value_or(""));
    return cell;
}

std::shared_ptr<ui::View> InviteFriendViewController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    const double width = inviteScreenWidth() - 2 * style::kMargin;
    // A fresh header is built on each call, with the rows' three-column layout and the column
    // titles.
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, width, style::kRowHeight});
    header->setBackgroundColor(ui::Color::pattern("invitedRecord_sectionBG"));
    const auto columns = inviteColumns(*header, width, style::kRowHeight);
    columns[0]->setText("朋友");
    columns[1]->setText("状态");
    columns[2]->setText("获得奖励");
    return header;
}

}  // namespace mulan
