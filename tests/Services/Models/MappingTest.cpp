/*
 * Pins down how JSON answers map into the app's records and back: which JSON kinds each field
 * accepts, when a field is only left empty and when the whole record or list is refused, which
 * keys are read and written, and which warnings are logged. Probe and ProbePart give one field of
 * each kind, while the real models cover nested records, typed lists, renamed keys, the
 * search-condition factories and field counts. WarningLog replaces the log sink for the life of a
 * test so warnings land in its messages, and puts the previous sink back when it goes out of
 * scope. Records come from fromJson, fromJsonText or listFromJson and are checked through toJson,
 * which writes only the fields that hold a value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Services/Models/BookingModels.h"
#include "Services/Models/CarModels.h"
#include "Services/Models/OrderModels.h"
#include "Services/Models/SearchModels.h"
#include "Services/Models/UserModels.h"
#include "Services/Network/ApiAnswer.h"
#include "platform/base/Log.h"
#include "support/ScopedTimeZone.h"

namespace mulan {
namespace {

using nlohmann::json;
using mapping::List;
using mapping::Map;
using mapping::Text;

// A record with one field of every kind the mapping knows, so each rule can be shown on its own.
struct ProbePart : mapping::Record<ProbePart> {
    Text name;
    // A typed list: a value that is not an array of objects refuses the whole ProbePart, which the
    // table uses to show a nested record that fails.
    std::optional<std::vector<CarImgModel>> photos;
    MULAN_FIELDS(ProbePart);
};

// Every optional member is left empty when its key is absent or null; only key is registered as
// required, so a Probe without it does not build.
struct Probe : mapping::Record<Probe> {
    Text label;
    std::optional<double> amount;
    std::optional<List> items;
    std::optional<Map> extra;
    std::optional<ProbePart> part;
    std::optional<std::vector<ProbePart>> parts;
    // Read and written under the key "description", not under its own name.
    Text descriptions;
    Text key;
    MULAN_FIELDS(Probe);
};

// Registers each member under its own name as its JSON key, except descriptions, which maps to
// "description", and key, which must be present and not null for the record to build.
MULAN_RECORD(ProbePart, MULAN_FIELD(name), MULAN_FIELD(photos))
MULAN_RECORD(Probe, MULAN_FIELD(label), MULAN_FIELD(amount), MULAN_FIELD(items), MULAN_FIELD(extra),
             MULAN_FIELD(part), MULAN_FIELD(parts), MULAN_FIELD_KEY(descriptions, "description"),
             MULAN_FIELD_REQUIRED(key))

// Collects the warnings the mapping writes while a test runs.
class WarningLog {
public:
    // The sink keeps only Warn-level messages; the lambda captures this, so the WarningLog must
    // stay where it is until its destructor puts the old sink back.
    WarningLog() {
        previous_ = platform::log::setSink([this](platform::log::Level level, std::string_view message) {
            if (level == platform::log::Level::Warn) messages.emplace_back(message);
        });
    }
    // Without restoring, later log calls would reach a lambda holding a pointer to this destroyed
    // object.
    ~WarningLog() { platform::log::setSink(previous_); }
    std::vector<std::string> messages;

private:
    // The sink that was installed before this object, put back on destruction.
    platform::log::Sink previous_;
};

TEST(MappingTest, TextFieldsTakeScalarsAsTheServerMeansThem) {
    struct Case {
        json value;
        Text expected;
    };
    // Scalars become text: integers in full (the largest 64-bit unsigned value keeps all 20
    // digits), doubles with at most sixteen significant digits, so 0.1 + 0.2 reads "0.3", 200.0
    // drops its fraction and 1e20 uses exponent form, and booleans become "1" and "0". Spaces
    // inside a text are kept. Null, arrays and objects leave the field empty without refusing the
    // record.
    const std::vector<Case> cases{
        {"abc", "abc"},
        {"", ""},
        {"  0 ", "  0 "},
        {200, "200"},
        {-7, "-7"},
        {json(18446744073709551615ull), "18446744073709551615"},
        {2.5, "2.5"},
        {200.0, "200"},
        {-0.125, "-0.125"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.3333333333333333"},
        {121.4737021, "121.4737021"},
        {1e20, "1e+20"},
        {true, "1"},
        {false, "0"},
        {nullptr, std::nullopt},
        {json::array({"a"}), std::nullopt},
        {json::object({{"a", 1}}), std::nullopt},
    };
    for (const auto& c : cases) {
        // money is a Text field of CarModel; the record must build in every row, whatever the
        // value.
        auto car = CarModel::fromJson(json{{"money", c.value}});
        ASSERT_TRUE(car) << c.value.dump();
        EXPECT_EQ(car->money, c.expected) << c.value.dump();
    }
}

TEST(MappingTest, BuildsOnlyFromObjectsAndMatchesKeysExactly) {
    WarningLog warnings;
    // Only a JSON object builds a record: null, an array, a text, a number and the discarded value
    // that a non-throwing parse returns for broken input all give no record.
    for (const auto& input : {json(nullptr), json::array(), json("car"), json(5), json::parse("{", nullptr, false)})
        EXPECT_FALSE(CarModel::fromJson(input)) << input.dump();

    // An empty object still builds, with every field empty, and writes back as an empty object.
    auto empty = CarModel::fromJson(json::object());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->toJson(), json::object());

    // Keys match exactly: "Money" and "carname" fill nothing and unknown keys are dropped, while
    // paltformState matches its declared name and its number 0 is written back as the text "0".
    auto car = CarModel::fromJson(json{{"Money", "9"}, {"carname", "x"}, {"unknown", 1}, {"paltformState", 0}});
    ASSERT_TRUE(car);
    EXPECT_FALSE(car->money);
    EXPECT_FALSE(car->carName);
    EXPECT_EQ(car->paltformState, "0");
    EXPECT_EQ(car->toJson(), (json{{"paltformState", "0"}}));

    // Text that is not JSON gives no record; valid text maps as fromJson does, so the number 12 is
    // read as "12".
    EXPECT_FALSE(CarModel::fromJsonText("not json"));
    EXPECT_EQ(CarModel::fromJsonText(R"({"id": 12})")->id, "12");
}

// Each row: the JSON of a Probe, whether it builds, and what the record then writes back.
TEST(MappingTest, ConventionTable) {
    struct Case {
        const char* what;
        const char* input;
        // Holds nothing when the row expects no record at all.
        std::optional<json> written;  // nothing: no record
    };
    // The rows show that a required key that is missing or null refuses the record, but one of
    // another kind only leaves the field empty. A number field reads the leading number of a text
    // ("0.50yuan" gives 0.5) and 0 when there is none. Untyped lists, maps and nested records
    // given the wrong kind stay empty, while a typed list that is no array, or that holds a bad
    // element, refuses the whole record.
    const std::vector<Case> cases{
        {"required field present", R"({"key": ""})", json{{"key", ""}}},
        {"required field missing", R"({"label": "x"})", std::nullopt},
        {"required field null", R"({"key": null})", std::nullopt},
        {"required field of another kind still counts", R"({"key": [1]})", json::object()},
        {"null leaves a field empty", R"({"key": "k", "label": null, "part": null, "parts": null})",
         json{{"key", "k"}}},
        {"number field from a number", R"({"key": "k", "amount": 12.5})", json{{"key", "k"}, {"amount", 12.5}}},
        {"number field from a text", R"({"key": "k", "amount": "0.50yuan"})", json{{"key", "k"}, {"amount", 0.5}}},
        {"number field from a non-numeric text", R"({"key": "k", "amount": "abc"})",
         json{{"key", "k"}, {"amount", 0.0}}},
        {"untyped list as parsed", R"({"key": "k", "items": [1, "a", {"b": null}]})",
         json{{"key", "k"}, {"items", {1, "a", {{"b", nullptr}}}}}},
        {"untyped list given a text stays empty", R"({"key": "k", "items": "a,b"})", json{{"key", "k"}}},
        {"map as parsed", R"({"key": "k", "extra": {"a": [1]}})", json{{"key", "k"}, {"extra", {{"a", {1}}}}}},
        {"map given a list stays empty", R"({"key": "k", "extra": [1]})", json{{"key", "k"}}},
        {"nested record", R"({"key": "k", "part": {"name": 3}})", json{{"key", "k"}, {"part", {{"name", "3"}}}}},
        {"nested record that is a text stays empty", R"({"key": "k", "part": "p"})", json{{"key", "k"}}},
        {"nested record whose own typed list fails stays empty", R"({"key": "k", "part": {"photos": 1}})",
         json{{"key", "k"}}},
        {"typed list", R"({"key": "k", "parts": [{"name": "a"}, {}]})",
         json{{"key", "k"}, {"parts", {{{"name", "a"}}, json::object()}}}},
        {"empty typed list", R"({"key": "k", "parts": []})", json{{"key", "k"}, {"parts", json::array()}}},
        {"typed list that is no array", R"({"key": "k", "parts": {"name": "a"}})", std::nullopt},
        {"typed list with a text element", R"({"key": "k", "parts": [{"name": "a"}, "b"]})", std::nullopt},
        {"typed list with an element that fails", R"({"key": "k", "parts": [{"photos": "x"}]})", std::nullopt},
        {"renamed key", R"({"key": "k", "description": "d", "descriptions": "ignored"})",
         json{{"key", "k"}, {"description", "d"}}},
    };
    // Catches the warnings the refused rows write, so they stay out of the test output.
    WarningLog warnings;
    for (const auto& c : cases) {
        auto probe = Probe::fromJsonText(c.input);
        // A mismatch stops the test, so toJson is only compared for rows whose build outcome
        // agrees.
        ASSERT_EQ(probe.has_value(), c.written.has_value()) << c.what;
        if (probe) {
            EXPECT_EQ(probe->toJson(), *c.written) << c.what;
        }
    }
}

// Warnings name the record and field but never the input values.
TEST(MappingTest, DroppedRecordsAndListsWarnWithoutValues) {
    WarningLog warnings;
    // Refused because parts is a text; the warning must not repeat the key or the list's value.
    EXPECT_FALSE(Probe::fromJsonText(R"({"key": "secret-token-value", "parts": "also-secret"})"));
    // The record builds but drops its nested part, which still warns, as the second message.
    EXPECT_TRUE(Probe::fromJsonText(R"({"key": "k", "part": "nested-secret"})"));
    // The second element is a text, so the whole list is refused, and the warning names CarModel.
    EXPECT_FALSE(CarModel::listFromJson(json{{{"id", "1"}}, "text-secret"}));
    ASSERT_EQ(warnings.messages.size(), 3u);
    EXPECT_NE(warnings.messages[0].find("Probe.parts"), std::string::npos);
    EXPECT_NE(warnings.messages[1].find("Probe.part"), std::string::npos);
    EXPECT_NE(warnings.messages[2].find("CarModel"), std::string::npos);
    for (const auto& message : warnings.messages) EXPECT_EQ(message.find("secret"), std::string::npos) << message;

    // Fields left empty for being of the wrong kind, such as a list in a text field or a text in
    // an untyped list, log nothing; only dropped records and typed lists warn.
    warnings.messages.clear();
    EXPECT_TRUE(Probe::fromJsonText(R"({"key": "k", "label": [1], "items": "x"})"));
    EXPECT_TRUE(warnings.messages.empty());
}

TEST(MappingTest, ListsBuildWholeOrNotAtAll) {
    json cars = json::array();
    // Ids and prices are numbers here and come back as text, e.g. the tenth car's money, 100 + 9,
    // reads "109".
    for (int i = 0; i < 10; ++i) cars.push_back({{"id", i}, {"money", 100 + i}});
    auto list = CarModel::listFromJson(cars);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 10u);
    EXPECT_EQ((*list)[0].id, "0");
    EXPECT_EQ((*list)[9].money, "109");

    // Catches the warnings from the refused lists below.
    WarningLog warnings;
    // One text element among ten objects refuses the whole list, not just that element.
    cars[4] = "car";
    EXPECT_FALSE(CarModel::listFromJson(cars));
    // A null or an object in place of the array is refused too; only the empty array builds, with
    // no elements.
    EXPECT_FALSE(CarModel::listFromJson(json(nullptr)));
    EXPECT_FALSE(CarModel::listFromJson(json{{"id", 1}}));
    EXPECT_EQ(CarModel::listFromJson(json::array())->size(), 0u);
}

TEST(MappingTest, CarDetailNestsAndKeepsPhotosAsParsed) {
    WarningLog warnings;
    auto car = CarDetailModel::fromJsonText(R"({
        "id": 7, "money": 5, "isCarDoor": true, "tCarCategory": "SUV", "baseUser": null,
        "mapImages": [{"id": 1, "imgPath": "/a.jpg"}, "b.jpg", 3],
        "occupyTime": [{"date": "2024-05-01", "time": ["09:00-12:00"]}]})");
    ASSERT_TRUE(car);
    EXPECT_EQ(car->id, "7");
    EXPECT_EQ(car->money, "5");
    EXPECT_EQ(car->isCarDoor, "1");
    // tCarCategory holds a nested record, so the text "SUV" leaves it empty, and baseUser null
    // does the same.
    EXPECT_FALSE(car->tCarCategory);
    EXPECT_FALSE(car->baseUser);
    ASSERT_TRUE(car->mapImages);
    // mapImages is kept exactly as parsed, mixed kinds included; mapping it as a typed list fails
    // because of the text and number elements, though the first element maps on its own.
    EXPECT_EQ(json(*car->mapImages), json::parse(R"([{"id": 1, "imgPath": "/a.jpg"}, "b.jpg", 3])"));
    EXPECT_FALSE(CarImgModel::listFromJson(*car->mapImages));
    auto firstPhoto = CarImgModel::fromJson(car->mapImages->front());
    ASSERT_TRUE(firstPhoto);
    EXPECT_EQ(firstPhoto->imgPath, "/a.jpg");

    // occupyTime is also kept as parsed and is mapped into OccupyTimeModel records only here.
    auto days = OccupyTimeModel::listFromJson(*car->occupyTime);
    ASSERT_TRUE(days);
    EXPECT_EQ(days->at(0).date, "2024-05-01");

    auto withOwner = CarDetailModel::fromJsonText(R"({"baseUser": {"userName": "王", "id": 3}})");
    ASSERT_TRUE(withOwner && withOwner->baseUser);
    EXPECT_EQ(withOwner->baseUser->userName, "王");
    // The owner's number id 3 is written back as the text "3".
    EXPECT_EQ(withOwner->toJson()["baseUser"], (json{{"userName", "王"}, {"id", "3"}}));
}

TEST(MappingTest, OrderCarRequiresItsPictureList) {
    WarningLog warnings;
    // The nested car lacks its required tCarImages, so car stays empty while the order itself
    // still builds.
    auto order = OrderListModel::fromJsonText(R"({"id": "1", "car": {"id": "9", "carName": "x"}})");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->id, "1");
    EXPECT_FALSE(order->car);

    // A null picture list counts as missing and refuses the car.
    EXPECT_FALSE(OrderCarModel::fromJsonText(R"({"id": "9", "tCarImages": null})"));
    auto car = OrderCarModel::fromJsonText(R"({"id": "9", "tCarImages": [{"imagePic": "/p.jpg", "top": 1}]})");
    ASSERT_TRUE(car);
    EXPECT_EQ(car->tCarImages->at(0).imagePic, "/p.jpg");
    // The number 1 is read as the text "1".
    EXPECT_EQ(car->tCarImages->at(0).top, "1");
}

TEST(MappingTest, OrderDetailFailsWithATypedListThatIsNoList) {
    WarningLog warnings;
    // A typed list given a text refuses the whole detail, as does a coupon list with a number
    // element.
    EXPECT_FALSE(OrderDetailModel::fromJsonText(R"({"orderNum": "A1", "xOrders": "none"})"));
    EXPECT_FALSE(OrderDetailModel::fromJsonText(R"({"orderNum": "A1", "coupons": [{"id": 1}, 2]})"));
    // A null typed list just leaves coupons empty.
    auto detail = OrderDetailModel::fromJsonText(
        R"({"orderNum": "A1", "xOrders": [{"xOrderNum": "X1"}], "coupons": null, "shareInfo": {"wapUrl": "u"}})");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->xOrders->at(0).xOrderNum, "X1");
    EXPECT_FALSE(detail->coupons);
    EXPECT_EQ(detail->shareInfo->wapUrl, "u");
}

TEST(MappingTest, HomeRowFailsWithItsScene) {
    WarningLog warnings;
    // "%s" marks where each case puts the second scene's maps; the text is valid JSON only after
    // it is filled in.
    const char* rows = R"([{"id": "1", "templateName": "A", "tIndexScenes": [
        {"id": "s1", "maps": [{"latitude": 31.2, "longitude": 121.5}]},
        {"id": "s2", "maps": %s}]}])";
    // Fills in the placeholder, parses the text and maps the result as a list of templates.
    auto build = [&](const char* maps) {
        std::string text(rows);
        text.replace(text.find("%s"), 2, maps);
        return HomeTemplateModel::listFromJson(*mapping::parse(text));
    };
    // Empty maps build; the first scene's latitude 31.2 is read as the text "31.2".
    auto good = build("[]");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->at(0).tIndexScenes->at(0).maps->at(0).latitude, "31.2");
    // An object or a text in maps refuses the scene, which refuses the template's typed scene
    // list, the template, and with it the whole list.
    EXPECT_FALSE(build("{}"));
    EXPECT_FALSE(build("\"31.2,121.5\""));
}

TEST(MappingTest, RenamedDescriptionReadsAndWritesUnderTheServerKey) {
    // All three records read "description" and write only that key back; OrderCouponModel ignores
    // the "descriptions" key given beside it.
    for (const auto& record : {OrderCouponModel::fromJsonText(R"({"description": "满100减10", "descriptions": "x"})")
                                   ->toJson(),
                               CouponModel::fromJsonText(R"({"description": "满100减10"})")->toJson(),
                               PositionModel::fromJsonText(R"({"description": "满100减10"})")->toJson()}) {
        EXPECT_EQ(record, (json{{"description", "满100减10"}}));
    }
    EXPECT_EQ(OrderCouponModel::fromJsonText(R"({"description": "d"})")->descriptions, "d");
}

// Each screen that starts a search creates the conditions with its own values; written out, the record holds
// every field set (the empty text included) and none of the others.
TEST(MappingTest, SearchConditionsAreCreatedWithEachScreensValues) {
    // A POSIX zone eight hours ahead of UTC, in effect until the end of the test.
    test::ScopedTimeZone beijing("CST-8");
    const json precise{{"byCarTime", ""}, {"backCarTime", ""},  {"address", ""},      {"rentMoney", "0"},
                       {"rentMoney2", ""}, {"transmission", "1"}, {"peopleNumber", "1"}, {"carType", "1"}};
    // oneKey starts from precise; update overwrites rentMoney2 with "1" and adds the keys that
    // precise lacks.
    json oneKey = precise;
    oneKey.update(json{{"rentMoney2", "1"},  {"categoryId", ""},   {"subCategoryId", ""}, {"carTypeName", ""},
                       {"carBrandName", ""}, {"carConfig", ""},    {"carEmissions", "1"}});
    json nearby = oneKey;
    nearby.update(json{{"userLatitude", ""}, {"userLongitude", ""}});
    // forOwnerAnswers takes millisecond instants and sets only the two times, in minutes, so the
    // trailing 999 milliseconds of the return time vanish.
    const std::vector<std::pair<CustomSearchModel, json>> cases{
        {CustomSearchModel::forPreciseSearch(), precise},
        {CustomSearchModel::forNearbyMap(), nearby},
        {CustomSearchModel::forOneKeyRent(), oneKey},
        {CustomSearchModel::forCategory("12"), json{{"categoryId", "12"}}},
        {CustomSearchModel::forOwnerAnswers(1'765'000'800'000, 1'765'260'000'999),
         json{{"byCarTime", "2025-12-06 14:00"}, {"backCarTime", "2025-12-09 14:00"}}},
    };
    for (const auto& [made, expected] : cases) {
        EXPECT_EQ(made.toJson(), expected);
        // Mapping the written object back and writing it again gives the same object, empty texts
        // included.
        EXPECT_EQ(CustomSearchModel::fromJson(made.toJson())->toJson(), expected);
    }
}

// The owners' answers carry the request's times as the server writes them, whatever zone the phone is in.
TEST(MappingTest, OwnerAnswerTimesAreBeijingTimeInAnyPhoneZone) {
    // POSIX zones at UTC, five hours behind it and eight hours ahead; the texts must be the same
    // in each, so they cannot depend on the local zone.
    for (const char* zone : {"UTC0", "EST5", "CST-8"}) {
        test::ScopedTimeZone phone(zone);
        const auto made = CustomSearchModel::forOwnerAnswers(1'765'000'800'000, 1'765'260'000'999);
        EXPECT_EQ(made.byCarTime, "2025-12-06 14:00") << zone;
        EXPECT_EQ(made.backCarTime, "2025-12-09 14:00") << zone;
    }
}

TEST(MappingTest, CarDetailCopyCarriesOnlyTheDescriptionFields) {
    // Every text field holds its own key; the nested records and lists hold something recognisable.
    json full = json::object();
    // Each text field holds its own key name, so any value in a copy shows which field it came
    // from.
    for (auto key : CarDetailModel::fields().keys()) full[std::string(key)] = std::string(key);
    full["baseUser"] = {{"id", "u1"}};
    full["tCarCategory"] = {{"id", "c1"}};
    // These four lists take arrays of text and still build, as the round trip below requires.
    for (const char* list : {"notRentTimeMapping", "notRentDate", "occupyTime", "mapImages"})
        full[list] = json::array({list});
    auto car = CarDetailModel::fromJson(full);
    ASSERT_TRUE(car);
    // The round trip proves every declared key is read and written under exactly that name.
    ASSERT_EQ(car->toJson(), full);

    const std::vector<std::string> copied{
        "id",          "baseUser",          "transmission",     "carName",        "address",
        "longitude",   "latitude",          "plateNum",         "tCarCategory",   "carCategoryModeName",
        "carEmissions", "year",             "number",           "mileage",        "gasolineNum",
        "carConfig",   "money",             "weeklyMoney",      "insurancePic",   "insuranceLocalPic",
        "vehicleLicense", "vehicleLocalLicense", "notRentTime", "notRentTimeMapping", "notRentDate",
        "occupyTime",  "carState",          "carDesc",          "byCarInfo",      "licenseImg",
        "licenseLocalImg", "mapImages",     "holidayMoney",     "carIntentionCount", "isAutoReceived"};
    // Pins the count, so the list cannot drift unnoticed.
    ASSERT_EQ(copied.size(), 35u);
    json expected = json::object();
    for (const auto& key : copied) expected[key] = full[key];
    // The copy keeps only the listed fields; others, such as hourlyMoney, isCollect and
    // paltformState, stay empty.
    auto copy = car->copy();
    EXPECT_EQ(copy.toJson(), expected);
    EXPECT_FALSE(copy.hourlyMoney);
    EXPECT_FALSE(copy.isCollect);
    EXPECT_FALSE(copy.paltformState);
}

TEST(MappingTest, EveryDeclaredFieldIsMapped) {
    struct Count {
        const char* record;
        std::size_t fields;
        std::size_t expected;
    };
    // Declared field counts; adding or removing a field in a model must change its number here.
    const std::vector<Count> counts{
        {"CarDetailModel", CarDetailModel::fields().size(), 88},
        {"CarModel", CarModel::fields().size(), 30},
        {"CarManageModel", CarManageModel::fields().size(), 24},
        {"CustomSearchModel", CustomSearchModel::fields().size(), 19},
        {"UserModel", UserModel::fields().size(), 37},
        {"OrderListModel", OrderListModel::fields().size(), 20},
        {"OrderDetailModel", OrderDetailModel::fields().size(), 25},
        {"OrderCarModel", OrderCarModel::fields().size(), 11},
        {"OrderUserModel", OrderUserModel::fields().size(), 10},
        {"OrderXOrderModel", OrderXOrderModel::fields().size(), 13},
        {"OrderCouponModel", OrderCouponModel::fields().size(), 9},
        {"OrderPayInfoModel", OrderPayInfoModel::fields().size(), 12},
        {"PointModel", PointModel::fields().size(), 8},
        {"ZhimaInfoModel", ZhimaInfoModel::fields().size(), 7},
        {"NeedRentCarModel", NeedRentCarModel::fields().size(), 24},
        {"AKeyRentSearchCarModel", AKeyRentSearchCarModel::fields().size(), 31},
        {"CouponModel", CouponModel::fields().size(), 11},
        {"OrderCarDoorLimitAreaModel", OrderCarDoorLimitAreaModel::fields().size(), 11},
    };
    for (const auto& c : counts) EXPECT_EQ(c.fields, c.expected) << c.record;
}

// A single member read by key, of a payload or beside an answer's data, takes a value by the same rules as a record
// field.
TEST(MappingTest, MembersReadByKeyFollowTheFieldRules) {
    // One member of each kind, plus a null.
    const json payload = {{"text", "7"}, {"whole", 7}, {"half", 0.5}, {"flag", true}, {"list", json::array()},
                          {"none", nullptr}};
    struct Case {
        const char* key;
        Text text;
    };
    const Case cases[] = {{"text", "7"}, {"whole", "7"}, {"half", "0.5"}, {"flag", "1"},
                          {"list", std::nullopt}, {"none", std::nullopt}, {"absent", std::nullopt}};
    json body = payload;
    body["code"] = "500";  // a refusal still carries its members
    // Built from a body that carries the same members plus a code.
    const auto answer = ApiAnswer::fromBody(std::move(body));
    for (const auto& c : cases) {
        // textAt and field<std::string> agree: 7 gives "7", 0.5 gives "0.5" and true gives "1",
        // while a list, a null or an absent key gives nothing.
        EXPECT_EQ(mapping::textAt(payload, c.key), c.text) << c.key;
        EXPECT_EQ(answer.field<std::string>(c.key), c.text) << c.key;
    }
    // A holder that is no object gives nothing, even for a key that looks like an index.
    EXPECT_EQ(mapping::textAt(json::array({1}), "0"), std::nullopt) << "no object";
    // field<double> reads the text "7" as 7.0.
    EXPECT_EQ(answer.field<double>("text"), 7.0);
    EXPECT_EQ(answer.field<double>("absent"), std::nullopt);
    // A body that is not JSON still gives an answer, but one with no members.
    EXPECT_EQ(ApiAnswer::fromText("not json").field<std::string>("code"), std::nullopt);
}

}  // namespace
}  // namespace mulan
