/*
 * Implements the wallet rules declared alongside, which need no screen. Each function works only
 * on its arguments, except CouponPicker, whose three fields carry the choice from one tap to the
 * next. CouponPicker::tap also rewrites couponState in the caller's list, and showsCheck reads
 * that state back whenever nothing is picked.
 */
#include "payment/WalletRules.h"

#include "Services/Models/UserModels.h"
#include "Utils/DatePattern.h"
#include "Utils/Money.h"
#include "Utils/Utf16.h"

namespace mulan::walletrules {

// ---- Wallet ----

std::string balanceText(const std::optional<std::string>& userMoney) {
    return money::amountText(money::amount(userMoney));
}

std::string couponCountText(const std::optional<std::string>& couponCount) {
    // An absent count means it was never answered; a count that is present but not a number reads
    // as 0.
    if (!couponCount) return money::kUnreadable;
    return "可用" + std::to_string(mapping::leadingInteger(couponCount.value_or(""))) + "张";
}

// Either role being at "4" is enough.
bool canWithdraw(const UserModel& user) { return user.carownerType == "4" || user.tenantType == "4"; }

WithdrawRoute withdrawRoute(bool answered, const std::optional<std::string>& presentState,
                            const std::vector<PresentHistoryAccountModel>& accounts) {
    // A failed account request leads nowhere (Kind::Nothing).
    if (!answered) return {};
    if (presentState == "3") {
        // Only the first default account counts; with isDefault "0", "1", "1" the second entry is
        // taken.
        const auto account = std::ranges::find_if(
            accounts, [](const PresentHistoryAccountModel& each) { return each.isDefault == "1"; });
        if (account != accounts.end()) return {WithdrawRoute::Kind::Amount, *account};
    }
    // State "3" without a default account ends here too, like any other state.
    return {WithdrawRoute::Kind::Accounts, std::nullopt};
}

// ---- Coupons ----

std::vector<CouponSection> groupCoupons(const std::vector<OrderCouponModel>& coupons, int appearStyle) {
    CouponSection unused{"未使用", {}}, used{"已使用", {}}, expired{"已过期", {}};
    // Rows store positions in coupons, not copies, so the list must keep its order while the
    // sections are used.
    for (std::size_t at = 0; at < coupons.size(); ++at) {
        switch (coupons[at].state()) {
        case OrderCouponModel::State::Unused: unused.rows.push_back(at); break;
        case OrderCouponModel::State::Used: used.rows.push_back(at); break;
        case OrderCouponModel::State::Expired: expired.rows.push_back(at); break;
        // Coupons in other states appear in no section.
        case OrderCouponModel::State::Other: break;
        }
    }
    std::vector<CouponSection> sections;
    if (!unused.rows.empty()) sections.push_back(std::move(unused));
    // The order list stops after the unused coupons; for example, 3 unused and 2 used coupons with
    // kOrderCoupons give one section of 3 rows.
    if (appearStyle != kMyCoupons) return sections;
    if (!used.rows.empty()) sections.push_back(std::move(used));
    if (!expired.rows.empty()) sections.push_back(std::move(expired));
    return sections;
}

std::vector<CouponSection> openingSection(const std::vector<OrderCouponModel>& coupons) {
    // An empty list gives no section at all rather than an empty one.
    if (coupons.empty()) return {};
    CouponSection all{"未使用", {}};
    for (std::size_t at = 0; at < coupons.size(); ++at) all.rows.push_back(at);
    return {all};
}

// With 20 held, two full pages are in, so a third may follow; with 15 or 0 held, no more is asked
// for.
bool haveMoreData(std::size_t held) { return held > 0 && held % kCouponPageSize == 0; }

// The count is divided with rounding down: 20 held gives page 3, and 15 gives page 2.
int nextPage(std::size_t held) { return static_cast<int>(held / kCouponPageSize) + 1; }

// Short descriptions get a minimum of 160; above 40 the row grows with the description, so 55
// gives 175.
double couponRowHeight(double descriptionHeight) { return descriptionHeight <= 40 ? 160 : descriptionHeight + 120; }

std::string couponPicture(const std::optional<std::string>& couponState, int appearStyle) {
    // State "2" counts as the order's own coupon only in the order list; in my coupons it gets
    // "coupon_2".
    if (couponState == "1" || (appearStyle == kOrderCoupons && couponState == "2")) return "coupon_1";
    return "coupon_2";
}

CouponPicker::CouponPicker(std::optional<OrderCouponModel> selected) : selectedCouponModel(std::move(selected)) {
    // The id bound at opening is kept apart from the meant coupon, so confirm can still unbind it
    // after it has been unmarked.
    if (selectedCouponModel) lastBindCouponId = selectedCouponModel->id;
}

bool CouponPicker::showsCheck(const std::vector<OrderCouponModel>& coupons, std::size_t at) const {
    if (at >= coupons.size()) return false;
    // Once the user has picked, only that position shows a check, whatever the states say; before
    // that, state "2" decides.
    if (recordIndexPath) return *recordIndexPath == at;
    return coupons[at].couponState == "2";
}

void CouponPicker::tap(std::vector<OrderCouponModel>& coupons, std::size_t at) {
    if (at >= coupons.size()) return;
    OrderCouponModel& tapped = coupons[at];
    // The picked coupon again: unmarked.
    if (recordIndexPath == at) {
        // Unmarking clears both the pick and the meant coupon, so confirm then unbinds
        // lastBindCouponId, if there is one.
        tapped.couponState = "1";
        recordIndexPath.reset();
        selectedCouponModel.reset();
        return;
    }
    // The coupon shown as bound, nothing picked: its mark toggles.
    if (!recordIndexPath && selectedCouponModel && selectedCouponModel->id == tapped.id) {
        // The check is read before the state is overwritten, because with nothing picked
        // showsCheck goes by couponState.
        const bool wasChecked = showsCheck(coupons, at);
        tapped.couponState = wasChecked ? "1" : "2";
        if (wasChecked) selectedCouponModel.reset();
        return;
    }
    // Another coupon: it is picked; the one picked before and the one shown as bound are marked no longer.
    if (recordIndexPath && *recordIndexPath < coupons.size()) coupons[*recordIndexPath].couponState = "1";
    for (auto& coupon : coupons) {
        if (lastBindCouponId && coupon.id == lastBindCouponId) coupon.couponState = "1";
    }
    recordIndexPath = at;
    tapped.couponState = "2";
    // A copy is kept, so later edits to the list do not change what confirm sends.
    selectedCouponModel = tapped;
}

CouponPicker::Confirm CouponPicker::confirm() const {
    // A meant coupon wins; with none, the opening binding is undone; with neither, nothing is
    // asked. An absent id is sent as empty text.
    if (selectedCouponModel) return {Confirm::Action::Bind, selectedCouponModel->id.value_or("")};
    if (lastBindCouponId) return {Confirm::Action::Unbind, *lastBindCouponId};
    return {};
}

// ---- Bills ----

const std::vector<std::string> kBillFilters{"收支明细", "收入记录", "支出记录"};

std::string selectType(long index) {
    // Only indices 1 and 2 map to their own digit; 0 and every other index select "0".
    if (index == 1 || index == 2) return std::to_string(index);
    return "0";
}

std::optional<std::string> monthKeyOf(const std::optional<std::string>& time) {
    // The length is counted in UTF-16 units, so a time only six units long gives no key and goes
    // to the "其他" group.
    if (!time || utf16::length(*time) < 7) return std::nullopt;
    return utf16::prefix(*time, 7);
}

std::vector<BillGroup> groupBills(const std::vector<BillRecordModel>& entries) {
    // Only the first kBillLimit entries are grouped; the rest are dropped.
    return groupByMonth(entries, &BillRecordModel::createTime, kBillLimit);
}

std::string monthKey(double seconds) {
    // A time that cannot be formatted gives "", which matches no seven-character key, so no header
    // becomes "本月".
    return dates::format(static_cast<std::int64_t>(seconds), "yyyy-MM", dates::Zone::Beijing).value_or("");
}

std::string billHeaderTitle(const std::string& key, double now) { return key == monthKey(now) ? "本月" : key; }

std::string billDateText(const std::optional<std::string>& createTime) {
    if (!createTime) return "";
    // Both conditions must hold: the text must parse with the pattern and be exactly 19 bytes
    // long. Any other text is shown whole.
    if (dates::parse(*createTime, "yyyy-MM-dd HH:mm:ss", dates::Zone::Beijing) && createTime->size() == 19) {
        // Keeping the first 16 characters drops ":ss".
        return createTime->substr(0, 16);
    }
    return *createTime;
}

BillAmount billAmount(const BillRecordModel& entry) {
    // An absent type reads as -1, so it takes the other branch and the amount is shown as sent.
    const long long type = entry.type ? mapping::leadingInteger(*entry.type) : -1;
    if (type != 0 && type != 1) return {money::sentAmountText(entry.billMoney), BillKind::Other};
    const auto fen = money::amount(entry.billMoney);
    // An unreadable amount gets no sign, leaving only the fallback text.
    const std::string sign = !fen ? "" : type == 0 ? "+" : "-";
    return {sign + money::amountText(fen), type == 0 ? BillKind::Income : BillKind::Expense};
}

// ---- Deposit ----

std::string depositAmountText(const std::optional<std::string>& depositMoney) {
    return money::amountText(money::amount(depositMoney), "元");
}

Frame depositBanksFrame(bool supported, double screenWidth, double screenHeight) {
    // For example, on a 320x568 screen with the supported banks the height is 176, and the frame
    // is 15, 196, 290, 176.
    const double pictureHeight = screenWidth < 375 ? (supported ? 176 : 394) : (supported ? 206 : 424);
    if (screenWidth < 375) return {15, screenHeight / 2 - pictureHeight / 2, screenWidth - 30, pictureHeight};
    // From 375 points on the picture is also centred horizontally; on a 375-point screen x is
    // 27.5.
    return {screenWidth / 2 - 160, screenHeight / 2 - pictureHeight / 2, 320, pictureHeight};
}

}  // namespace mulan::walletrules
