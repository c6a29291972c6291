#pragma once

// What the wallet, the coupon list, the bill list and the deposit payment decide, without a screen: the texts of
// amounts and counts, where the withdrawal button leads, how coupons and bills are grouped, which coupon a tap
// picks and what "确定" then asks of the service, and where the deposit screen's bank pictures lie.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/OrderModels.h"
#include "Services/Models/PaymentModels.h"

namespace mulan {
struct UserModel;
}

namespace mulan::walletrules {

// ---- Wallet ----

// The balance with two decimals: "1234.5" is "1234.50"; one not sent, unreadable or negative "--".
std::string balanceText(const std::optional<std::string>& userMoney);
// "可用%zd张" with the count's whole value (0 when it is not a number); "--" for a count not known (never answered).
std::string couponCountText(const std::optional<std::string>& couponCount);
// Withdrawing is open to an authenticated owner or renter (either state "4").
bool canWithdraw(const UserModel& user);

// Where the withdrawal button leads once the accounts are known.
struct WithdrawRoute {
    enum class Kind { Nothing, Amount, Accounts } kind = Kind::Nothing;
    std::optional<PresentHistoryAccountModel> account;  // the account of the amount screen
};
// `answered`: the account list request succeeded. With "presentState" "3" the first default account's amount
// screen, or the accounts screen when none is default; any other state the accounts screen.
WithdrawRoute withdrawRoute(bool answered, const std::optional<std::string>& presentState,
                            const std::vector<PresentHistoryAccountModel>& accounts);

// ---- Coupons ----

inline constexpr int kMyCoupons = 0;
inline constexpr int kOrderCoupons = 1;
inline constexpr int kCouponPageSize = 10;

// A section of the coupon list: its title and the positions of its coupons in the list.
struct CouponSection {
    std::string title;
    std::vector<std::size_t> rows;
    bool operator==(const CouponSection&) const = default;
};
// The coupons grouped by state: "未使用" ("1"), then in my coupons "已使用" ("2", "3") and "已过期" ("4"); empty
// groups and other states are left out.
std::vector<CouponSection> groupCoupons(const std::vector<OrderCouponModel>& coupons, int appearStyle);
// The order's coupons as the payment screen hands them over: one section "未使用" with all of them.
std::vector<CouponSection> openingSection(const std::vector<OrderCouponModel>& coupons);
// Another page may follow a full one: a count above 0 and a multiple of the page size.
bool haveMoreData(std::size_t held);
// The page after `held` coupons.
int nextPage(std::size_t held);
// The height of a coupon row for a description `descriptionHeight` high.
double couponRowHeight(double descriptionHeight);
// The picture of a coupon row: "coupon_1" for an unused coupon and for the order's own coupon, else "coupon_2".
std::string couponPicture(const std::optional<std::string>& couponState, int appearStyle);

// The choice of an order's coupon, over the list the screen holds (positions are places in that list): which
// coupon is picked and which is meant. The coupon bound when the list opened is shown checked (state "2") until
// another coupon is picked or it is unmarked. States change only in the list, never on the service.
class CouponPicker {
public:
    CouponPicker() = default;
    explicit CouponPicker(std::optional<OrderCouponModel> selected);

    std::optional<std::size_t> recordIndexPath;           // the coupon the user picked
    std::optional<OrderCouponModel> selectedCouponModel;  // the coupon meant now
    std::optional<std::string> lastBindCouponId;          // the coupon bound when the list opened

    bool showsCheck(const std::vector<OrderCouponModel>& coupons, std::size_t at) const;
    void tap(std::vector<OrderCouponModel>& coupons, std::size_t at);
    // A new list: nothing is picked in it.
    void listReplaced() { recordIndexPath.reset(); }

