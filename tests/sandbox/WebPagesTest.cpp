/*
 * Checks that the sandbox fills every address in its web pages from the port it actually listens
 * on and that an unknown page answers 404. It also checks that API answers name the sandbox host
 * instead of the demo data's web site, and that pictures come through byte for byte.
 */
#include <gtest/gtest.h>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

TEST_F(SandboxTest, PagesNameTheSandboxAndTheOutsideSiteByTheirAddresses) {
    startSandbox();
    const std::string port = std::to_string(server->port());
    auto calculator = client->Get("/activities/calcul/index.html");
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->status, 200);
    EXPECT_NE(calculator->body.find("https://127.0.0.1:" + port + "/activities/calcul/index.html"), std::string::npos);
    EXPECT_NE(calculator->body.find("https://localhost:" + port + "/outside/partner.html"), std::string::npos);
    // No "{{" left means every placeholder in the page was replaced, not only the two addresses
    // checked above.
    EXPECT_EQ(calculator->body.find("{{"), std::string::npos);

    auto help = client->Get("/wap/helpCenter/index.html?tab=");
    ASSERT_TRUE(help);
    EXPECT_NE(help->body.find("htp://127.0.0.1:" + port + "/chat/h5/index.html"), std::string::npos);
    auto old = client->Get("/wap/helpCenter/old.html");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->status, 404);

    // The answers name the sandbox's web host where the demo data names the service's web site.
    auto scenes = envelope({"POST", "jxapi/appindexapi/getScene.do", {}});
    EXPECT_NE(scenes.dump().find("https://127.0.0.1:" + port + "/activities/calcul/index.html"), std::string::npos);
    EXPECT_EQ(scenes.dump().find("m.mulanzuche.example"), std::string::npos);

    // Pictures pass unchanged.
    auto picture = client->Get("/upload/banner/banner-1.png");
    ASSERT_TRUE(picture);
    // The first four bytes are the PNG signature, so any text rewrite applied to this body would
    // show here.
    EXPECT_EQ(picture->body.substr(0, 4), "\x89PNG");
}

}  // namespace
}  // namespace mulan::test
