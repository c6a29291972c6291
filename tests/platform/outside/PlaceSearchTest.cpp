/*
 * Tests place search, reverse geocoding and the geocoder against the simulated map services, which
 * the fixture loads from the sandbox places.json. PlaceRecorder keeps each keyword or around
 * answer as its list of place names. It also keeps each reverse-geocoding answer whole and counts
 * failures. No answer comes inside a search call; each one arrives when the run loop runs until
 * idle. It goes to whichever delegate is set at that moment.
 */
#include <gtest/gtest.h>

#include "platform/base/Files.h"
#include "platform/outside/Maps.h"
#include "support/AppHarness.h"
#include "support/SourceTree.h"

namespace mulan {
namespace {

using namespace platform;

// A place without a name is recorded as "?", so each answer keeps its length.
struct PlaceRecorder : PlaceSearchDelegate {
    std::vector<std::vector<std::string>> answers;  // the names of each answer's places
    std::vector<ReGeocode> addresses;
    int failures = 0;
    void onPOISearchDone(PlaceSearch&, const PlaceSearchResponse& response) override {
        std::vector<std::string> names;
        for (const auto& place : response.pois) names.push_back(place.name.value_or("?"));
        answers.push_back(names);
    }
    void onReGeocodeSearchDone(PlaceSearch&, const ReGeocodeRequest&, const ReGeocode& response) override {
        addresses.push_back(response);
    }
    void didFailWithError(PlaceSearch&, const SearchError&) override { ++failures; }
};

class PlaceSearchTest : public ::testing::Test {
protected:
    PlaceSearchTest() {
        const auto text = files::read(test::sourceTree() / "sandbox" / "places.json");
        // Fails the test without stopping it if the file is missing or cannot be loaded.
        EXPECT_TRUE(text && maps.loadPlaces(*text));
        search->setDelegate(recorder);
    }

