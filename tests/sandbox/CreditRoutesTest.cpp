/*
 * Checks the credit-authorisation routes against a sandbox: parameters are issued to a signed-in
 * user and handed back to the parse route, and the result then shows in that user's detail. Each
 * test starts its own sandbox in SetUp and signs in two users, so one user's authorisation can be
 * checked against a user it must not reach. Every helper posts with the caller's token, and issue
 * also expects a signature to come with the parameters.
 */
#include <string>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

class CreditRoutesTest : public SandboxTest {
protected:
    void SetUp() override {
        startSandbox();
        renter = signIn("13800000005");  // a renter who has not authorised yet
        other = signIn("13800000003");
        ASSERT_FALSE(renter.empty());
        ASSERT_FALSE(other.empty());
    }
    // Takes the params by value, so the token is added without touching the caller's map; every
    // request here is a POST.
    json call(const char* path, const std::string& token, httplib::Params params = {}) {
        params.emplace("token", token);
        return envelope({"POST", path, std::move(params)});
    }
    std::string issue(const std::string& token) {
        const json answer = call("jxapi/zmxyapi/getZmxyParamsAndSign.do", token);
        EXPECT_FALSE(answer["data"].value("sign", "").empty());
        // Only the params are returned; the sign is checked above and not kept.
        return answer["data"].value("params", "");
    }
    json parse(const std::string& params, const std::string& token) {
        return call("jxapi/zmxyapi/parseParams.do", token, {{"params", params}});
    }
    json zhimaInfo(const std::string& token) {
        return call("jxapi/userapi/getUserDetail.do", token)["data"]["zhimaInfo"];
    }

    std::string renter, other;
};

TEST_F(CreditRoutesTest, ParametersIssuedToTheCallerAuthoriseAndReduceTheDeposit) {
    const std::string params = issue(renter);
    EXPECT_EQ(params.rfind("zm-10005-", 0), 0u) << params;
    EXPECT_NE(issue(renter), params) << "each authorisation has its own parameters";
    EXPECT_EQ(zhimaInfo(renter).value("isAuthorized", ""), "0");

    const json answer = parse("authorized:" + params, renter);  // as the credit service hands them back
    ASSERT_EQ(answer.value("code", ""), "200") << answer.dump();
    const json& data = answer["data"];
    // Each expected field is compared as a string, so zmScore must read "712" and discountDeposit
    // "500" as text, not as numbers.
    const json expected{{"success", "1"},         {"isAuthorized", "1"},      {"zmScore", "712"},
                        {"stateDesc", "已授权"}, {"depositReducedWay", "1"}, {"discountDeposit", "500"}};
    for (const auto& [key, value] : expected.items()) {
        EXPECT_EQ(data.value(key, ""), value.get<std::string>()) << key;
    }
    EXPECT_EQ(zhimaInfo(renter).value("zmScore", ""), "712") << "the side menu's detail follows";
    EXPECT_EQ(zhimaInfo(other).value("isAuthorized", ""), "0") << "only for that user";
}

TEST_F(CreditRoutesTest, EmptyUnknownOrSomeoneElsesParametersFail) {
    const std::string others = issue(other);
    // Three inputs are tried in turn: nothing, a string with the issued prefix that was never
    // handed out, and parameters issued to the other user. Each must fail inside a 200 answer,
    // with the failure carried in data.
    for (const std::string& params : {std::string(), std::string("zm-10005-99"), others}) {
        const json answer = parse(params, renter);
        ASSERT_EQ(answer.value("code", ""), "200") << answer.dump();
        EXPECT_EQ(answer["data"].value("success", ""), "0") << params;
        EXPECT_EQ(answer["data"].value("isAuthorized", ""), "0");
        EXPECT_EQ(answer["data"].value("stateDesc", ""), "授权失败");
    }
    // The failed attempts must leave the renter unauthorised.
    EXPECT_EQ(zhimaInfo(renter).value("isAuthorized", ""), "0");
}

// The side menu and the deposit screen read the authorisation the personal centre's reduction comes from.
TEST_F(CreditRoutesTest, ARenterWhoseDepositTheCreditServiceReducedHasAuthorised) {
    // Signs in a third user, whose seeded deposit reduction must show as an authorisation with the
    // same score the parse route grants.
    const json reduced = call("jxapi/userapi/getUserDetail.do", signIn("13800000001"))["data"];
    EXPECT_EQ(reduced["user"].value("discountDeposit", ""), "500");
    EXPECT_EQ(reduced["user"].value("depositReducedWay", ""), "1");
    EXPECT_EQ(reduced["zhimaInfo"].value("isAuthorized", ""), "1");
    EXPECT_EQ(reduced["zhimaInfo"].value("stateDesc", ""), "已授权");
    EXPECT_EQ(reduced["zhimaInfo"].value("zmScore", ""), "712");
    EXPECT_EQ(zhimaInfo(other).value("stateDesc", ""), "未授权") << "no reduction, no authorisation";
}

}  // namespace
}  // namespace mulan::test
