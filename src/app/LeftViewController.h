#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/LeftTopView.h"
#include "app/QvBlurSidebar.h"
#include "platform/ui/TableView.h"

namespace mulan {

class AbsNavigationController;
class ApiAnswer;
class HomeViewController;

// The side menu of the logged-in user over the home screen: a header with the user's picture, name, masked phone,
// deposit marker and the renter and owner verification states; the menu rows in sections by those states, with red
// dots for what the server reports as new; an invitation banner. Each opening and each "RefreshValidate" fetches
// the user's detail, which refreshes the global user and state, the header, the rows and the push tag and alias,
// and then posts "kRedPoint". Rows, header and banner push their screens on the home screen's navigation stack.
class LeftViewController : public QvBlurSidebar,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
public:
    // A row of the menu: what it shows and the operation a tap on it runs.
    struct Row {
        std::string title;
        std::string icon;
        std::string tipTitle;
        void (LeftViewController::*action)() = nullptr;
        std::string promptCode;  // the read-report code of its prompt type; "" for rows without one
        bool showPoint = false;  // its red dot
    };
    static constexpr const char* kCellIdentifier = "cellIdentifer";
    static constexpr double kRowHeight = 44;
    static constexpr int kMaxAliasRetries = 3;

    LeftViewController() = default;
    ~LeftViewController() override;
    std::string className() const override { return "LeftViewController"; }

    std::shared_ptr<ui::TableView> leftTableView;
    std::shared_ptr<ui::ImageView> inviteImageView;
    std::int32_t tryCount = 0;            // alias retries so far, over the menu's life
    ui::EdgeInsets ed;                    // the renter button's title insets when the menu loaded
    ui::Rect redpointRect;                // the header dot's frame when the menu loaded
    std::weak_ptr<HomeViewController> homeVC;
    std::weak_ptr<AbsNavigationController> navigationVC;
    std::optional<std::vector<std::vector<Row>>> dataArray;  // absent until the first detail answer
    std::optional<std::vector<long long>> redPointArray;      // the prompt types of the last answer
    std::shared_ptr<LeftTopView> leftTopView;

    void setHomeVC(const std::shared_ptr<HomeViewController>& home) { homeVC = home; }
    void setNavigationVC(const std::shared_ptr<AbsNavigationController>& navigation) { navigationVC = navigation; }

    void viewDidLoad() override;
    void initDataArray();
    void initData();
    // The header's name: the nickname stored for the user's phone, else the user's own, else "个人中心".
    void showName();
    void changeNickName();
    void changeUserPic();
    void addTopView();
    void refreshValidateService();
    void refreshValidateState();
    void resetLeftTopViewFrame();
    void addTableView();
    void addInviteView();

    // Table data source and delegate over dataArray.
    long numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // Keeps the rows from sliding up under the header by more than 20 points.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // Row actions.
    void renterOrderAction();
    void collectAction();
    void scoreAction();
    void walletAction();
    void newsAction();
    void helpAction();
    void setUpAction();
    void ownerOrderAction();
    void myCarAction();
    void inviteTapGesture();

    void slideToRightOccured() override;
    // The push service's answer to the tag and alias call.
    void tagsAliasCallback(int resultCode, const std::optional<std::set<std::string>>& tags,
                           const std::optional<std::string>& alias);

    // The single push tag for the user's states: "1" renter verified, "2" owner verified, "3" both, else "0".
    static std::string pushTag(const std::optional<std::string>& tenantType,
                               const std::optional<std::string>& carownerType);
    // The web host's base address (scheme and host, no trailing slash).
    static std::string webBaseAddress();

private:
    void pushScreen(const std::shared_ptr<ui::ViewController>& screen);
    void reportRead(const std::string& code);
    void handleDetail(const ApiAnswer& answer);
    void jumpPersonCenterVC();
    void jumpRentValidateVC();
    void jumpOwnerValidateVC();
    void pushRenterStatePage(int typeAuth);
    void pushRenterDocuments();
    void setPushTagsAndAlias();
    std::shared_ptr<LeftViewController> self();
};

}  // namespace mulan
