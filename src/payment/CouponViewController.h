#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/OrderModels.h"
#include "payment/WalletRules.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class Button;
class RefreshFooter;
class TextField;
}  // namespace mulan::ui

namespace mulan {

class ApiAnswer;
class JXRefreshHeader;

// The coupon list, in two modes. My coupons (appearStyle 0): the user's coupons page by page under "未使用",
// "已使用" and "已过期", with the rules page behind "使用规则". An order's coupons (1, opened from the payment):
// the coupons the payment screen holds, of which the user picks one or none; "确定" binds the picked coupon to the
// order or frees the one bound before. In both modes a code is redeemed by typing it ("兑换") or scanning it, and
// "RefreshCoupon" reloads the list from its first page.
class CouponViewController : public AbsViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    CouponViewController() { setTitle("优惠券"); }
    std::string className() const override { return "CouponViewController"; }

    // Set by the opener.
    int appearStyle = walletrules::kMyCoupons;
    std::optional<std::string> orderId;
    std::vector<OrderCouponModel> couponListArray;
    std::optional<OrderCouponModel> selectedCouponModel;

    // State.
    int currentPage = 1;
    bool haveMoreData = false;
    std::vector<walletrules::CouponSection> sectionArray;
    walletrules::CouponPicker picker;

    std::shared_ptr<ui::TextField> couponTextField;
    std::shared_ptr<ui::Button> scanButton;
    std::shared_ptr<ui::Button> exchangeButton;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
    std::shared_ptr<ui::RefreshFooter> refreshFooter;

    void viewDidLoad() override;

    void getCouponListWithPage();
    void refreshTableList();
    void loadMoreTableList();
    void bindOrUnbindCouponWithOrderId(const std::string& order, const std::string& yhqId,
                                       const std::string& actionType);
    void onRightButtonAction();
    void addCouponBtn();
    void scanBtnAction();
    void useRule();
    void showNoDataView(bool show);

    long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(sectionArray.size()); }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 30; }
    double tableViewHeightForFooterInSection(ui::TableView&, long) override { return 15; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    bool ordersCoupons() const { return orderId && !orderId->empty(); }
    // The place in couponListArray of a row, if the row exists.
    std::optional<std::size_t> couponAt(const ui::IndexPath& indexPath) const;
    double descriptionHeight(const OrderCouponModel& coupon) const;
    void showPage(int page, const ApiAnswer& answer);
};

}  // namespace mulan
