/*
 * Tests the web page rules. findPageCommand picks a command word and id out of an address carrying
 * the command mark. chatLinkAddress rewrites the chat link's leading scheme and appends the
 * escaped user id. The help-centre and agreement helpers build page addresses from a tab and a
 * type number.
 */
#include <gtest/gtest.h>

#include "rules/WebPageRules.h"

namespace mulan {
namespace {

TEST(WebPageRulesTest, PageCommandsTakeTheFirstWordInTableOrderAndTheWholeTextAfterId) {
    // Order matters: the first word of this table that appears in the address wins.
    const std::vector<std::string_view> words = {"CarList", "CarDetail", "Coupon"};
    struct Case {
        std::string url;
        std::optional<std::string> word;
        std::optional<std::string> id;
    };
    for (const auto& c : std::vector<Case>{
             {"htp://iOSParam/CarDetail?id=5&x=1", "CarDetail", "5&x=1"},
             {"htp://iOSParam/Coupon?from=CarList", "CarList", std::nullopt},
             {"htp://iOSParam/CarList?id=7&id=8", "CarList", "7&id=8"},
             {"htp://iOSParam/Unknown?id=1", std::nullopt, std::nullopt},
             {"https://m.example/CarDetail?id=5", std::nullopt, std::nullopt},  // no command mark
         }) {
        // The id is the whole text after the first "id=", later parameters included ("7&id=8").
        auto command = findPageCommand(c.url, words);
        EXPECT_EQ(command ? std::optional<std::string>(command->word) : std::nullopt, c.word) << c.url;
        if (command) {
            EXPECT_EQ(command->id, c.id) << c.url;
        }
    }
}

TEST(WebPageRulesTest, ChatLinksBecomeHttpsWithTheEscapedUserIdAtTheEnd) {
    // A link qualifies by matching this https page once its leading scheme is swapped; the user id
    // is percent-escaped and appended ("a&b=c d" becomes "a%26b%3Dc%20d").
    const std::string chatPage = "https://kefu.example:8443/chat/h5/index.html?sysNum=M&partnerId=";
    const std::string link = "htp://kefu.example:8443/chat/h5/index.html?sysNum=M&partnerId=";
    EXPECT_EQ(chatLinkAddress(link, chatPage, std::string("10001")),
              "https://kefu.example:8443/chat/h5/index.html?sysNum=M&partnerId=10001");
    EXPECT_EQ(chatLinkAddress(link, chatPage, std::string("a&b=c d")),
              "https://kefu.example:8443/chat/h5/index.html?sysNum=M&partnerId=a%26b%3Dc%20d");
    // With no user id, nothing is appended after the last equals sign.
    EXPECT_EQ(chatLinkAddress(link, chatPage, std::nullopt),
              "https://kefu.example:8443/chat/h5/index.html?sysNum=M&partnerId=");
    // Only the leading scheme changes.
    EXPECT_EQ(chatLinkAddress("htp://kefu.example:8443/chat?back=htp://x", chatPage, std::nullopt),
              "https://kefu.example:8443/chat?back=htp://x");
    // Each refused link differs from the chat page in its scheme, host, port or path, or is a page
    // command.
    for (const std::string other : {"https://kefu.example:8443/chat/h5/index.html",
                                    "htp://kefu.example:8443.evil.example/chat/h5/index.html",
                                    "htp://kefu.example/chat/h5/index.html", "htp://kefu.example:8443/help.html",
                                    "htp://iOSParam/Wallet"}) {
        EXPECT_FALSE(chatLinkAddress(other, chatPage, std::string("1"))) << other;
    }
    // An empty chat page address accepts no link.
    EXPECT_FALSE(chatLinkAddress(link, "", std::string("1")));
}

TEST(WebPageRulesTest, HelpTabsAndAgreementTypesMakeTheirAddresses) {
    // The tab is appended after the fixed help-centre path; with no tab the parameter stays empty.
    EXPECT_EQ(helpCentreAddress("https://w", std::string("1")), "https://w/wap/helpCenter/index.html?tab=1");
    EXPECT_EQ(helpCentreAddress("https://w", std::nullopt), "https://w/wap/helpCenter/index.html?tab=");

    // Types 97 to 104 each map to a page name; 0, 96 and 105 just outside the range map to
    // nothing.
    const std::vector<std::pair<int, std::string>> pages = {
        {97, "CarOwnerHelp.html"},    {98, "CarRentHelp.html"},          {99, "MemberAgreement.html"},
        {100, "OwnerAgreement.html"}, {101, "RentAgreement.html"},       {102, "PlatformRegular.html"},
        {103, "carOnlineAgreement.html"}, {104, "orderAgreement.html"}};
    for (const auto& [type, page] : pages) {
        auto found = agreementPage(type);
        ASSERT_TRUE(found) << type;
        EXPECT_EQ(found->page, page);
        EXPECT_FALSE(found->title.empty());
    }
    EXPECT_EQ(agreementPage(AgreementTypeMember)->title, "沐岚租车会员服务协议");
    EXPECT_EQ(agreementPage(AgreementTypeOwner)->title, "沐岚租车车主认证及车辆上线协议");
    for (int outside : {0, 96, 105}) EXPECT_FALSE(agreementPage(outside)) << outside;
}

}  // namespace
}  // namespace mulan
