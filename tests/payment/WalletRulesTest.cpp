/*
 * Checks the wallet's pure rules in walletrules without any screen or network. The rules covered
 * are balance, count, bill and deposit text; the withdrawal gate and route; coupon grouping,
 * pictures and row heights; paging by ten; the order-coupon picker's confirm decision; bill
 * grouping and month titles; and the frame of the bank picture. Small builders make models that
 * fill only the fields a rule reads. Each test is independent. The time-zone test sets the process
 * zone for its scope, so the month rule is checked against a local zone that differs from Beijing.
 */
#include "payment/WalletRules.h"

#include <gtest/gtest.h>

#include "Services/Models/UserModels.h"
#include "support/ScopedTimeZone.h"

namespace mulan::test {
namespace {

namespace wr = walletrules;

// Sets only id and couponState; every other field keeps its default, so the grouping and picker
// rules see nothing else.
OrderCouponModel coupon(const char* id, const char* state) {
    OrderCouponModel model;
    model.id = id;
    model.couponState = state;
    return model;
}

// isDefault is a string flag: the route test marks default accounts with "1" and others with "0".
PresentHistoryAccountModel account(const char* id, const char* isDefault) {
    PresentHistoryAccountModel model;
    model.id = id;
    model.isDefault = isDefault;
    return model;
}

// createTime is optional so a test can pass std::nullopt for a time the answer never sent. Money
// defaults to "1" and type to "0", and the amount test shows type "0" reads as income.
BillRecordModel bill(std::optional<std::string> createTime, const char* money = "1", const char* type = "0") {
    BillRecordModel model;
    model.createTime = std::move(createTime);
    model.billMoney = money;
    model.type = type;
    return model;
}

TEST(WalletRules, BalanceCountAndTheWithdrawalButton) {
    EXPECT_EQ(wr::balanceText("1234.5"), "1234.50");
    EXPECT_EQ(wr::balanceText("0"), "0.00");
    EXPECT_EQ(wr::balanceText(std::nullopt), "--") << "a balance not sent is no balance of 0";
    EXPECT_EQ(wr::couponCountText("2"), "可用2张");
    // An unreadable count ("many", "") reads as 0 available, while an absent one (below) reads
    // "--": the rule separates "not a number" from "not sent".
    EXPECT_EQ(wr::couponCountText("many"), "可用0张");
    EXPECT_EQ(wr::couponCountText(""), "可用0张");
    EXPECT_EQ(wr::couponCountText(std::nullopt), "--");  // never answered: no count is known

    // A nullptr leaves that user field unset. The table shows withdrawal opens when either type is
    // "4" (renter, owner or both), and stays closed for "3"/"1" and for a user with neither type.
    struct Case {
        const char* renter;
        const char* owner;
        bool open;
    } cases[] = {{"4", "0", true}, {"0", "4", true}, {"4", "4", true}, {"3", "1", false}, {nullptr, nullptr, false}};
    for (const auto& c : cases) {
        UserModel user;
        if (c.renter) user.tenantType = c.renter;
        if (c.owner) user.carownerType = c.owner;
        // Streaming both values names the failing row, with "-" standing for an unset field.
        EXPECT_EQ(wr::canWithdraw(user), c.open) << (c.renter ? c.renter : "-") << (c.owner ? c.owner : "-");
    }
}

TEST(WalletRules, TheWithdrawalLeadsToTheFirstDefaultAccountOnlyWhenTheStateIsThree) {
    using Kind = wr::WithdrawRoute::Kind;
    // Accounts "2" and "3" are both default; the route must pick the first of them, "2", and skip
    // the non-default "1" that comes before it.
    const std::vector<PresentHistoryAccountModel> twoDefaults{account("1", "0"), account("2", "1"), account("3", "1")};
    auto route = wr::withdrawRoute(true, "3", twoDefaults);
    EXPECT_EQ(route.kind, Kind::Amount);
    EXPECT_EQ(route.account->id, "2");
    // The amount screen needs all three: the flag true, state "3" and a default account. No
    // default account, another state or no state all fall back to the account list, and a false
    // flag gives Nothing whatever else holds.
    EXPECT_EQ(wr::withdrawRoute(true, "3", {account("1", "0")}).kind, Kind::Accounts);
    EXPECT_EQ(wr::withdrawRoute(true, "1", twoDefaults).kind, Kind::Accounts);
    EXPECT_EQ(wr::withdrawRoute(true, std::nullopt, twoDefaults).kind, Kind::Accounts);
    EXPECT_EQ(wr::withdrawRoute(false, "3", twoDefaults).kind, Kind::Nothing);
}

TEST(WalletRules, CouponsGroupByStateAndPageByTens) {
    // Indices 0 to 4 carry states "4", "1", "3", "2", "9"; the expected sections below list
    // indices into this vector, not ids.
    const std::vector<OrderCouponModel> list{coupon("1", "4"), coupon("2", "1"), coupon("3", "3"), coupon("4", "2"),
                                             coupon("5", "9")};
    EXPECT_EQ(wr::groupCoupons(list, wr::kMyCoupons),
              (std::vector<wr::CouponSection>{{"未使用", {1}}, {"已使用", {2, 3}}, {"已过期", {0}}}));
    // Order-coupon mode keeps only the unused section, so the bound "2" and the others vanish
    // here.
    EXPECT_EQ(wr::groupCoupons(list, wr::kOrderCoupons), (std::vector<wr::CouponSection>{{"未使用", {1}}}));
    EXPECT_EQ(wr::groupCoupons({coupon("1", "4")}, wr::kMyCoupons),
              (std::vector<wr::CouponSection>{{"已过期", {0}}}));
    // The opening section ignores state and lists every index under 未使用; an empty list yields no
    // section at all rather than an empty one.
    EXPECT_EQ(wr::openingSection(list), (std::vector<wr::CouponSection>{{"未使用", {0, 1, 2, 3, 4}}}));
    EXPECT_TRUE(wr::openingSection({}).empty());

    // Only a count that filled whole pages of ten (10, 20) suggests more; 0 and 7 do not. The next
    // page is one past the pages loaded: 10 gives 2, 20 gives 3.
    EXPECT_FALSE(wr::haveMoreData(0));
    EXPECT_FALSE(wr::haveMoreData(7));
    EXPECT_TRUE(wr::haveMoreData(10));
    EXPECT_TRUE(wr::haveMoreData(20));
    EXPECT_EQ(wr::nextPage(10), 2);
    EXPECT_EQ(wr::nextPage(20), 3);

    // Row height has a floor of 160: inputs 39 and 40 both give 160, and 41 gives 161, so each
    // unit past 40 adds one.
    EXPECT_EQ(wr::couponRowHeight(39), 160);
    EXPECT_EQ(wr::couponRowHeight(40), 160);
    EXPECT_EQ(wr::couponRowHeight(41), 161);
    // "2" and "3" show coupon_2 in my-coupons mode, but in order mode a bound "2" shows coupon_1
    // like an available "1".
    EXPECT_EQ(wr::couponPicture("3", wr::kMyCoupons), "coupon_2");
    EXPECT_EQ(wr::couponPicture("2", wr::kMyCoupons), "coupon_2");
    EXPECT_EQ(wr::couponPicture("2", wr::kOrderCoupons), "coupon_1");
    EXPECT_EQ(wr::couponPicture("1", wr::kMyCoupons), "coupon_1");
}

// The order's coupons as "确定" sees them after the user's taps, from a list whose bound coupon (state "2") is the
// second of three.
TEST(WalletRules, PickingAnOrdersCouponDecidesWhatConfirmSends) {
    using Action = wr::CouponPicker::Confirm::Action;
    // taps are row indices tapped in order; checks is the expected mark on each of the three rows
    // after those taps.
    struct Case {
        const char* name;
        bool bound;
        std::vector<std::size_t> taps;
        Action action;
        const char* couponId;
        std::vector<bool> checks;
    } cases[] = {
        {"bound and untouched binds it again", true, {}, Action::Bind, "b", {false, true, false}},
        {"unmarking the bound one frees it", true, {1}, Action::Unbind, "b", {false, false, false}},
        {"marking it again binds it", true, {1, 1}, Action::Bind, "b", {false, true, false}},
        {"another coupon replaces the bound one", true, {2}, Action::Bind, "c", {false, false, true}},
        {"the picked one unmarked frees the bound one", true, {2, 2}, Action::Unbind, "b", {false, false, false}},
        {"the last pick counts", true, {0, 2}, Action::Bind, "c", {false, false, true}},
        {"nothing bound, nothing picked", false, {}, Action::None, "", {false, false, false}},
        {"nothing bound, one picked", false, {0}, Action::Bind, "a", {true, false, false}},
    };
    for (const auto& c : cases) {
        // Coupon "b" is state "2" (bound to the order) only in bound cases; "a" and "c" are always
        // "1".
        std::vector<OrderCouponModel> list{coupon("a", "1"), coupon("b", c.bound ? "2" : "1"), coupon("c", "1")};
        // The picker starts from the bound coupon, or from nothing, before any tap.
        wr::CouponPicker picker(c.bound ? std::optional(list[1]) : std::nullopt);
        for (auto at : c.taps) picker.tap(list, at);
        const auto confirm = picker.confirm();
        EXPECT_EQ(confirm.action, c.action) << c.name;
        EXPECT_EQ(confirm.couponId, c.couponId) << c.name;
        // actionType is "1" only for Unbind; Bind and None both give "2".
        EXPECT_EQ(confirm.actionType(), c.action == Action::Unbind ? "1" : "2") << c.name;
        for (std::size_t at = 0; at < list.size(); ++at) EXPECT_EQ(picker.showsCheck(list, at), c.checks[at]) << c.name << at;
    }
}

TEST(WalletRules, BillsGroupByMonthInAnswerOrderWithShortTimesLast) {
    // The months appear December, November, December, so grouping follows first appearance in the
    // answer rather than sorting. A time that holds at least the year-month prefix joins that
    // month, while shorter or missing times go to 其他, which comes last.
    const std::vector<BillRecordModel> entries{bill("2026-12-03 10:00:00"), bill("2026-11-20 09:00:00"),
                                               bill("2026-12"),             bill("2026"),
                                               bill(std::nullopt),          bill("2026-12-01 08:00:00")};
    const auto groups = wr::groupBills(entries);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].key, "2026-12");
    EXPECT_EQ(groups[0].entries.size(), 3u);
    // The December group keeps answer order: full time, the bare year-month string, then the later
    // full time at index 2.
    EXPECT_EQ(groups[0].entries[2].createTime, "2026-12-01 08:00:00");
    EXPECT_EQ(groups[1].key, "2026-11");
    EXPECT_EQ(groups[2].key, "其他");
    EXPECT_EQ(groups[2].entries.size(), 2u);
    // Every group starts expanded, including 其他.
    for (const auto& group : groups) EXPECT_TRUE(group.expanded);