    // What "确定" asks of the service.
    struct Confirm {
        enum class Action { None, Bind, Unbind } action = Action::None;
        std::string couponId;
        std::string actionType() const { return action == Action::Unbind ? "1" : "2"; }
        bool operator==(const Confirm&) const = default;
    };
    Confirm confirm() const;
};

// ---- Bills ----

inline constexpr std::size_t kBillLimit = 100;
inline constexpr const char* kOtherMonths = "其他";

// The filter titles and the "selectType" each sends.
extern const std::vector<std::string> kBillFilters;
std::string selectType(long index);

// A month of entries: its key ("yyyy-MM", or "其他" for entries without one), whether it is open, its entries.
template <class Entry>
struct MonthGroup {
    std::string key;
    bool expanded = true;
    std::vector<Entry> entries;
};
// The first seven characters of a time, when it has that many.
std::optional<std::string> monthKeyOf(const std::optional<std::string>& time);
// The first `limit` entries grouped by the month of their time, months in order of first appearance and entries
// in the order given; entries whose time has under seven characters go to a last group "其他".
template <class Entry>
std::vector<MonthGroup<Entry>> groupByMonth(const std::vector<Entry>& entries, std::optional<std::string> Entry::*time,
                                            std::size_t limit) {
    std::vector<MonthGroup<Entry>> groups;
    MonthGroup<Entry> others{kOtherMonths, true, {}};
    for (std::size_t at = 0; at < entries.size() && at < limit; ++at) {
        const auto key = monthKeyOf(entries[at].*time);
        if (!key) {
            others.entries.push_back(entries[at]);
            continue;
        }
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& each) { return each.key == *key; });
        if (group == groups.end()) group = groups.insert(groups.end(), MonthGroup<Entry>{*key, true, {}});
        group->entries.push_back(entries[at]);
    }
    if (!others.entries.empty()) groups.push_back(std::move(others));
    return groups;
}
// A month header's tap: an open month closes, a closed one opens. False for a section outside the list, which
// changes nothing.
template <class Entry>
bool toggleMonth(std::vector<MonthGroup<Entry>>& groups, long section) {
    if (section < 0 || section >= static_cast<long>(groups.size())) return false;
    auto& group = groups[static_cast<std::size_t>(section)];
    group.expanded = !group.expanded;
    return true;
}
// The rows a month shows: its entries while open, none while closed or outside the list.
template <class Entry>
long shownRows(const std::vector<MonthGroup<Entry>>& groups, long section) {
    if (section < 0 || section >= static_cast<long>(groups.size())) return 0;
    const auto& group = groups[static_cast<std::size_t>(section)];
    return group.expanded ? static_cast<long>(group.entries.size()) : 0;
}
using BillGroup = MonthGroup<BillRecordModel>;
// The bills: the first 100, by month.
std::vector<BillGroup> groupBills(const std::vector<BillRecordModel>& entries);
// "yyyy-MM" of an instant in Beijing time, the service's time.
std::string monthKey(double seconds);
// The header of a group: "本月" for the current month, else its key.
std::string billHeaderTitle(const std::string& key, double now);
// The date shown: a full "yyyy-MM-dd HH:mm:ss" without ":ss", any other text as sent, "" when absent.
std::string billDateText(const std::optional<std::string>& createTime);

enum class BillKind { Income, Expense, Other };
struct BillAmount {
    std::string text;
    BillKind kind = BillKind::Other;
    bool operator==(const BillAmount&) const = default;
};
// Type 0 "+12.50", type 1 "-12.50", any other type the amount as the answer gave it.
BillAmount billAmount(const BillRecordModel& entry);

// ---- Deposit ----

// "1500.00元" for "1500"; "--" for an amount not sent or unreadable.
std::string depositAmountText(const std::optional<std::string>& depositMoney);

struct Frame {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Frame&) const = default;
};
// The bank picture over the deposit screen: the supported banks (`supported`) or the others, on a screen of
// that size; the 320-wide layout below 375 points, the centred 320-point one from 375 on.
Frame depositBanksFrame(bool supported, double screenWidth, double screenHeight);

}  // namespace mulan::walletrules
