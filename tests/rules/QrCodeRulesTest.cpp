/*
 * Tests qrcode::decide, which turns scanned text into an action plus a car id and a code. The
 * result depends on the entry screen, the screen's car, the owner's car and whether a service page
 * is open. isLink decides which texts count as links.
 */
#include <gtest/gtest.h>

#include "rules/QrCodeRules.h"

namespace mulan::qrcode {
namespace {

TEST(QrCodeRules, ATextLeadsByEntryAndContent) {
    // The two car ids differ so each case shows whose car a decision took: a home entry takes the
    // owner's car, and a JXBot entry takes the screen's car.
    const std::optional<std::string> screenCar = "20002", ownerCar = "20001", noCar;
    struct Case {
        const char* text;
        int entry;
        std::optional<std::string> owner;
        bool servicePage;
        QrAction action;
        const char* car;
        const char* code;
    };
    const Case cases[] = {
        {"https://127.0.0.1:8443/a.html", QrCodeEnterTypeHome, ownerCar, true, QrAction::OpenLink, "", "https://127.0.0.1:8443/a.html"},
        {"https://localhost:8443/merivane", QrCodeEnterTypeJXBot, ownerCar, false, QrAction::AskLink, "", "https://localhost:8443/merivane"},
        {"www.example.com", QrCodeEnterTypeCoupon, ownerCar, false, QrAction::AskLink, "", "www.example.com"},
        {"99720002001&=JXBOT", QrCodeEnterTypeCoupon, ownerCar, false, QrAction::ActivateCoupon, "", "99720002001&=JXBOT"},
        {"99720002001&=JXBOT", QrCodeEnterTypeHome, ownerCar, false, QrAction::AskBindDevice, "20001", "99720002001"},
        {"99720002001&=JXBOT", QrCodeEnterTypeHome, noCar, false, QrAction::NoCar, "", ""},
        {"997&=", QrCodeEnterTypeHome, ownerCar, false, QrAction::ShortCode, "20001", "997&="},
        {"MLXR20", QrCodeEnterTypeHome, ownerCar, false, QrAction::ActivateCoupon, "", "MLXR20"},
        {"MLXR2000000000", QrCodeEnterTypeJXBot, noCar, false, QrAction::BindDevice, "20002", "MLXR2000000"},
        {"OBD20001", QrCodeEnterTypeJXBot, noCar, false, QrAction::ShortCode, "20002", "OBD20001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.entry));
        const auto decision = decide(c.text, c.entry, screenCar, c.owner, c.servicePage);
        EXPECT_EQ(decision.action, c.action);
        EXPECT_EQ(decision.carId, c.car);
        EXPECT_EQ(decision.code, c.code);
    }
}

TEST(QrCodeRules, LinksAreHttpOrWwwWithAFullStop) {
    // "http" anywhere in the text makes a link, "see http" included.
    EXPECT_TRUE(isLink("https://m.example"));
    EXPECT_TRUE(isLink("see http"));
    EXPECT_TRUE(isLink("www.example"));
    // "www" counts only when a full stop follows it.
    EXPECT_FALSE(isLink("wwwexample"));
    EXPECT_FALSE(isLink("MLXR20"));
}

}  // namespace
}  // namespace mulan::qrcode