    // 130 bills of one month: the group keeps only the first 100.
    std::vector<BillRecordModel> many(130, bill("2026-12-03 10:00:00"));
    EXPECT_EQ(wr::groupBills(many)[0].entries.size(), 100u);
}

TEST(WalletRules, TheCurrentMonthIsBeijingsAndDatesDropOnlyFullSeconds) {
    // 2026-11-30 16:30 UTC is already 1 December in Beijing, while Los Angeles is still in November.
    ScopedTimeZone losAngeles("America/Los_Angeles");
    // The instant the comment above describes. monthKey must give Beijing's month even though the
    // local zone set above is still in the previous one.
    const double turn = 1796056200;
    EXPECT_EQ(wr::monthKey(turn), "2026-12");
    // Only the key equal to the current Beijing month becomes 本月; other keys, and 其他, show as they
    // are.
    EXPECT_EQ(wr::billHeaderTitle("2026-12", turn), "本月");
    EXPECT_EQ(wr::billHeaderTitle("2026-11", turn), "2026-11");
    EXPECT_EQ(wr::billHeaderTitle("其他", turn), "其他");

    // Only a full time with seconds loses them; a time already at minutes, a bare date, an empty
    // string and an absent value pass through, the last two as an empty string.
    EXPECT_EQ(wr::billDateText("2026-12-03 10:00:59"), "2026-12-03 10:00");
    EXPECT_EQ(wr::billDateText("2026-12-03 10:00"), "2026-12-03 10:00");
    EXPECT_EQ(wr::billDateText("2026-12-03"), "2026-12-03");
    EXPECT_EQ(wr::billDateText(""), "");
    EXPECT_EQ(wr::billDateText(std::nullopt), "");
}

