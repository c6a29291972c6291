/*
 * Tests the booking rules that decide whether an order may be submitted, the texts they format,
 * and the row lists the order form is built from. Each test builds a car model or quote, turns
 * date-time text into timestamps through ZRCalendarLogic, and compares the refusal text, formatted
 * text or row layout with the expected value. Table-driven cases print their inputs on failure so
 * the broken boundary is named. The layout helper flattens a row list into short id names, so a
 * whole section order is checked in one assertion.
 */
#include "booking/OrderCommitRules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Utils/ZRCalendarLogic.h"
#include "support/ScopedTimeZone.h"

namespace mulan {
namespace {

using nlohmann::json;

// Dereferences the parsed optional unchecked, so every literal passed here must be text the parser
// accepts; the values are used as seconds, as the +59 and the rent lengths below show.
double orderAt(const char* text) { return *ZRCalendarLogic::dateFromString(text); }

// A car not for rent on 3 May 2016 and taken on 2 May from 08:00 to 18:00.
CarDetailModel unavailableCar() {
    CarDetailModel car;
    // "not a day" cannot be read as a date; the cases below still refuse 3 May, so an unreadable
    // entry must not stop the check of the readable ones.
    car.notRentDate = mapping::List{"2016-05-03", "not a day"};
    // The first span's start carries seconds and its return does not; the second span has an
    // unreadable start, and the passing cases outside 2 May show it is skipped rather than
    // matched.
    car.notRentTimeMapping =
        mapping::List{json{{"byCarTime", "2016-05-02 08:00:00"}, {"backCarTime", "2016-05-02 18:00"}},
                      json{{"byCarTime", "bad"}, {"backCarTime", "2016-05-01 00:00"}}};
    return car;
}

TEST(OrderCommitRulesTest, SubmissionChecksInOrderAtTheirBoundaries) {
    // A US eastern zone with daylight saving shows that the day boundaries the rules use do not
    // follow the process's local zone.
    test::ScopedTimeZone zone{"EST5EDT,M3.2.0,M11.1.0"};  // the days are Beijing days in any zone
    const double now = orderAt("2016-04-30 12:00");
    const CarDetailModel car = unavailableCar();
    const char* notRentable = OrderCommitRules::kNotRentable;
    // The rows walk the checks in the order the rules apply them: pick-up not before now, return
    // after pick-up, at most 20 days, days not for rent, then taken spans. Each row sits just on
    // one side of one boundary; 4 May 10:00 to 24 May 10:00 is exactly 20 × 86400 s and passes,
    // while 15 minutes more is refused.
    const struct {
        const char* begin;
        const char* end;
        const char* refusal;  // nullptr: passes
    } cases[] = {
        {"2016-04-30 11:59", "2016-04-29 10:00", "取车时间必须晚于当前时间"},  // the first check wins
        {"2016-04-30 12:00", "2016-04-30 12:00", "还车时间必须大于取车时间"},  // a pick-up equal to now passes
        {"2016-05-04 10:00", "2016-05-24 10:00", nullptr},                      // exactly 20 days
        {"2016-05-04 10:00", "2016-05-24 10:15", "用车时间不能超过20天"},
        {"2016-05-01 10:00", "2016-05-03 00:00", notRentable},  // a return at midnight of the day is refused
        {"2016-05-03 23:45", "2016-05-04 10:00", notRentable},
        {"2016-05-04 00:00", "2016-05-05 10:00", nullptr},
        {"2016-05-02 17:00", "2016-05-02 20:00", notRentable},  // pick-up within the span
        {"2016-05-01 10:00", "2016-05-02 08:00", notRentable},  // return on its start
        {"2016-05-02 07:00", "2016-05-02 18:00", notRentable},
        {"2016-05-02 06:00", "2016-05-02 07:59", nullptr},
        {"2016-05-02 18:15", "2016-05-02 23:00", nullptr},
    };
    for (const auto& c : cases) {
        const auto refusal = OrderCommitRules::submissionRefusal(orderAt(c.begin), orderAt(c.end), now, car);
        // value_or turns the optional refusal into text, so a pass and a refusal compare in one
        // assertion and the streamed times name the failing case.
        EXPECT_EQ(refusal.value_or("passes"), c.refusal ? c.refusal : "passes") << c.begin << " → " << c.end;
    }
    // A span that encloses the taken one; the seconds of the times play no part.
    CarDetailModel onlySpan;
    // Only the taken spans are kept, so this refusal can come only from 2 May 08:00–18:00 lying
    // wholly inside the asked 1–4 May.
    onlySpan.notRentTimeMapping = unavailableCar().notRentTimeMapping;
    EXPECT_EQ(OrderCommitRules::submissionRefusal(orderAt("2016-05-01 10:00"), orderAt("2016-05-04 10:00"), now, onlySpan),
              notRentable);
    // With no days and no spans on the car, the same request passes even with a return 59 s past
    // the minute.
    EXPECT_FALSE(OrderCommitRules::submissionRefusal(orderAt("2016-05-01 10:00"), orderAt("2016-05-04 10:00") + 59, now,
                                                     CarDetailModel{}));
}

TEST(OrderCommitRulesTest, DaysNotForRentAreReadAsDatesWhateverTheirPadding) {
    const double now = orderAt("2016-04-30 12:00");
    // The same day with and without zero padding must give the same answers; the message on the
    // second check shows why a text comparison would fail.
    for (const char* day : {"2016-05-03", "2016-5-3", "2016-05-3"}) {
        CarDetailModel car;
        car.notRentDate = mapping::List{day};
        EXPECT_EQ(OrderCommitRules::submissionRefusal(orderAt("2016-05-02 10:00"), orderAt("2016-05-03 09:00"), now, car),
                  OrderCommitRules::kNotRentable)
            << day;
        EXPECT_FALSE(OrderCommitRules::submissionRefusal(orderAt("2016-05-04 10:00"), orderAt("2016-05-10 09:00"), now, car))
            << day << ": \"2016-5-3\" is no later than \"2016-05-10\" as a date";
    }
}

TEST(OrderCommitRulesTest, AnExtensionRunsOnFromItsOwnReturnAndAMonthlyOrderFromItsQuotedOne) {
    const double now = orderAt("2016-04-30 12:00");
    const CarDetailModel car = unavailableCar();
    const char* notRentable = OrderCommitRules::kNotRentable;
    // The taken span is the order's own up to 18:00: its extension may start there, a new order may not.
    const double ownReturn = orderAt("2016-05-02 18:00");
    // With the extension flag a pick-up exactly at the taken span's end passes; the check below
    // shows a minute earlier is still refused, so the flag admits only the order's own return
    // time.
    EXPECT_FALSE(OrderCommitRules::submissionRefusal(ownReturn, orderAt("2016-05-02 23:00"), now, car, true));
    EXPECT_EQ(OrderCommitRules::submissionRefusal(ownReturn, orderAt("2016-05-02 23:00"), now, car, false), notRentable);
    EXPECT_EQ(OrderCommitRules::submissionRefusal(orderAt("2016-05-02 17:59"), orderAt("2016-05-02 23:00"), now, car, true),
              notRentable);

    // A monthly order is not held to the 20-day limit, as the 30-day case passes. Without a quoted
    // return the pick-up at now passes, while the same pick-up quoted to 30 May is refused because
    // 3 May falls inside it.
    const struct {
        const char* begin;
        const char* end;  // nullptr: no quoted return yet
        const char* refusal;
    } monthly[] = {
        {"2016-04-30 11:45", nullptr, "取车时间必须晚于当前时间"},
        {"2016-04-30 12:00", nullptr, nullptr},
        {"2016-05-04 10:00", "2016-06-03 10:00", nullptr},  // over 20 days is a monthly order's nature
        {"2016-04-30 12:00", "2016-05-30 12:00", notRentable},
    };
    for (const auto& c : monthly) {
        // A null end stands for "no quoted return yet" and becomes an empty optional.
        const auto end = c.end ? std::optional<double>(orderAt(c.end)) : std::nullopt;
        const auto refusal = OrderCommitRules::monthlyRefusal(orderAt(c.begin), end, now, car);
        EXPECT_EQ(refusal.value_or("passes"), c.refusal ? c.refusal : "passes") << c.begin;
    }
}

TEST(OrderCommitRulesTest, RentLengthAndPriceTexts) {
    // 86400 + 7200 + 1800 + 59 is 1 day 2 h 30 min 59 s; the leftover seconds are dropped, not
    // rounded, and zero and negative lengths both give all zeros.
    EXPECT_EQ(OrderCommitRules::rentTimeText(86400 + 2 * 3600 + 30 * 60 + 59), "1天2时30分");
    EXPECT_EQ(OrderCommitRules::rentTimeText(20 * 86400), "20天0时0分");
    EXPECT_EQ(OrderCommitRules::rentTimeText(0), "0天0时0分");
    EXPECT_EQ(OrderCommitRules::rentTimeText(-900), "0天0时0分");

    // Amounts get two decimals with 376.005 rounding up to 376.01; a missing amount or text that
    // is not a number gives "--".
    EXPECT_EQ(OrderCommitRules::yuan("300"), "300.00元");
    EXPECT_EQ(OrderCommitRules::yuan("376.005"), "376.01元");
    EXPECT_EQ(OrderCommitRules::yuan(std::nullopt), "--") << "an amount not sent is no 0.00";
    EXPECT_EQ(OrderCommitRules::yuan("免费"), "--");

    // A discount above zero gives the success title with the amount in whole yuan, 499.5 becoming
    // 500, whatever the way. A zero or missing discount gives the already-reduced title for way 1
    // or 2, and the offer title for way 0 or none.
    const struct {
        mapping::Text discount;
        mapping::Text way;
        const char* title;
    } deposits[] = {
        {"500", std::nullopt, "租车押金       (成功减免500元)"},
        {"499.5", "2", "租车押金       (成功减免500元)"},
        {"0", "2", "租车押金       (已减免0元)"},
        {std::nullopt, "1", "租车押金       (已减免0元)"},
        {"0", "0", "租车押金       (可减免押金>>)"},
        {std::nullopt, std::nullopt, "租车押金       (可减免押金>>)"},
    };
    for (const auto& d : deposits) {
        OrderInfoModel quote;
        quote.discountDeposit = d.discount;
        EXPECT_EQ(OrderCommitRules::depositTitle(quote, d.way), d.title) << d.discount.value_or("none");
    }
}

TEST(OrderCommitRulesTest, RowsHaveADeliverySectionOnlyForCarsThatDeliver) {
    CarDetailModel car;
    car.carName = "大众 朗逸";
    car.plateNum = "京A·3K721";
    // "1" adds the delivery section, making six sections and moving the fee section from index 4
    // to 5.
    car.isCarDoor = "1";
    const auto withDelivery = OrderCommitRules::initialRows(car).sections();
    ASSERT_EQ(withDelivery.size(), 6u);
    // The title is the name, a space, then the plate with all but its first two and last
    // characters starred; without a name only the space stays before the plate.
    EXPECT_EQ(withDelivery[0][0].title, "大众 朗逸 京A*****1");
    EXPECT_EQ(withDelivery[4][1].title, "需要送车上门");
    EXPECT_EQ(withDelivery[5][2].title, "租车押金       (可减免押金>>)");
    car.isCarDoor = "0";
    car.carName.reset();
    const auto without = OrderCommitRules::initialRows(car).sections();
    ASSERT_EQ(without.size(), 5u);
    EXPECT_EQ(without[4][2].content, "0元");
    EXPECT_EQ(without[0][0].title, " 京A*****1");
    // The initial error row is 30 high with no texts.
    EXPECT_EQ(without[1][0], (OrderRow{OrderRowKind::Error, OrderRowId::Error, 30}));
}

// The ids of the rows, section by section ("|" between sections).
std::string layout(const OrderRows& rows) {
    // at() throws for an id missing here, so every new row id must be named in this map before a
    // layout holding it is compared.
    static const std::map<OrderRowId, const char*> kNames{
        {OrderRowId::Car, "car"}, {OrderRowId::TimesHeader, "times"}, {OrderRowId::PickUp, "pickUp"},
        {OrderRowId::GiveBack, "giveBack"}, {OrderRowId::Months, "months"}, {OrderRowId::RentLength, "length"},
        {OrderRowId::Error, "error"}, {OrderRowId::Message, "message"}, {OrderRowId::PriceHeader, "prices"},
        {OrderRowId::Rent, "rent"}, {OrderRowId::FuelExplain, "fuel"}, {OrderRowId::InsuranceHeader, "insurances"},
        {OrderRowId::Insurer, "insurer"}, {OrderRowId::Insurance, "insurance"}, {OrderRowId::DeliveryHeader, "deliveries"},
        {OrderRowId::Delivery, "delivery"}, {OrderRowId::DeliveryPlace, "place"}, {OrderRowId::DeliveryFee, "fee"},
        {OrderRowId::FeesHeader, "fees"}, {OrderRowId::Total, "total"}, {OrderRowId::Deposit, "deposit"},
        {OrderRowId::Agreement, "agreement"}};
    std::string text;
    for (const auto& section : rows.sections()) {
        if (!text.empty()) text += "|";
        for (std::size_t i = 0; i < section.size(); ++i) text += (i ? " " : "") + std::string(kNames.at(section[i].id));
    }
    return text;
}

TEST(OrderCommitRulesTest, EachOrderHasItsRowsAndEveryRowIsFoundWhereItStands) {
    CarDetailModel delivering;
    delivering.isCarDoor = "1";
    // Pieces shared by the expected layouts; each begins with the section separator.
    const std::string common = "|error message|prices rent fuel|insurances insurer insurance";
    const std::string fees = "|fees total deposit agreement";
    const std::string delivery = "|deliveries delivery";
    OrderRows withPlace = OrderCommitRules::initialRows(delivering);
    // Place then fee are inserted after Delivery in turn, so both stay in the delivery section in
    // that order.
    withPlace.insertAfter(OrderRowId::Delivery, OrderCommitRules::deliveryPlaceRow(std::nullopt));
    withPlace.insertAfter(OrderRowId::DeliveryPlace, OrderCommitRules::deliveryFeeRow("30"));
    OrderRows quotedMonth = OrderCommitRules::monthlyRows(delivering);
    // A quoted monthly order shows its return between the months row and the rent length.
    quotedMonth.insertBefore(OrderRowId::RentLength, OrderCommitRules::valueRow(OrderRowId::GiveBack, "还车时间", ""));
    const struct {
        const char* name;
        OrderRows rows;
        std::string layout;
    } cases[] = {
        {"daily", OrderCommitRules::initialRows(CarDetailModel{}),
         "car times pickUp giveBack length" + common + fees},
        {"daily with delivery", OrderCommitRules::initialRows(delivering),
         "car times pickUp giveBack length" + common + delivery + fees},
        {"delivery asked for", withPlace,
         "car times pickUp giveBack length" + common + delivery + " place fee" + fees},
        {"extension", OrderCommitRules::extensionRows(),
         "car times pickUp giveBack length|error|rent fuel|insurances insurer insurance" + fees},
        {"monthly", OrderCommitRules::monthlyRows(CarDetailModel{}), "car times pickUp months length" + common + fees},
        {"monthly quoted, with delivery", quotedMonth,
         "car times pickUp months giveBack length" + common + delivery + fees},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layout(c.rows), c.layout) << c.name;
        const auto& sections = c.rows.sections();
        for (std::size_t section = 0; section < sections.size(); ++section) {
            for (std::size_t row = 0; row < sections[section].size(); ++row) {
                // find must return the section and row where each id actually sits, for every row
                // of every case.
                const RowPlace place{static_cast<long>(section), static_cast<long>(row)};
                EXPECT_EQ(c.rows.find(sections[section][row].id), place) << c.name << " " << section << "," << row;
            }
        }
    }
    EXPECT_EQ(OrderCommitRules::initialRows(CarDetailModel{}).find(OrderRowId::Delivery), std::nullopt);
    // The delivery section is header, delivery, place, fee, so the fee is row 3 of section 4.
    EXPECT_EQ(withPlace.find(OrderRowId::DeliveryFee), (RowPlace{4, 3}));
    EXPECT_EQ(withPlace.find(OrderRowId::Deposit), (RowPlace{5, 2}));
    EXPECT_EQ(OrderCommitRules::initialRows(CarDetailModel{}).find(OrderRowId::Deposit), (RowPlace{4, 2}));
}

TEST(OrderCommitRulesTest, RowsKeepTheirKindAndHeightAsTheirTextsChange) {
    OrderRows rows = OrderCommitRules::initialRows(CarDetailModel{});
    for (const auto& section : rows.sections()) {
        for (const auto& row : section) {
            // In a fresh list only Value and Agreement rows are 44 high; every other kind is 30.
            EXPECT_EQ(row.height, row.kind == OrderRowKind::Value || row.kind == OrderRowKind::Agreement ? 44 : 30)
                << row.title;
        }
    }
    // Showing an error sets it as the content, sets the final flag and raises the height to 44;
    // hiding it restores the fresh 30-high empty row.
    rows.showError("还车时间必须大于取车时间");
    EXPECT_EQ(*rows.row(OrderRowId::Error),
              (OrderRow{OrderRowKind::Error, OrderRowId::Error, 44, "", "还车时间必须大于取车时间", true}));
    rows.hideError();
    EXPECT_EQ(*rows.row(OrderRowId::Error), (OrderRow{OrderRowKind::Error, OrderRowId::Error, 30}));
    // After setTexts the row equals a fresh value row with the same id and texts.
    rows.setTexts(OrderRowId::Total, "总费用", "12.00元");
    EXPECT_EQ(*rows.row(OrderRowId::Total), OrderCommitRules::valueRow(OrderRowId::Total, "总费用", "12.00元"));
    // A row the list does not have is neither changed nor added.
    const std::string before = layout(rows);
    // The first two calls name rows this list lacks, and the third would add a second GiveBack;
    // none of them changes the layout.
    rows.setTexts(OrderRowId::DeliveryFee, "送车费用", "30.00元");
    rows.insertAfter(OrderRowId::Delivery, OrderCommitRules::deliveryPlaceRow(std::nullopt));
    rows.insertAfter(OrderRowId::PickUp, OrderCommitRules::valueRow(OrderRowId::GiveBack, "还车时间", ""));
    EXPECT_EQ(layout(rows), before);
}

}  // namespace
}  // namespace mulan
