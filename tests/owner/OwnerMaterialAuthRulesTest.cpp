/*
 * Checks the pure owner-document rules: which title and panel kind a material-auth state selects,
 * which car id a submission uses, and how the owner state page address is built with its query
 * values percent-encoded.
 */
#include <gtest/gtest.h>

#include "owner/OwnerMaterialAuthRules.h"

namespace mulan {
namespace {

TEST(OwnerMaterialAuthRulesTest, TitleKindCarAndStatePageFollowTheirSources) {
    EXPECT_EQ(ownerdocuments::title(2), "证件资料");
    EXPECT_EQ(ownerdocuments::title(1), "证件资料");
    EXPECT_EQ(ownerdocuments::title(0), "车主认证");

    // Only state "4" gives panel kind 2; every other listed state, and an absent one, gives kind
    // 1.
    for (const auto& [state, kind] : std::vector<std::pair<std::optional<std::string>, int>>{
             {"4", 2}, {"0", 1}, {"3", 1}, {"1", 1}, {std::nullopt, 1}}) {
        EXPECT_EQ(ownerdocuments::panelKind(state), kind) << state.value_or("absent");
    }

    // The first id wins unless it is empty or absent, in which case the second is used; with both
    // absent there is no id.
    EXPECT_EQ(ownerdocuments::submittedCarId(std::string("20002"), std::string("20001")), "20002");
    EXPECT_EQ(ownerdocuments::submittedCarId(std::string(""), std::string("20001")), "20001");
    EXPECT_EQ(ownerdocuments::submittedCarId(std::nullopt, std::string("20001")), "20001");
    EXPECT_EQ(ownerdocuments::submittedCarId(std::nullopt, std::nullopt), std::nullopt);

    EXPECT_EQ(ownerdocuments::statePageAddress("https://w", std::string("10002"), std::string("1"), std::string("2")),
              "https://w/activities/ownerState/index.html?userId=10002&carownerType=1&carState=2");
    // An absent owner type becomes an empty value, and '&', '=' and '#' are encoded as %26, %3D
    // and %23 so they cannot split or end the query.
    EXPECT_EQ(ownerdocuments::statePageAddress("https://w", std::string("1&x=2"), std::nullopt, std::string("#")),
              "https://w/activities/ownerState/index.html?userId=1%26x%3D2&carownerType=&carState=%23");
}

}  // namespace
}  // namespace mulan