    static constexpr Coordinate kWangjing{39.996794, 116.480881};
    test::AppHarness harness;
    SimulatedMapServices& maps = SimulatedMapServices::installed();
    std::shared_ptr<PlaceSearch> search = std::make_shared<PlaceSearch>();
    std::shared_ptr<PlaceRecorder> recorder = std::make_shared<PlaceRecorder>();
};

TEST_F(PlaceSearchTest, KeywordsMatchNameOrAddressInACityThePlacesCityBeginsWith) {
    search->keywordsSearch({"Jack", "北京", 1, true});
    search->keywordsSearch({"望京街", "北京", 1, true});  // in the address
    search->keywordsSearch({"Jack", "上海", 1, true});
    search->keywordsSearch({"人民", "", 1, true});  // no city: everywhere
    EXPECT_TRUE(recorder->answers.empty()) << "answers come later";
    harness.runLoop().runUntilIdle();
    using Names = std::vector<std::vector<std::string>>;
    // In order: Jack matches one name in a city starting with 北京, and 望京街 matches two addresses.
    // Jack has no match in 上海, which gives an empty answer, and an empty city searches every
    // place.
    EXPECT_EQ(recorder->answers, (Names{{"Jack's咖啡(国贸店)"}, {"望京SOHO", "望京国际商业中心"}, {}, {"人民广场"}}));
}

TEST_F(PlaceSearchTest, AroundAPositionWithinTheRadiusNearestFirst) {
    // Both searches start from one point: within 3000 m four places come back nearest first, and
    // within 100 m only the nearest remains.
    search->aroundSearch({{39.9935, 116.4745}, 3000, 1, true});
    search->aroundSearch({{39.9935, 116.4745}, 100, 1, true});
    harness.runLoop().runUntilIdle();
    ASSERT_EQ(recorder->answers.size(), 2u);
    EXPECT_EQ(recorder->answers[0],
              (std::vector<std::string>{"望京凯德MALL", "望京国际商业中心", "望京SOHO", "阜通地铁站"}));
    EXPECT_EQ(recorder->answers[1], (std::vector<std::string>{"望京凯德MALL"}));
}

TEST_F(PlaceSearchTest, AnswersGoToTheDelegateOfTheMomentAndFailuresAreReported) {
    search->keywordsSearch({"望京", "北京"});
    // Clearing the delegate before the run loop runs drops the pending answer. It is not kept for
    // a later delegate.
    search->setDelegate({});  // detached before the answer: it is dropped
    harness.runLoop().runUntilIdle();
    EXPECT_TRUE(recorder->answers.empty());

    search->setDelegate(recorder);
    // With searchFailure set, the around search reports through didFailWithError instead of an
    // answer.
    maps.searchFailure = SearchError{1800, "network"};
    search->aroundSearch({kWangjing});
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(recorder->failures, 1);
}

TEST_F(PlaceSearchTest, ReverseGeocodingKeepsTheCityAndAddsTheNearestStreetAndThePlacesAround) {
    // The configured address supplies the city. A point near the loaded places adds the nearest
    // street, a full formatted address and nearby places. A point with nothing near returns the
    // configured address unchanged.
    maps.address = ReGeocode{"北京市北京市", {"北京市", "北京市"}};
    search->reGeocodeSearch({{39.9969, 116.4809}, 1000, true});
    search->reGeocodeSearch({{40.5, 117.5}, 1000, true});  // nothing near: the city answer alone
    harness.runLoop().runUntilIdle();
    ASSERT_EQ(recorder->addresses.size(), 2u);
    const ReGeocode& near = recorder->addresses[0];
    EXPECT_EQ(near.addressComponent.city, "北京市");
    EXPECT_EQ(near.addressComponent.streetNumber.street, "望京街");
    EXPECT_EQ(near.formattedAddress, "北京市朝阳区望京街10号");
    ASSERT_FALSE(near.pois.empty());
    EXPECT_EQ(near.pois.front().name, "望京SOHO");
    EXPECT_EQ(recorder->addresses[1].formattedAddress, "北京市北京市");
    EXPECT_TRUE(recorder->addresses[1].pois.empty());
}

TEST_F(PlaceSearchTest, TheGeocoderNamesTheNearestPlaceWithinAKilometreElseFails) {
    Geocoder geocoder;
    std::vector<std::string> names;
    int errors = 0;
    auto answer = [&](const std::vector<Placemark>& marks, const SearchError* error) {
        if (error) ++errors;
        for (const auto& mark : marks) names.push_back(mark.name);
    };
    // The first point lies near a loaded place and yields that place's full address as the only
    // name. {0, 0} has nothing within a kilometre and yields one error and no names.
    geocoder.reverseGeocodeLocation({39.9087, 116.4605}, answer);
    geocoder.reverseGeocodeLocation({0, 0}, answer);
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(names, std::vector<std::string>{"中国北京市朝阳区建国门外大街1号"});
    EXPECT_EQ(errors, 1);
}

TEST_F(PlaceSearchTest, TheDemoPlacesHoldTheFixedOnesAndAreLoadedOnlyWhenWellFormed) {
    auto count = [&](const std::string& city) {
        return std::count_if(maps.places.begin(), maps.places.end(),
                             [&](const SimulatedPlace& p) { return p.place.city == city; });
    };
    // These are lower bounds only, so the sandbox file may grow. Exactly one place has Jack in its
    // name.
    EXPECT_GE(count("北京市"), 12);
    EXPECT_GE(count("上海市"), 2);
    EXPECT_GE(count("广州市"), 2);
    const auto jack = std::count_if(maps.places.begin(), maps.places.end(), [](const SimulatedPlace& p) {
        return p.place.name->find("Jack") != std::string::npos;
    });
    EXPECT_EQ(jack, 1);
    const auto before = maps.places.size();
    // Rejected input leaves the loaded places untouched, which the unchanged count shows.
    EXPECT_FALSE(maps.loadPlaces("{\"name\": 1}"));
    EXPECT_FALSE(maps.loadPlaces("not json"));
    EXPECT_EQ(maps.places.size(), before);
}

}  // namespace
}  // namespace mulan
