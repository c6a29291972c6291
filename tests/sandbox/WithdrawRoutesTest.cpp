/*
 * Exercises the sandbox's payout routes: listing, binding and deleting withdrawal accounts, and
 * applying to withdraw money. SetUp starts the sandbox again for every test and signs in an owner
 * who holds two demo accounts and a renter who holds none. call() adds the caller's token to each
 * request, so a test names only the route and its own parameters. Account numbers come back base64
 * encoded and DES-CBC enciphered, and number() undoes both with the key and IV from the sandbox
 * configuration so plain values can be compared.
 */
#include <string>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// The server starts at 2025-12-06 13:46:40 Beijing time. 13800000002 (李建国) has 2160.00 to spend of 2360.00, a
// default 招商银行 card and an Alipay account; 13800000001 has no account.
class WithdrawRoutesTest : public SandboxTest {
protected:
    // The renter has no accounts and is used to show that one user can neither read nor delete
    // another's accounts.
    void SetUp() override {
        startSandbox();
        owner = signIn("13800000002");
        renter = signIn("13800000001");
        ownerId = "10002";  // users.json
    }
    // params is taken by value so the token can be added without touching the caller's list; each
    // route is posted through envelope() and its JSON answer is returned.
    json call(const char* path, const std::string& token, httplib::Params params = {}) {
        params.emplace("token", token);
        return envelope({"POST", path, std::move(params)});
    }
    json accounts(const std::string& token, const std::string& userId) {
        return call("jxapi/userapi/getPresentHistoryAccount.do", token, {{"userId", userId}});
    }
    // An empty string stands for a field that is not base64 as well as one that fails to decrypt,
    // so a test expecting a number fails either way.
    std::string number(const json& account) {
        const auto bytes = platform::crypto::base64Decode(account.value("cardNum", ""));
        if (!bytes) return "";
        return platform::crypto::desCbcDecrypt(*bytes, config().string("desKey"), config().string("desIv")).value_or("");
    }
    // Account 61001 is the owner's default card, as the first test shows, and isDefault "0" leaves
    // the default where it is.
    json apply(const char* money, const char* accountId = "61001", const char* isDefault = "0") {
        return call("jxapi/userapi/saveTKitingApply.do", owner, {{"money", money}, {"id", accountId}, {"isDefault", isDefault}});
    }
    std::string balance() {
        return call("jxapi/userapi/getUserMoney.do", owner)["data"]["userBalance"].value("userMoney", "");
    }
    static std::string code(const json& answer) { return answer.value("code", ""); }

    std::string owner, renter, ownerId;
};

TEST_F(WithdrawRoutesTest, AccountsComeEncipheredWithTheDefaultDecidingTheState) {
    const json answer = accounts(owner, ownerId);
    ASSERT_EQ(code(answer), "200") << answer.dump();
    const json list = answer["data"]["list"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].value("bankName", ""), "招商银行");
    EXPECT_NE(list[0].value("cardNum", ""), "6225880288886789");
    EXPECT_EQ(number(list[0]), "6225880288886789");
    EXPECT_EQ(number(list[1]), "lijianguo@example.com");
    EXPECT_EQ(list[0].value("isDefault", ""), "1");
    EXPECT_EQ(list[0].value("iconPath", ""), "/upload/bank/cmb.png");
    // presentState "3" goes with having a default account; once that default is deleted below it
    // falls to "1", the same value a user with no accounts gets.
    EXPECT_EQ(answer["data"].value("presentState", ""), "3");
    EXPECT_EQ(answer["data"].value("isDisplayAlipay", ""), "1");

    const json none = accounts(renter, "10001");
    EXPECT_TRUE(none["data"]["list"].empty());
    EXPECT_EQ(none["data"].value("presentState", ""), "1");
    // Asking for another user's id with one's own token is refused with 1003, the same code as
    // deleting another user's account.
    EXPECT_EQ(code(accounts(renter, ownerId)), "1003");

    // Only one's own account can be deleted; without a default the state is "1".
    EXPECT_EQ(code(call("jxapi/userapi/unBindCreditCard.do", renter, {{"id", "61001"}})), "1003");
    EXPECT_EQ(code(call("jxapi/userapi/unBindCreditCard.do", owner, {{"id", "61001"}})), "200");
    // Deleting 61001 removed the default, so the state drops to "1" and only the Alipay account is
    // left.
    EXPECT_EQ(accounts(owner, ownerId)["data"].value("presentState", ""), "1");
    EXPECT_EQ(accounts(owner, ownerId)["data"]["list"].size(), 1u);
}