TEST(WalletRules, BillAmountsBySign) {
    // Type "0" gives a plus sign and two decimals as Income; "1" gives a minus sign as Expense;
    // any other type shows the sent text unchanged as Other.
    EXPECT_EQ(wr::billAmount(bill("", "12.5", "0")), (wr::BillAmount{"+12.50", wr::BillKind::Income}));
    EXPECT_EQ(wr::billAmount(bill("", "12.5", "1")), (wr::BillAmount{"-12.50", wr::BillKind::Expense}));
    EXPECT_EQ(wr::billAmount(bill("", "12.5", "2")), (wr::BillAmount{"12.5", wr::BillKind::Other}));
    EXPECT_EQ(wr::billAmount(bill("", "abc", "2")), (wr::BillAmount{"--", wr::BillKind::Other}));
    auto unsent = bill("", "1", "1");
    unsent.billMoney.reset();
    // With the money removed, type "1" still sets Expense: the kind follows the type and only the
    // text falls back to "--".
    EXPECT_EQ(wr::billAmount(unsent), (wr::BillAmount{"--", wr::BillKind::Expense}));
    EXPECT_EQ(wr::billAmount(bill("", "0.1", "0")).text, "+0.10");
    // An amount that is none shows as none, never as 0.00 or as it came.
    for (const char* amount : {"NaN", "1e+300", "-5", "abc", "123456789012345678"}) {
        EXPECT_EQ(wr::billAmount(bill("", amount, "0")), (wr::BillAmount{"--", wr::BillKind::Income})) << amount;
        EXPECT_EQ(wr::billAmount(bill("", amount, "1")).text, "--") << amount;
        EXPECT_EQ(wr::balanceText(std::string(amount)), "--") << amount;
    }
}

