#include <gtest/gtest.h>

#include <string>

#include "orders/OrderPageCommands.h"

namespace mulan::test {
namespace {

using namespace orderpage;

TEST(OrderPageCommands, OnlyNamedCommandsFromTheWebHostsPagesCount) {
    // The order page served over https from the web host; most cases come from it.
    const std::string page = "https://m.example/wap/app/order/index.html?token=t&orderId=9&type=0";
    // The cases show the rules. The command must be in the renter's set. The link must carry its
    // own parameter with a non-empty value, which may follow other parameters. The source page
    // must be https on exactly the web host. For pushH5HtmlDocuments, htmlUrl must also be https
    // on that host, and everything after htmlUrl= is its argument, including a later &from=order.
    const struct {
        const char* link;
        const char* from;
        const char* name;  // "": ignored
        const char* argument;
    } cases[] = {
        {"ios://commentOrderWithOrderId?orderId=1024", page.c_str(), "commentOrderWithOrderId", "1024"},
        {"ios://searchHitchWithOrderId?orderId=77", page.c_str(), "searchHitchWithOrderId", "77"},
        {"ios://searchHitchWithOrderId?a=1&orderId=78", page.c_str(), "searchHitchWithOrderId", "78"},
        {"ios://pushH5HtmlDocuments?htmlUrl=https://m.example/wap/help.html?tab=1&from=order", page.c_str(),
         "pushH5HtmlDocuments", "https://m.example/wap/help.html?tab=1&from=order"},
        {"ios://pushH5HtmlDocuments?htmlUrl=https://other.example/x.html?a=1", page.c_str(), "", ""},
        {"ios://pushH5HtmlDocuments?htmlUrl=http://m.example/x.html", page.c_str(), "", ""},
        {"ios://pushH5HtmlDocuments?url=https://m.example/x.html", page.c_str(), "", ""},
        {"ios://carCheckViewWithCarId?carId=5", page.c_str(), "", ""},  // the owner's, not the renter's
        {"ios://deleteEverything?orderId=1", page.c_str(), "", ""},
        {"ios://commentOrderWithOrderId", page.c_str(), "", ""},
        {"ios://commentOrderWithOrderId?orderId=", page.c_str(), "", ""},
        {"ios://?orderId=1", page.c_str(), "", ""},
        {"ios://commentOrderWithOrderId?orderId=1", "https://m.example.evil/wap/app/order/index.html", "", ""},
        {"ios://commentOrderWithOrderId?orderId=1", "http://m.example/wap/app/order/index.html", "", ""},
        {"ios://commentOrderWithOrderId?orderId=1", "", "", ""},
        {"https://m.example/wap/app/order/index.html", page.c_str(), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.link) + " from " + c.from);
        // Each case runs with the renter's command set, so the owner's carCheck command is refused
        // here.
        const auto command = accepted(c.link, c.from, "m.example", renterCommands());
        EXPECT_EQ(command ? command->name : "", c.name);
        EXPECT_EQ(command ? command->argument : "", c.argument);
    }
    // The same carCheck link passes with ownerCommands, so the command set decides, not the link.
    EXPECT_TRUE(accepted("ios://carCheckViewWithCarId?carId=5", page, "m.example", ownerCommands()));
}

TEST(OrderPageCommands, OrderAddressesCarryTheTokenOnTheWebHostOnly) {
    // The token is percent-encoded (space to %20, & to %26), so it cannot split the query. The
    // host keeps its port.
    EXPECT_EQ(orderPageAddress("m.example:8443", "/wap/app/order/index.html", "a b&c", "30101", "0"),
              "https://m.example:8443/wap/app/order/index.html?token=a%20b%26c&orderId=30101&type=0");
    EXPECT_TRUE(isOnWebHost("https://m.example:8443/x", "m.example:8443"));
    // The host is compared whole, port included, so 84430 does not match 8443. With user info
    // before @, the host is the part after it, which is not the web host.
    EXPECT_FALSE(isOnWebHost("https://m.example:84430/x", "m.example:8443"));
    EXPECT_FALSE(isOnWebHost("https://m.example@evil.example/x", "m.example"));
}

}  // namespace
}  // namespace mulan::test
