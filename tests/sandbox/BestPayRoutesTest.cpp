/*
 * Drives the card-payment routes of the running sandbox as two signed-in users: one who holds a
 * seeded card and unpaid orders, and one who holds none. The fixture's helpers add the token to
 * every POST and decipher returned account numbers with the bundle's DES key and start vector.
 * They also build the double-MD5 verify digest a purchase needs and read an order's state back
 * through the order-detail route. The tests cover listing, the bound-account check, signing,
 * unbinding and purchasing, with the refusal code each returns and how a successful purchase moves
 * an order's state.
 */
#include <string>

#include "platform/crypto/Crypto.h"
#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// 13800000001 (王晓明) has signed 招商银行 6225880212345678; 30101 waits for its rent (436.00), 30110 for its
// renewal (128.00).
class BestPayRoutesTest : public SandboxTest {
protected:
    void SetUp() override {
        startSandbox();
        renter = signIn("13800000001");
        other = signIn("13800000003");
    }
    // params is taken by value, so the token is added without touching the caller's map; the test
    // reads the envelope's code and data itself.
    json call(const char* path, const std::string& token, httplib::Params params = {}) {
        params.emplace("token", token);
        return envelope({"POST", path, std::move(params)});
    }
    json cards(const std::string& token) { return call("jxapi/bestpayapi/bestpayCardList.do", token)["data"]["listCard"]; }
    // Returns an empty string when the field is not valid base64 or does not decipher, so a failed
    // decode shows up as a plain mismatch in the assertion.
    std::string plain(const json& card) const {
        const auto cipher = platform::crypto::base64Decode(card.value("bankAcct", ""));
        const auto number = cipher ? platform::crypto::desCbcDecrypt(*cipher, config().string("desKey"),
                                                                     config().string("desIv"))
                                   : std::nullopt;
        return number.value_or("");
    }
    // md5Hex is applied twice to the order id followed by the bundle's verify constant; a digest
    // made for a different order id is refused.
    std::string verify(const std::string& orderId) const {
        return platform::crypto::md5Hex(platform::crypto::md5Hex(orderId + config().string("bestPayVerifyConstant")));
    }
    // digest lets a test send a chosen verify value; when it is absent, the correct digest for
    // orderId is computed.
    json purchase(const std::string& token, const std::string& orderId, const char* orderType, const char* account,
                  std::optional<std::string> digest = std::nullopt) {
        return call("jxapi/bestpayapi/purchase.do", token,
                    {{"orderId", orderId}, {"verify", digest.value_or(verify(orderId))}, {"orderType", orderType},
                     {"bankAcct", account}});
    }
    // Always reads through the renter's token, since the orders read here belong to the renter.
    std::string state(const char* id) {
        return call("jxapi/orderapi/orderDetailApp.do", renter, {{"orderId", id}})["data"].value("orderState", "");
    }
    // Starts from a complete signing form for the renter and replaces each given key, so a refusal
    // case changes one field at a time. Erase comes before emplace because httplib::Params is a
    // multimap, and emplace alone would add a second value for the key.
    httplib::Params signing(httplib::Params changes = {}) {
        httplib::Params form{{"bankAcct", "6222020200112233445"}, {"accName", "王晓明"},   {"bankInfo", "中国工商银行"},
                             {"bankArea", "310000"},              {"bankCode", "ICBC"},     {"cardFlag", "4"},
                             {"certCode", "01"},                  {"certNo", "110105198801012318"},
                             {"contactPhone", "13800000001"},     {"contactAddr", "上海市浦东新区"}};
        for (const auto& [key, value] : changes) {
            form.erase(key);
            form.emplace(key, value);
        }
        return form;
    }

    std::string renter, other;
};

TEST_F(BestPayRoutesTest, TheCallersCardsWithTheirNumbersEnciphered) {
    const json mine = cards(renter);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].value("id", ""), "62001");
    EXPECT_EQ(mine[0].value("bankInfo", ""), "招商银行");
    EXPECT_EQ(mine[0].value("cardFlag", ""), "1");
    EXPECT_EQ(mine[0].value("iconPath", ""), "/upload/bank/cmb.png");
    EXPECT_EQ(mine[0].value("backgroundPath", ""), "/upload/bank/cmb-card.png");
    // The listed number must differ from the plain one yet decipher to it, which shows the route
    // enciphers it.
    EXPECT_NE(mine[0].value("bankAcct", ""), "6225880212345678");
    EXPECT_EQ(plain(mine[0]), "6225880212345678");
    EXPECT_TRUE(cards(other).empty());

    const auto dictionary = envelope({"GET", "jxapi/bestpayapi/bestPayDic.do", {{"dicType", "2"}, {"token", renter}}});
    ASSERT_EQ(dictionary["data"]["bestPayDic"].size(), 3u);
    EXPECT_EQ(dictionary["data"]["bestPayDic"][0], (json{{"id", "11"}, {"name", "招商银行"}, {"code", "CMB"}}));
    // An unknown dictionary type is refused with a code rather than answered with an empty list.
    EXPECT_EQ(envelope({"GET", "jxapi/bestpayapi/bestPayDic.do", {{"dicType", "9"}, {"token", renter}}}).value("code", ""),
              "1003");
}