TEST(WalletRules, TheDepositAmountAndTheBankPictures) {
    // Whole and two-decimal amounts both come out with two decimals followed by 元; absent or
    // unreadable gives "--" without the unit.
    EXPECT_EQ(wr::depositAmountText("1500"), "1500.00元");
    EXPECT_EQ(wr::depositAmountText("2500.00"), "2500.00元");
    EXPECT_EQ(wr::depositAmountText(std::nullopt), "--");
    EXPECT_EQ(wr::depositAmountText("abc"), "--");

    // The picture is 290 wide on a 320 screen (x = 15) and 320 wide elsewhere, centred: (375 -
    // 320) / 2 = 27.5. It is also centred in height: at 320 x 568 the supported picture is 176
    // tall, so y = (568 - 176) / 2 = 196.
    struct Case {
        double width, height;
        bool supported;
        wr::Frame frame;
    } cases[] = {
        {320, 568, true, {15, 196, 290, 176}},     {320, 568, false, {15, 87, 290, 394}},
        {375, 667, true, {27.5, 230.5, 320, 206}}, {375, 667, false, {27.5, 121.5, 320, 424}},
        {390, 844, true, {35, 319, 320, 206}},     {414, 736, false, {47, 156, 320, 424}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wr::depositBanksFrame(c.supported, c.width, c.height), c.frame) << c.width << c.supported;
    }
}

}  // namespace
}  // namespace mulan::test
