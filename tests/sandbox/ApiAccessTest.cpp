/*
 * Checks which calls Api lets through without a token. Each path is registered either as a route
 * (handle) or as a fixed demo answer (answerWith). A registration that omits the access level gets
 * 401 for an unsigned call. The test calls every path unsigned but with a valid request signature,
 * then compares the envelope's code and the data's "by" marker. Where a route and a demo answer
 * share a path, the route's access and body decide the answer in either registration order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/SandboxState.h"
#include "platform/crypto/Crypto.h"
#include "support/AppHarness.h"
#include "support/SourceTree.h"

namespace mulan::sandbox {
namespace {

using nlohmann::json;

// Who the dispatch lets through without a token: a route's own access, and a demo answer's where no route serves
// the path.
TEST(ApiAccess, ARouteSaysWhoMayCallItAndADemoAnswerOnlyWhereNoRouteServesThePath) {
    test::TempDir folder;
    std::string error;
    auto state = SandboxState::open(folder.path(), error);
    ASSERT_TRUE(state) << error;
    auto accounts = Accounts::load(test::sourceTree() / "sandbox" / "users.json", *state, error);
    ASSERT_TRUE(accounts) << error;
    constexpr double kNow = 1'765'000'000.0;
    // The clock lambda pins time to kNow, and "constant" is the signing constant that the request
    // signature below is built from.
    Api api({"constant"}, [] { return kNow; }, *accounts, *state);

    const auto served = [](const ApiCall&) { return envelope::success({{"by", "route"}}); };
    const json demo = envelope::success({{"by", "demo"}});
    api.handle("jxapi/t/publicRoute.do", served, Api::Access::Public);
    api.handle("jxapi/t/signedInRoute.do", served);
    api.answerWith("jxapi/t/publicDemo.do", demo, Api::Access::Public);
    api.answerWith("jxapi/t/signedInDemo.do", demo);
    // A route over a public demo answer keeps its own access, and the reverse.
    api.answerWith("jxapi/t/signedInRouteOverPublicDemo.do", demo, Api::Access::Public);
    api.handle("jxapi/t/signedInRouteOverPublicDemo.do", served);
    api.answerWith("jxapi/t/publicRouteOverSignedInDemo.do", demo);
    api.handle("jxapi/t/publicRouteOverSignedInDemo.do", served, Api::Access::Public);

    const struct {
        const char* path;
        const char* code;
        const char* by;
    } cases[] = {
        {"jxapi/t/publicRoute.do", "200", "route"},
        {"jxapi/t/signedInRoute.do", "401", nullptr},
        {"jxapi/t/publicDemo.do", "200", "demo"},
        {"jxapi/t/signedInDemo.do", "401", nullptr},
        {"jxapi/t/signedInRouteOverPublicDemo.do", "401", nullptr},
        {"jxapi/t/publicRouteOverSignedInDemo.do", "200", "route"},
    };
    // The timestamp is derived from kNow by this formula, and the sign is md5Hex of the constant
    // followed by that timestamp, so every case passes the signature check and only access decides
    // the answer.
    const std::string timestamp = std::to_string(static_cast<long long>((kNow + 1970.0) * 1000.0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ApiAnswer answer =
            api.answer({c.path, {}, {}, timestamp, platform::crypto::md5Hex("constant" + timestamp)});
        EXPECT_EQ(answer.body.value("code", ""), c.code);
        // Refused calls carry no data marker, so only the cases that are let through check which
        // handler answered.
        if (c.by) {
            EXPECT_EQ(answer.body["data"].value("by", ""), c.by);
        }
    }
}

}  // namespace
}  // namespace mulan::sandbox