TEST_F(WithdrawRoutesTest, BindingChecksTheHolderAndTheNumber) {
    const json banks = call("jxapi/userapi/getBankList.do", owner)["data"]["bankList"];
    ASSERT_EQ(banks.size(), 5u);
    EXPECT_EQ(banks[4].value("name", ""), "交通银行");
    EXPECT_EQ(banks[4].value("code", ""), "BOCOM");

    auto card = [&](const char* userName, const char* number, const char* bankId, const char* city) {
        return call("jxapi/userapi/bindCreditCard.do", owner,
                    {{"bankId", bankId}, {"bankName", "中国工商银行"}, {"cardNum", number}, {"userName", userName},
                     {"city", city}, {"accountBranch", "望京支行"}, {"isDefault", "1"}, {"cardType", "2"}});
    };
    auto alipay = [&](const char* number) {
        return call("jxapi/userapi/bindCreditCard.do", owner,
                    {{"cardNum", number}, {"userName", "李建国"}, {"isDefault", "0"}, {"cardType", "3"}});
    };
    const json notHis = card("王晓明", "6222020200112233445", "2", "北京");
    EXPECT_EQ(code(notHis), "1030");
    EXPECT_EQ(notHis.value("msg", ""), "只能绑定本人的账户");
    EXPECT_EQ(code(card("李建国", "622202020011", "2", "北京")), "1031");          // too short
    EXPECT_EQ(code(card("李建国", "62220202001122334455", "2", "北京")), "1031");  // 20 digits
    EXPECT_EQ(code(card("李建国", "6222020200112233445", "9", "北京")), "1031");   // no such bank
    EXPECT_EQ(code(card("李建国", "6222020200112233445", "2", "")), "1031");       // no city
    EXPECT_EQ(code(alipay("12345")), "1031");
    EXPECT_EQ(code(alipay("li@example")), "1031");

    const json bound = card("李建国", "6222020200112233445", "2", "北京");
    ASSERT_EQ(code(bound), "200");
    const json account = bound["data"]["list"][0];
    EXPECT_EQ(number(account), "6222020200112233445");
    EXPECT_EQ(account.value("isDefault", ""), "1");
    const json list = accounts(owner, ownerId)["data"]["list"];
    // Three accounts now: the two demo accounts plus the newly bound card.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].value("isDefault", ""), "0") << "the new default replaces the old one";
    // The Alipay account passes with a mobile number, where "12345" and an address without a final
    // domain part were refused above.
    EXPECT_EQ(code(alipay("13800000002")), "200");
}

TEST_F(WithdrawRoutesTest, AWithdrawalLeavesTheBalanceAtOnceWithARecordAndABill) {
    struct Refusal {
        const char* money;
        const char* account;
        const char* code;
    } refusals[] = {
        {"99.99", "61001", "1032"}, {"50", "61001", "1032"},   {"100.001", "61001", "1032"}, {"abc", "61001", "1032"},
        {"2160.01", "61001", "1033"}, {"300", "61099", "1003"},
    };
    // 99.99 and 50 are under 100, 100.001 has three decimals and "abc" is no number (all 1032);
    // 2160.01 is one cent over the 2160.00 that can be spent (1033); 61099 is not an account of
    // the owner (1003).
    for (const auto& refusal : refusals) {
        EXPECT_EQ(code(apply(refusal.money, refusal.account)), refusal.code) << refusal.money;
    }
    // None of the refusals touched the money: the balance still shows the full 2360.00, not the
    // spendable part.
    EXPECT_EQ(balance(), "2360.00");

    ASSERT_EQ(code(apply("300", "61002", "1")), "200");
    EXPECT_EQ(balance(), "2060.00");
    // After 300 leaves, 2060.00 remains of which 2160.00 − 300 = 1860.00 can be spent, so one cent
    // more is refused.
    EXPECT_EQ(code(apply("1860.01")), "1033");
    const json list = accounts(owner, ownerId)["data"]["list"];
    // Passing isDefault "1" with account 61002 moved the default from the card, first in the list,
    // to the Alipay account, second.
    EXPECT_EQ(list[0].value("isDefault", ""), "0");
    EXPECT_EQ(list[1].value("isDefault", ""), "1");

    const json records = envelope({"GET", "jxapi/userapi/listTKitingApply.do",
                                   {{"page", "1"}, {"pageSize", "100"}, {"token", owner}}})["data"]["listTKitingApply"];
    // The new request plus three demo records, newest first; the new one carries the sandbox's
    // fixed start time and state "0".
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].value("adminTime", ""), "2025-12-06 13:46:40");
    EXPECT_EQ(records[0].value("applyState", ""), "0");
    EXPECT_EQ(records[0]["money"], 300.0);
    EXPECT_EQ(records[1].value("adminTime", ""), "2025-12-06 00:00:00");
    EXPECT_EQ(records[2].value("adminTime", ""), "2025-11-25 12:00:00");
    EXPECT_EQ(records[3]["money"], 150.5);
    EXPECT_EQ(records[3].value("applyState", ""), "2");

    // The withdrawal also wrote a bill for the same 300, listed first.
    const json bills = call("jxapi/userapi/getUserBillList.do", owner, {{"selectType", "2"}, {"page", "1"}, {"pageSize", "100"}});
    EXPECT_EQ(bills["data"]["billRecord"][0].value("billName", ""), "提现");
    EXPECT_EQ(bills["data"]["billRecord"][0]["billMoney"], 300.0);
}

}  // namespace
}  // namespace mulan::test