TEST_F(BestPayRoutesTest, TheBoundAccountCheck) {
    const auto check = [&](const std::string& token, const char* account) {
        return call("jxapi/bestpayapi/isBankAcctBind.do", token, {{"bankAcct", account}});
    };
    EXPECT_EQ(check(renter, "6225880212345678").value("isBankAcctBind", ""), "1");
    // Another user's check of the renter's card reports "2" with a non-200 code, while a card
    // nobody holds still gets a 200 answer.
    EXPECT_EQ(check(other, "6225880212345678").value("isBankAcctBind", ""), "2");
    EXPECT_NE(check(other, "6225880212345678").value("code", ""), "200");
    EXPECT_EQ(check(renter, "6222020200112233445").value("code", ""), "200");
}

TEST_F(BestPayRoutesTest, SigningChecksEveryValueAndAddsTheAccount) {
    const struct {
        httplib::Params changes;
        const char* code;
    } refusals[] = {
        {{{"contactAddr", ""}}, "1003"},          {{{"accName", "李四"}}, "1030"},
        {{{"cardFlag", "2"}}, "1003"},            {{{"bankCode", "BOC"}}, "1003"},
        {{{"bankArea", "999999"}}, "1003"},       {{{"certCode", "09"}}, "1003"},
        {{{"bankAcct", "6225880212345678"}}, "1031"},
    };
    // No refusal may add a card; the count after the loop must still be the one seeded card.
    for (const auto& refusal : refusals) {
        const json answer = call("jxapi/bestpayapi/signing.do", renter, signing(refusal.changes));
        EXPECT_EQ(answer.value("code", ""), refusal.code) << answer.dump();
    }
    EXPECT_EQ(call("jxapi/bestpayapi/signing.do", renter, signing({{"bankAcct", ""}})).value("msg", ""),
              "bankAcct不正确") << "the refusal names the field";
    EXPECT_EQ(cards(renter).size(), 1u);

    // The full form succeeds, and the new card is listed second, deciphers to the signed number
    // and carries the ICBC icon.
    ASSERT_EQ(call("jxapi/bestpayapi/signing.do", renter, signing()).value("code", ""), "200");
    const json mine = cards(renter);
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(plain(mine[1]), "6222020200112233445");
    EXPECT_EQ(mine[1].value("cardFlag", ""), "4");
    EXPECT_EQ(mine[1].value("iconPath", ""), "/upload/bank/icbc.png");
}

TEST_F(BestPayRoutesTest, UnbindingOnlyTheCallersAccount) {
    // The other user's unbind gets the same code as a purchase with a card the caller does not
    // hold; once the renter unbinds the card, it can no longer pay.
    EXPECT_EQ(call("jxapi/bestpayapi/unBind.do", other, {{"bankAcct", "6225880212345678"}}).value("code", ""), "1026");
    EXPECT_EQ(call("jxapi/bestpayapi/unBind.do", renter, {{"bankAcct", "6225880212345678"}}).value("code", ""), "200");
    EXPECT_TRUE(cards(renter).empty());
    EXPECT_EQ(purchase(renter, "30101", "1", "6225880212345678").value("code", ""), "1026");
}

TEST_F(BestPayRoutesTest, PurchaseRefusalsAndTheOrdersMoves) {
    const char* card = "6225880212345678";
    // These refusals come first and must leave the order in state 1. They send a verify digest for
    // the other order, order types other than the one this order takes, a card the renter does not
    // hold, and a caller who is not the order's renter.
    EXPECT_EQ(purchase(renter, "30101", "1", card, verify("30110")).value("code", ""), "1025");
    EXPECT_EQ(purchase(renter, "30101", "2", card).value("code", ""), "1008") << "30101 waits for its rent";
    EXPECT_EQ(purchase(renter, "30101", "0", card).value("code", ""), "1008");
    EXPECT_EQ(purchase(renter, "30101", "1", "6222020200112233445").value("code", ""), "1026");
    EXPECT_EQ(purchase(other, "30101", "1", card).value("code", ""), "1026") << "not his account";
    EXPECT_EQ(state("30101"), "1");

    // Paying with order type 1 moves 30101 from state 1 to 2, and a second payment is refused;
    // order type 2 pays 30110 and moves it to state 4.
    EXPECT_EQ(purchase(renter, "30101", "1", card).value("code", ""), "200");
    EXPECT_EQ(state("30101"), "2");
    EXPECT_EQ(purchase(renter, "30101", "1", card).value("code", ""), "1008") << "paid once";
    EXPECT_EQ(purchase(renter, "30110", "2", card).value("code", ""), "200");
    EXPECT_EQ(state("30110"), "4");
}

}  // namespace
}  // namespace mulan::test
