/*
 * Tests the orderstate rules for renter and owner. A table keyed by role and order-state code
 * gives each order its list text, list buttons, detail bar, cancel title and tab. Time gates for
 * deposit, renewal and cancel penalty are measured in seconds against kNow, parsed as Beijing
 * time. Cancel confirmations pair a message with an event name. Phone rules, plate display and
 * countdowns close the file. order() builds the facts shared by most cases, and titles() flattens
 * a row of actions into text so that whole button rows compare as one string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/OrderState.h"

namespace mulan::test {
namespace {

using namespace orderstate;

// Beijing time 2016-05-02 12:00:00.
const double kNow = *beijingSeconds("2016-05-02 12:00:00");

// The titles of a row of buttons, "|" between them; "-" for a state the table does not know.
std::string titles(const std::vector<Action>& actions) {
    std::string joined;
    // The separator goes only between titles, so an empty row joins to an empty string, which the
    // cases use for no buttons.
    for (auto action : actions) joined += (joined.empty() ? "" : "|") + title(action);
    return joined;
}

// Both comment flags take the same value. The pickup and return times lie days after kNow, so the
// time gates stay out of the way unless a test overrides them.
OrderFacts order(const std::string& state, const std::string& commented = "0") {
    OrderFacts facts;
    facts.orderState = state;
    facts.rentCommentType = commented;
    facts.carCommentType = commented;
    facts.byCarTime = "2016-05-10 10:00:00";
    facts.backCarTime = "2016-05-12 10:00:00";  // far enough for a renewal
    // This amount reappears as the 30 in the owner's cancel messages.
    facts.insuranceMoney = "30";
    return facts;
}

TEST(OrderStateTable, TextsButtonsBarsAndCancelButtonsOfEveryStateForBothRoles) {
    const struct {
        Role role;
        const char* state;
        const char* commented;
        const char* text;  // "-": no entry at all
        const char* listButtons;
        const char* bar;
        const char* cancel;
    } cases[] = {
        {Role::Renter, "-2", "0", " 续·待车主响应", "", "", "取消续租"},
        {Role::Renter, "-1", "0", "续·待支付租金", "支付续租租金", "支付续租租金", "取消续租"},
        {Role::Renter, "0", "0", "待车主响应", "", "", "取消订单"},
        {Role::Renter, "1", "0", "待支付租金", "支付租金", "支付租金", "取消订单"},
        {Role::Renter, "2", "0", "待支付押金", "支付押金", "支付押金", "取消订单"},
        {Role::Renter, "3", "0", "待取车", "确认取车", "确认取车", "取消订单"},
        {Role::Renter, "4", "0", "用车中", "确认还车|续租", "确认还车|续租", ""},
        {Role::Renter, "5", "0", "待评价", "去评价", "去评价", ""},
        {Role::Renter, "5", "1", "已评价", "", "", ""},
        {Role::Renter, "6", "0", "待评价", "去评价", "去评价", ""},
        {Role::Renter, "6", "1", "已评价", "再次租用", "", ""},
        {Role::Renter, "7", "0", "已过期", "再次租用|重新选车", "客服推荐", ""},
        {Role::Renter, "8", "0", "已取消", "再次租用|重新选车", "客服推荐", ""},
        {Role::Renter, "9", "0", "已完成", "去评价|查询违章记录", "去评价", ""},
        {Role::Renter, "9", "2", "已完成", "再次租用|查询违章记录", "", ""},
        // Without a comment flag: the detail offers no comment once the owner confirmed the return.
        {Role::Renter, "5", "", "待评价", "去评价", "去评价", ""},
        {Role::Renter, "6", "", "待评价", "去评价", "", ""},
        {Role::Renter, "9", "", "已完成", "去评价|查询违章记录", "", ""},
        {Role::Owner, "6", "", "待评价", "去评价", "去评价", ""},
        {Role::Owner, "9", "", "已完成", "去评价|查询违章记录", "去评价", ""},
        {Role::Renter, "10", "0", "-", "", "", ""},
        {Role::Renter, "-3", "0", "-", "", "", ""},
        {Role::Owner, "-2", "0", "续·待响应", "接受|拒绝", "接受|拒绝", ""},
        {Role::Owner, "-1", "0", "续·待支付租金", "", "", "取消续租"},
        {Role::Owner, "0", "0", "待响应", "接受|拒绝", "接受|拒绝", ""},
        {Role::Owner, "1", "0", "待支付租金", "", "", "取消订单"},
        {Role::Owner, "2", "0", "待支付押金", "", "", "取消订单"},
        {Role::Owner, "3", "0", "待租客取车", "", "", "取消订单"},
        {Role::Owner, "4", "0", "租客用车中", "", "", ""},
        {Role::Owner, "5", "0", "待还车", "确认还车", "确认还车", ""},
        {Role::Owner, "6", "0", "待评价", "去评价", "去评价", ""},
        {Role::Owner, "6", "1", "已评价", "", "", ""},
        {Role::Owner, "7", "0", "已过期", "", "", ""},
        {Role::Owner, "8", "0", "已取消", "", "", ""},
        {Role::Owner, "9", "0", "已完成", "去评价|查询违章记录", "去评价", ""},
        {Role::Owner, "9", "1", "已完成", "查询违章记录", "", ""},
        {Role::Owner, "10", "0", "-", "", "", ""},
        {Role::Owner, "-3", "0", "-", "", "", ""},
    };
    // Each case checks the list entry, the detail bar and the cancel title of the same order,
    // since the list row and the detail bar can differ (the renter's expired and cancelled orders,
    // for one).
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.role == Role::Renter ? "renter " : "owner ") + c.state + " commented " + c.commented);
        const auto facts = order(c.state, c.commented);
        // listEntry returns nullopt for codes outside the table (10 and -3), shown here as "-".
        const auto entry = listEntry(c.role, facts, kNow);
        EXPECT_EQ(entry ? entry->text : "-", c.text);
        EXPECT_EQ(entry ? titles(entry->buttons) : "", c.listButtons);
        // detailBar returns the actions directly, so an unknown state is simply an empty bar.
        EXPECT_EQ(titles(detailBar(c.role, facts, kNow)), c.bar);
        // cancelTitle takes only the role and the state string, not the facts, so times cannot
        // change it.
        EXPECT_EQ(cancelTitle(c.role, c.state).value_or(""), c.cancel);
    }
}

TEST(OrderStateTable, EachStateSitsInTheTabItsTextSays) {
    // Tabs 0 进行中, 1 已完成, 2 已取消; -1 for a code the table does not know.
    const struct {
        int state;
        int renter, owner;
    } cases[] = {{-3, -1, -1}, {-2, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0},
                 {4, 0, 0},    {5, 1, 0},  {6, 1, 1},  {7, 2, 2}, {8, 2, 2}, {9, 1, 1}, {10, -1, -1}};
    for (const auto& c : cases) {
        // value_or(-1) stands for a code with no tab.
        EXPECT_EQ(listTab(Role::Renter, c.state).value_or(-1), c.renter) << c.state;
        EXPECT_EQ(listTab(Role::Owner, c.state).value_or(-1), c.owner) << c.state;
    }
    // The renter's returned order reads as the finished ones beside it; the owner's still asks him to act.
    for (const char* commented : {"0", "1"}) {
        // For either comment flag, the renter's state 5 reads the same as state 6.
        EXPECT_EQ(listEntry(Role::Renter, order("5", commented), kNow)->text,
                  listEntry(Role::Renter, order("6", commented), kNow)->text);
    }
    // The owner's state 5 entry still shows the return-confirm button.
    EXPECT_EQ(titles(listEntry(Role::Owner, order("5"), kNow)->buttons), "确认还车");
}

TEST(OrderStateTable, CommentFlagsAreTheirNumericValue) {
    // Zero and unreadable texts count as not commented; "0.0" and "00" parse to zero.
    for (const char* notYet : {"0", "", "x", "0.0", "00"}) EXPECT_FALSE(hasCommented(notYet)) << notYet;
    // Any non-zero value counts, a negative one or one with a leading space included.
    for (const char* done : {"1", "2", " 1", "-1"}) EXPECT_TRUE(hasCommented(done)) << done;
}

TEST(OrderStateGates, DepositRenewalAndPenaltyAtTheirBoundaries) {
    const struct {
        const char* time;
        bool monthly;
        bool open;
    } deposits[] = {
        {"2016-05-03 12:00:00", false, true},   // 86400 s
        {"2016-05-03 12:00:01", false, false},  // 86401 s
        {"2016-05-01 09:00:00", false, true},   // passed
        {"2016-05-21 12:00:00", true, true},    // 19 days
        {"2016-05-23 12:00:00", true, false},   // 21 days
        {"2016-05-03 12:00", false, true},      // unreadable: reached
        {"2016-02-30 12:00:00", false, true},   // no such day
        {"", true, true},
    };
    for (const auto& d : deposits) {
        // Outside monthly rent the window is 86400 s before pickup, inclusive: 86400 s away is
        // open, 86401 s is closed. Monthly rent allows 20 days. A pickup already passed, or a time
        // that is unreadable, empty or names no real day, counts as reached.
        EXPECT_EQ(depositWindowOpen(d.time, d.monthly, kNow), d.open) << d.time << (d.monthly ? " monthly" : "");
    }
    EXPECT_EQ(depositWindowTip(false), "请在取车前24小时内支付押金");
    EXPECT_EQ(depositWindowTip(true), "请在取车前20天内支付押金");

    // For rent type "1", the renewal gate needs more than 3600 s before the return: 3601 s opens
    // it, exactly 3600 s does not.
    EXPECT_TRUE(renewalGateOpen("2016-05-02 13:00:01", "1", kNow));   // 3601 s
    EXPECT_FALSE(renewalGateOpen("2016-05-02 13:00:00", "1", kNow));  // 3600 s
    EXPECT_FALSE(renewalGateOpen("2016-05-12 12:00:00", "2", kNow));  // monthly, 10 days away
    // Unlike the deposit window, an unreadable time keeps the renewal gate shut.
    EXPECT_FALSE(renewalGateOpen("soon", "1", kNow));

    OrderFacts inUse = order("4");
    // A return exactly one hour away shuts the renewal gate, so the in-use order loses its renewal
    // button in both the list and the bar.
    inUse.backCarTime = "2016-05-02 13:00:00";
    EXPECT_EQ(titles(listEntry(Role::Renter, inUse, kNow)->buttons), "确认还车");
    EXPECT_EQ(titles(detailBar(Role::Renter, inUse, kNow)), "确认还车");

    // The penalty window is the 86400 s before pickup, inclusive, and an unreadable pickup counts
    // as inside it.
    EXPECT_TRUE(insidePenaltyWindow("2016-05-03 12:00:00", kNow));
    EXPECT_FALSE(insidePenaltyWindow("2016-05-03 12:00:01", kNow));
    EXPECT_TRUE(insidePenaltyWindow("tomorrow", kNow));
}

TEST(OrderStateCancel, TextsInsideAndOutsideThePenaltyWindowAndForRenewals) {
    const struct {
        Role role;
        const char* state;
        const char* byCarTime;
        const char* event;
        const char* message;
    } cases[] = {
        {Role::Renter, "0", "2016-05-10 10:00:00", "CancelOrder_RentOrder_V3.1.0", "取消之后将无法恢复，您确定取消当前订单吗？"},
        {Role::Renter, "1", "2016-05-10 10:00:00", "CancelOrder_WaitPay_V3.1.0", "取消之后将无法恢复，您确定取消当前订单吗？"},
        {Role::Renter, "2", "2016-05-04 12:00:00", "CancelOrder_hadPayBNpayent_V3.1.0",
         "保险费用在订单生效后即自动购买，因此无法退还。确定取消订单吗？"},
        {Role::Renter, "2", "2016-05-02 22:00:00", "CancelOrder_hadPayBNpayent_V3.1.0",
         "取消订单后，将扣取您首日租金的50%作为违约金，且保险费用无法退还。确定取消订单吗？"},
        {Role::Renter, "3", "2016-05-02 22:00:00", "CancleOrder_WaitGetCar_V3.1.0",
         "取消订单将收取车辆当前日租金的50%作为违约金，且保险费用无法退还。确定取消订单吗？"},
        {Role::Renter, "3", "2016-05-04 12:00:00", "CancleOrder_WaitGetCar_V3.1.0",
         "保险费用在订单生效后即自动购买，因此无法退还。确定取消订单吗？"},
        {Role::Renter, "-2", "2016-05-01 10:00:00", "", "确定取消续租吗？"},
        {Role::Renter, "-1", "2016-05-01 10:00:00", "", "确定取消续租吗？"},
        {Role::Owner, "1", "2016-05-10 10:00:00", "Owner_CancelOrder_WaitPay_V3.1.0", "取消之后将无法恢复，您确定取消当前订单吗？"},
        {Role::Owner, "3", "2016-05-02 22:00:00", "Owner_CancleOrder_WaitGetCar_V3.1.0",
         "取消订单将收取车辆当前日租金的50%作为违约金，且赔偿租客已支付的保险费用30元。确定取消订单吗？"},
        {Role::Owner, "2", "2016-05-04 12:00:00", "Owner_CancelOrder_hadPayBNpayent_V3.1.0",
         "取消订单后，您须赔偿租客已支付的保险费用30元。确定取消订单吗？"},
        {Role::Owner, "-1", "2016-05-01 10:00:00", "", "您确定取消租客的续租请求吗？"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        auto facts = order(c.state);
        // Pickup ten hours after kNow falls inside the penalty window, and two days after falls
        // outside. State 2 and state 3 messages change with it, while states 0 and 1 do not.
        facts.byCarTime = c.byCarTime;
        const auto confirmation = cancelConfirmation(c.role, facts, kNow);
        // Renewal states confirm with an empty event name; the owner's messages quote the
        // insurance amount from order().
        ASSERT_TRUE(confirmation);
        EXPECT_EQ(confirmation->event, c.event);
        EXPECT_EQ(confirmation->message, c.message);
    }
    // These renter states, like the owner's states 0 and -2, have no cancel title in the table,
    // and they get no confirmation either.
    for (const char* none : {"4", "5", "8", "10"}) EXPECT_FALSE(cancelConfirmation(Role::Renter, order(none), kNow));
    EXPECT_FALSE(cancelConfirmation(Role::Owner, order("0"), kNow));
    EXPECT_FALSE(cancelConfirmation(Role::Owner, order("-2"), kNow));
    // Only the renewal codes -2 and -1 among those tried cancel a renewal.
    EXPECT_TRUE(cancelsRenewal("-2"));
    EXPECT_TRUE(cancelsRenewal("-1"));
    EXPECT_FALSE(cancelsRenewal("1"));
}

TEST(OrderStateRules, PhoneRulesPlateAndCountdown) {
    const struct {
        Role role;
        const char* state;
        bool allowed;
        const char* refusal;
    } phones[] = {
        {Role::Renter, "0", false, "您好,您暂时不可以联系车主,请在成功支付租金后再作联系!"},
        {Role::Renter, "1", false, "您好,您暂时不可以联系车主,请在成功支付租金后再作联系!"},
        {Role::Renter, "8", false, "您好,您暂时不可以联系车主,请在成功支付租金后再作联系!"},
        {Role::Renter, "-1", true, ""},
        {Role::Renter, "4", true, ""},
        {Role::Owner, "1", false, "您暂时不能联系租客!"},
        {Role::Owner, "7", false, "订单已取消，电话不可拨打!"},
        {Role::Owner, "5", true, ""},
    };
    for (const auto& p : phones) {
        // The rule depends only on role and state. The renter is refused in states 0, 1 and 8, and
        // the owner's state 7 carries its own refusal text.
        const auto rule = phoneRule(p.role, p.state);
        EXPECT_EQ(rule.allowed, p.allowed) << p.state;
        EXPECT_EQ(rule.refusal, p.refusal) << p.state;
    }
    // shownEvent is set whether the call is allowed (renter in state 3) or refused (owner in state
    // 8).
    EXPECT_EQ(phoneRule(Role::Renter, "3").shownEvent, "OrderDetail_Tenant_ContactOwnerShow_V3.1.0");
    EXPECT_EQ(phoneRule(Role::Owner, "8").shownEvent, "OrderDetail_Owner_CannotContactTenantShow_V3.1.0");

    // Of all the codes tried, only states 3 and 4 show the whole plate.
    for (const char* state : {"-2", "-1", "0", "1", "2", "5", "9", "10", ""}) EXPECT_FALSE(showsWholePlate(state)) << state;
    EXPECT_TRUE(showsWholePlate("3"));
    EXPECT_TRUE(showsWholePlate("4"));

    const auto renter = listCountdown(Role::Renter);
    EXPECT_EQ(renter.label, "待支付：");
    auto paying = order("1");
    paying.expirationTime = "125";
    // Seconds count down only in the state where the list's role must act: the renter's list
    // counts in state 1, the owner's in state 0.
    EXPECT_EQ(countdownSeconds(renter, paying), 125);
    paying.orderState = "0";  // the owner's turn: the renter's list does not count
    EXPECT_EQ(countdownSeconds(renter, paying), 0);
    EXPECT_EQ(countdownSeconds(listCountdown(Role::Owner), paying), 125);
    paying.orderState = "-1";
    paying.expirationTime = "-5";
    // State -1 with a remaining time of -5 gives 0.
    EXPECT_EQ(countdownSeconds(renter, paying), 0);

    // Minutes and seconds are padded to two digits, and minutes are not capped: 6000 s gives
    // 100:00.
    for (auto [seconds, text] : {std::pair{125LL, "02:05"}, {601LL, "10:01"}, {6000LL, "100:00"}, {9LL, "00:09"}}) {
        EXPECT_EQ(formatTime(seconds), text);
    }
}

}  // namespace
}  // namespace mulan::test
