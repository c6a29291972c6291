#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/CarCatalogue.h"

namespace mulan::sandbox {

class Accounts;
class OrderStore;

// "yyyy-MM-dd" of a Beijing day number (days since 1970-01-01), and the day number of a real "yyyy-MM-dd" date.
std::string bookingDayText(long long day);
std::optional<long long> realDay(const std::string& text);

// The car's not-rentable days as Beijing day numbers: the owner's saved ones, else the catalogue's.
std::vector<long long> notRentDays(const CarCatalogue::Entry& entry, const OrderStore& store, double now);
// The catalogue's not-rentable days of the car (offsets after today) as Beijing day numbers.
std::vector<long long> catalogueNotRentDays(const CarCatalogue::Entry& entry, double now);

// Booking by the day over the sandbox's order store (OrderStore.h): the quote ("orderInfo.do"), the
// order ("addOrder.do"), a car's delivery fee and area, and the owner's not-rentable days. Amounts are kept in fen
// and times in Beijing time.
void registerBookingRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                           const std::shared_ptr<OrderStore>& store);

// The car record of a car answer with the owner's saved days and the live orders' spans: "occupyTime" gets each day
// an order touches ({"date", "time": ["HH:mm-HH:mm"]}), "notRentTimeMapping" each order's span.
void showBookings(nlohmann::json& car, const CarCatalogue::Entry& entry, OrderStore& store, double now);

// A priced span of a car: rent per day begun at the car's day price, insurance, delivery when asked for and offered,
// and the deposit less the renter's reduction.
struct BookingQuote {
    const CarCatalogue::Entry* car = nullptr;
    double start = 0, end = 0;
    long long days = 0;
    bool carDoor = false;
    std::int64_t rentFen = 0, insuranceFen = 0, carDoorFen = 0, depositFen = 0, discountFen = 0, totalFen = 0;
    std::string discountDeposit;
};

// What may differ between the daily, monthly and renewal quotes: the longest span, and the order whose own time a
// renewal may run on from.
struct BookingQuoteRules {
    double longest = 20 * 86400.0;
    std::string exceptOrderId;
    bool checksTaken = true;  // the car's not-rentable days and other orders
};

// The quote of "carId", "byCarTime" to "backCarTime" and "isCarDoor" of the call, with the checks in order (car,
// own car, time format, return after pick-up, pick-up to come, longest span, the car free); else the refusal.
std::variant<nlohmann::json, BookingQuote> bookingQuote(const ApiCall& call, const std::string& userId,
                                                        const Accounts& accounts, const CarCatalogue& catalogue,
                                                        OrderStore& store, const BookingQuoteRules& rules = {});
// The quote's "data" as "orderInfo.do" answers it.
nlohmann::json bookingQuoteRecord(const BookingQuote& quote);
// Books the quoted span for the renter as an order of `orderType` ("1" by the day, "2" by the month) with the call's
// city, message and delivery place, the owner to answer within 30 minutes: the "orderId" answer, else the refusal
// (delivery asked for without a place, or the car taken meanwhile).
nlohmann::json addBookedOrder(const ApiCall& call, const std::string& userId, const BookingQuote& quote,
                              OrderStore& store, const std::string& orderType = "1");
// "yyyy-MM-dd HH:mm" of an instant in Beijing time.
std::string beijingMinuteText(double seconds);
// Whether a not-rentable day of the car, an hour its calendar marks as occupied or a live order other than
// `exceptOrderId` (up to its renewal's return) meets the span.
bool carTakenBetween(const CarCatalogue::Entry& car, OrderStore& store, double start, double end, double now,
                     const std::string& exceptOrderId = {});
// Whether [start, end) meets one of the car's occupied spans ("该天09:00-18:00不可租用" on its calendar), the days
// counted from `today` (a Beijing day number). The one reading of those hours: the search, the booking, a renewal
// and one-key rent all ask here.
bool meetsOccupiedHours(const CarCatalogue::Entry& car, double start, double end, long long today);

}  // namespace mulan::sandbox
