/*
 * Declares the invite screen and its two cell kinds. InviteFriendsInfoCell lays three label
 * columns across a records row, and InviteShareChannelCell shows one channel's icon over its
 * caption. InviteFriendViewController is both data source and delegate for its share grid and its
 * records table. It keeps the share fields the invitation answer fills and two record lists: the
 * fetched one and the one shown. Its members are public, and the request completions write them
 * directly.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/InviteModels.h"
#include "platform/outside/Share.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;

// A row of the invitation records: the friend, the state reached and the reward, side by side.
class InviteFriendsInfoCell : public ui::TableViewCell {
public:
    // Serves both as the default reuse identifier and as the key the controller registers and
    // dequeues rows with.
    static constexpr const char* kReuseIdentifier = "inviteFriendsInfoCell";

    explicit InviteFriendsInfoCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "InviteFriendsInfoCell"; }
    void layoutSubviews() override;

    // The friend, state and reward columns, left to right; the controller fills them for each row.
    std::shared_ptr<ui::Label> userInviteFriendNameLabel, userFriendInviteStateLabel, userInviteAwardLabel;
};

// A channel of the grid: its icon over its label.
class InviteShareChannelCell : public ui::CollectionViewCell {
public:
    explicit InviteShareChannelCell(const std::string& reuseIdentifier);
    std::string className() const override { return "InviteShareChannelCell"; }
    // Sets the frames as well as the content, since the constructor leaves both subviews unsized.
    void setChannel(const std::string& icon, const std::string& label, double iconWidth);

    std::shared_ptr<ui::ImageView> iconView;
    std::shared_ptr<ui::Label> label;
};

// Inviting friends: the user's invite code (a tap copies it), six ways to pass the registration link on, and the
// folding list of the friends invited so far. The bar button "邀请说明" opens the explanation page.
class InviteFriendViewController : public AbsViewController,
                                   public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegate,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    InviteFriendViewController() { setTitle("邀请好友"); }
    std::string className() const override { return "InviteFriendViewController"; }

    void viewDidLoad() override;
    void inviteFriendDescription();
    void singleTapTheCopyInviteCodeView();
    // Runs the action of the channel in `row` (0 to 5).
    void socialShareWithRow(long row);
    void toInviteWeiXinFriends();
    void toWeixinCircle();
    void toSinaWeibo();
    void toQQFriend();
    void toMessage();
    void toCopyLink();
    // Posts the shared content to the given platforms; only the list holding exactly sina gets the
    // link appended.
    void socialData(const std::vector<std::string>& platformNames);
    void showShareResult(const platform::ShareResponse& response);
    void clickInviteInfoButton();
    void getUserInviteInfoWithInviteButton();
    void insertCell();
    void deleteCellWithInviteButton();

    // Fixed at the six entries of kInviteChannels.
    long collectionViewNumberOfItemsInSection(ui::CollectionView&, long) override { return 6; }
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView&,
                                                                                 const ui::IndexPath&) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;

    long numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // Rows and the section header are 44 high, whatever style::kRowHeight the cells use for their
    // first frames.
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 44; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long) override;

    // Set in viewInitData before the grid is built, and zero until then.
    double shareIconWidth = 0;
    // Empty until an invitation answer arrives; while it is empty, a grid tap refetches before
    // sharing.
    std::optional<UserGetInviteCodeModel> inviteCodeModel;
    // These start from the invite defaults. takeInvitation replaces the link, content and title;
    // shareMessage is written by the stock text and by the first fetch.
    std::string shareLink, sharedContent, shareTitle, shareMessage;
    // The invitation's icon, attached to each post; none before an answer.
    std::optional<platform::ShareUrlResource> shareImageUrl;
    std::vector<UserInviteInfoModel> arrOfInviteInfo;    // the last records answer
    std::vector<UserInviteInfoModel> arrayOfInviteInfo;  // the rows shown: empty while folded

    std::shared_ptr<ui::View> inviteHeadView;
    std::shared_ptr<ui::View> copyInviteCodeView;
    // The code label is written by the invitation answer and read when the code is copied.
    std::shared_ptr<ui::Label> displayInviteCodeLabel, displayShareTipsLabel;
    std::shared_ptr<ui::CollectionView> socialShareCollectionView;
    std::shared_ptr<ui::Button> inviteInfoButton;
    std::shared_ptr<ui::TableView> inviteInfoTableView;

private:
    // The building steps run from viewDidLoad; createInviteHeadView calls the code-box and grid
    // builders itself.
    void viewInitData();
    void createInviteViewBG();
    void getUserInviteCodeAndShareInfo();
    void createInviteHeadView();
    void createCopyInviteCodeView();
    void createShareIconView();
    void createInviteInfoTableView();
    void takeInvitation(const UserGetInviteCodeModel& invitation);
    void report(const std::string& event);
    // Takes the post by value so it can add the image and the presenter before sending.
    void postShare(platform::SharePost share);
    void shareToWeChat(const char* platformName, std::optional<std::string> platform::ShareConfiguration::*address);
};

}  // namespace mulan
