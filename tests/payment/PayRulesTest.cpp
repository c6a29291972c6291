/*
 * Tests the pay rules that turn an order's pay info into display rows, amounts in fen, per-channel
 * request codes and the payment list's layout. readAmounts parses the model once; the row, due,
 * coupon and list helpers all read its result. payRows also takes the previously built rows, so it
 * can keep the balance rows when the balance disappears between answers. layout flattens a list
 * into one string so whole layouts compare at once.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "payment/PayRules.h"

namespace mulan {
namespace {

namespace pr = payrules;

// The rent is always 100 and insurance 20.5. A null door fee leaves the field unset. A null
// balance leaves userBalance absent, which is different from a balance of "0".
OrderPayInfoModel payInfo(const char* total, const char* available, const char* carDoor = "0",
                          std::optional<OrderCouponModel> coupon = std::nullopt) {
    OrderPayInfoModel info;
    info.rent = "100";
    info.insuranceMoney = "20.5";
    if (carDoor) info.carDoorMoney = carDoor;
    info.totalMoney = total;
    info.coupon = std::move(coupon);
    if (available) {
        UserMoneyModel money;
        money.availableMoney = available;
        info.userBalance = money;
    }
    return info;
}

TEST(PayRulesTest, WalletRowsAndWhatRemainsDue) {
    struct Case {
        const char* total;
        const char* available;
        bool on;
        std::vector<pr::AmountRow> wallet;
        std::int64_t due;
    } cases[] = {
        {"120", "300", true, {{"钱包余额(可用300元)", "120.00元"}, {"还需支付:", "0.00元"}}, 0},
        {"120", "50", true, {{"钱包余额(可用50元)", "50.00元"}, {"还需支付:", "70.00元"}}, 7000},
        {"120", "50", false, {{"钱包余额(可用50元)", "50.00元"}, {"还需支付:", "120.00元"}}, 12000},
        {"0.10", "0.07", true, {{"钱包余额(可用0.07元)", "0.07元"}, {"还需支付:", "0.03元"}}, 3},  // exact to the fen
        {"120", "0", true, {}, 12000},
        {"120", nullptr, true, {}, 12000},
        {"0", nullptr, false, {}, 0},
    };
    // SCOPED_TRACE tags each failure with its total and balance. The tables' worked values: total
    // 120 with 50 available and the switch on, the wallet pays 50 and 70.00 (7000 fen) remains.
    // Switched off, all 12000 is due. With 0.10 and 0.07, exactly 3 fen remains. A zero or missing
    // balance gives no wallet rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.total) + " / " + (c.available ? c.available : "none"));
        const auto amounts = pr::readAmounts(payInfo(c.total, c.available));
        EXPECT_EQ(pr::walletRows(amounts, c.on), c.wallet);
        EXPECT_EQ(pr::dueFen(amounts, c.on), c.due);
    }
}

TEST(PayRulesTest, AmountAndCouponRowsByWhatIsPaid) {
    OrderCouponModel coupon;
    coupon.name = "20元租车券";
    coupon.money = "20";
    // The rows check out as 100 + 20.50 + 50 - 20 = 150.50, the total that was sent. Each added
    // fee is prefixed "+ " and the coupon "- ".
    const auto rent = pr::readAmounts(payInfo("150.5", nullptr, "50", coupon));
    EXPECT_EQ(pr::amountRows(rent, pr::kPayRent),
              (std::vector<pr::AmountRow>{{"订单金额:", "100.00元"},
                                          {"保险费:", "+ 20.50元"},
                                          {"送车上门费:", "+ 50.00元"},
                                          {"优惠券:", "- 20.00元"}}));
    EXPECT_EQ(pr::couponTitles(rent, pr::kPayRent), (std::vector<std::string>{"可用优惠劵:", "已选: "}));
    EXPECT_EQ(pr::totalRow(rent), (pr::AmountRow{"总金额:", "150.50元"}));

    // A renewal: no door fee, no coupon, no coupon section.
    EXPECT_EQ(pr::amountRows(rent, pr::kPayRenewal),
              (std::vector<pr::AmountRow>{{"订单金额:", "100.00元"}, {"保险费:", "+ 20.50元"}}));
    EXPECT_TRUE(pr::couponTitles(rent, pr::kPayRenewal).empty());

    // No door fee sent: no door fee. A rent or a bound coupon's amount not sent: unreadable, never 0.00.
    EXPECT_FALSE(pr::readAmounts(payInfo("120", nullptr, nullptr)).unreadable());
    coupon.money.reset();
    auto plain = payInfo("120", nullptr, nullptr, coupon);
    plain.rent.reset();
    const auto amounts = pr::readAmounts(plain);
    EXPECT_EQ(pr::amountRows(amounts, pr::kPayRent),
              (std::vector<pr::AmountRow>{{"订单金额:", "--"}, {"保险费:", "+ 20.50元"}, {"优惠券:", "- --"}}));
    EXPECT_TRUE(amounts.rentUnreadable && amounts.couponUnreadable && amounts.unreadable());
    EXPECT_EQ(pr::couponCountText(2).text(), "可用优惠劵:  2张");
    EXPECT_EQ(pr::balanceConfirmMessage(pr::readAmounts(payInfo("120", "300"))),
              "该订单需支付租金120.00，将从您的钱包余额中扣除。");
}

TEST(PayRulesTest, TheSwitchKeepsTheRentersChoice) {
    pr::BalanceSwitch balance;
    const auto none = pr::readAmounts(payInfo("120", nullptr));
    const auto some = pr::readAmounts(payInfo("120", "50"));
    // With no balance the switch starts off, and a balance turns it on. After the renter's toggle,
    // rebuilding from the same balance keeps it off.
    balance.rebuild(none);
    EXPECT_FALSE(balance.on);
    balance.rebuild(some);
    EXPECT_TRUE(balance.on);
    balance.toggle();
    balance.rebuild(some);  // a coupon answer after the renter turned it off
    EXPECT_FALSE(balance.on);
}

TEST(PayRulesTest, CountdownShowsWholeMinutes) {
    EXPECT_EQ(pr::countdownText(64), "01:04");
    // Minutes are not wrapped at 60: 3724 s is 62 × 60 + 4, giving "62:04". Zero and negative
    // times show "00:00".
    EXPECT_EQ(pr::countdownText(3724), "62:04");
    EXPECT_EQ(pr::countdownText(0), "00:00");
    EXPECT_EQ(pr::countdownText(-3), "00:00");
}

TEST(PayRulesTest, EachRequestNamesWhatIsPaidInItsOwnCode) {
    // Each channel maps the paid item to its own code. For example, "1" becomes "2" for one
    // channel but stays "1" for another, and 2 becomes "1" for the integer-typed order code.
    EXPECT_EQ(pr::applePayType("0"), "0");
    EXPECT_EQ(pr::applePayType("2"), "2");
    EXPECT_EQ(pr::applePayType("1"), "2");
    EXPECT_EQ(pr::unionPayType("0"), "0");
    EXPECT_EQ(pr::unionPayType("1"), "1");
    EXPECT_EQ(pr::unionPayType("2"), "2");
    EXPECT_EQ(pr::alipayOrderType(0), "0");
    EXPECT_EQ(pr::alipayOrderType(2), "1");
    EXPECT_EQ(pr::weChatType(0), "0");
    EXPECT_EQ(pr::weChatType(2), "2");
    EXPECT_EQ(pr::returnOrderType(2), "2");
    EXPECT_EQ(pr::channelAt(4), pr::Channel::BestPay);
    EXPECT_EQ(pr::channelAt(9), pr::Channel::BestPay);
}

// The ids of the list's rows with their heights, section by section ("|" between sections), then the headers.
std::string layout(const pr::PayRows& rows) {
    // kNames.at throws for any id not listed, so a new row id fails the test until it is named
    // here.
    static const std::map<pr::PayRowId, const char*> kNames{
        {pr::PayRowId::OrderAmount, "rent"},     {pr::PayRowId::InsuranceFee, "insurance"},
        {pr::PayRowId::CarDoorFee, "door"},      {pr::PayRowId::CouponAmount, "coupon"},
        {pr::PayRowId::Total, "total"},          {pr::PayRowId::CouponCount, "coupons"},
        {pr::PayRowId::ChosenCoupon, "chosen"},  {pr::PayRowId::Balance, "balance"},
        {pr::PayRowId::Remaining, "remaining"},  {pr::PayRowId::ApplePay, "apple"},
        {pr::PayRowId::UnionPay, "union"},       {pr::PayRowId::Alipay, "ali"},
        {pr::PayRowId::WeChat, "wechat"},        {pr::PayRowId::BestPay, "best"}};
    std::ostringstream text;
    for (long section = 0; section < rows.sectionCount(); ++section) {
        // Sections are joined by "|" and rows by a space, each row written as its name followed by
        // its height. The header heights follow after " /".
        text << (section ? "|" : "");
        for (long row = 0; row < rows.rowCount(section); ++row) {
            const auto& shown = rows.at({section, row});
            text << (row ? " " : "") << kNames.at(shown.id) << shown.height;
        }
    }
    text << " /";
    for (long section = 0; section < rows.sectionCount(); ++section) text << " " << rows.headerHeight(section);
    return text.str();
}

TEST(PayRulesTest, TheListHasTheRowsOfWhatIsPaidAndEachIsFoundWhereItStands) {
    OrderCouponModel coupon;
    coupon.name = "20元租车券";
    coupon.money = "20";
    const std::string channels = "|apple78 union78 ali78 wechat78 best78";
    // An empty previous list, so nothing is carried over from an earlier build.
    const pr::PayRows none;
    const struct {
        const char* name;
        OrderPayInfoModel info;
        int payType;
        std::string layout;
    } cases[] = {
        {"a rent", payInfo("120", nullptr), pr::kPayRent, "rent33 insurance33|total33|coupons39|" + channels + " / 10 1 10 0 10"},
        {"a rent with door fee, coupon and balance", payInfo("150.5", "50", "50", coupon), pr::kPayRent,
         "rent33 insurance33 door33 coupon33|total33|coupons39 chosen39|balance39 remaining39" + channels +
             " / 10 1 10 10 10"},
        {"a renewal", payInfo("120", "50", "50", coupon), pr::kPayRenewal,
         "rent33 insurance33|total33||balance39 remaining39" + channels + " / 10 1 0 10 10"},
    };
    for (const auto& c : cases) {
        const auto rows = pr::payRows(pr::readAmounts(c.info), c.payType, true, none);
        EXPECT_EQ(layout(rows), c.layout) << c.name;
        for (long section = 0; section < rows.sectionCount(); ++section) {
            for (long row = 0; row < rows.rowCount(section); ++row) {
                // find must be the inverse of at for every row placed, in every case.
                EXPECT_EQ(rows.find(rows.at({section, row}).id), (RowPlace{section, row})) << c.name;
            }
        }
    }
    const auto withBalance = pr::payRows(pr::readAmounts(payInfo("120", "50")), pr::kPayRent, true, none);
    // With a balance, section 3 holds the balance and the remaining due (120 - 50 = 70.00). The
    // fifth channel sits at the end of section 4.
    EXPECT_EQ(withBalance.find(pr::PayRowId::Remaining), (RowPlace{3, 1}));
    EXPECT_EQ(withBalance.find(pr::PayRowId::BestPay), (RowPlace{4, 4}));
    EXPECT_EQ(withBalance.row(pr::PayRowId::BestPay)->channel, pr::Channel::BestPay);
    EXPECT_EQ(withBalance.row(pr::PayRowId::Remaining)->value, "70.00元");

    // The balance gone meanwhile: its rows stay as they were, low under a low header.
    const auto after = pr::payRows(pr::readAmounts(payInfo("120", "0")), pr::kPayRent, true, withBalance);
    EXPECT_EQ(layout(after), "rent33 insurance33|total33|coupons39|balance0 remaining0" + channels + " / 10 1 10 0 10");
    EXPECT_EQ(after.row(pr::PayRowId::Remaining)->value, "70.00元");
}

}  // namespace
}  // namespace mulan
