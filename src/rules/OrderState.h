#pragma once

// What each order state lets the renter and the owner see and do: list texts and buttons, the detail's bar and
// cancel button, the cancel confirmations, the time gates, the phone rules and the countdown. Plain rules on the
// order's texts as the server sends them, shared by the four order screens and by the sandbox server, which allows
// an action only where this table offers it. Nothing here knows a screen.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mulan::orderstate {

// The order state codes, as the server keeps and sends them ("orderState").
inline constexpr int kRenewalAsked = -2;    // a renewal waits for the owner's answer
inline constexpr int kRenewalToPay = -1;    // an accepted renewal waits for its rent
inline constexpr int kAwaitingOwner = 0;    // a new order waits for the owner's answer
inline constexpr int kRentToPay = 1;
inline constexpr int kDepositToPay = 2;
inline constexpr int kAwaitingPickUp = 3;
inline constexpr int kInUse = 4;
inline constexpr int kReturned = 5;         // the renter returned the car; the owner confirms
inline constexpr int kFinished = 6;         // the owner confirmed the return
inline constexpr int kExpired = 7;
inline constexpr int kCancelled = 8;
inline constexpr int kCompleted = 9;        // finished and commented on by both

enum class Role { Renter, Owner };

// A button an order's state offers. The button carries it, and the screen runs the operation of its role for it.
enum class Action {
    AgainRentCar,
    AgainChooseCar,
    PayRent,
    PayDeposit,
    ConfirmTakeCar,
    ConfirmBackCar,  // the renter's return, or the owner's confirmation of it
    ReletCar,
    Comment,
    SearchHitch,
    PayRelet,
    Accept,
    Refuse,
    AcceptRelet,
    RefuseRelet,
    ContactService,  // "客服推荐"
};

// The button's title.
std::string title(Action action);

// The fields of an order the rules read, as texts of the server ("yyyy-MM-dd HH:mm:ss" times in Beijing time).
struct OrderFacts {
    std::string orderState;
    std::string orderType;  // "2": rented by the month
    std::string byCarTime;
    std::string backCarTime;
    std::string expirationTime;
    std::string rentCommentType;
    std::string carCommentType;
    std::string insuranceMoney;
};

// The state code of a text, when it is one of the twelve known codes (-2 to 9).
std::optional<int> stateCode(std::string_view orderState);

// The list row's state text and buttons (at most two, left first). Nothing for a code that is not known.
struct ListEntry {
    std::string text;
    std::vector<Action> buttons;
};
std::optional<ListEntry> listEntry(Role role, const OrderFacts& order, double now);

// The list tab an order belongs to for a party: what its state text says of it. "进行中" (0) while the party still
// waits for or does something before the car is back; "已完成" (1) once it is back for that party (the renter's
// return reads "待评价" or "已评价" as a finished order does, while the owner still has to confirm it, "待还车");
// "已取消" (2) for expired and cancelled orders. Nothing for a code that is not known.
std::optional<int> listTab(Role role, int state);

// The detail's bottom bar: none, one full-width or two half-width buttons.
std::vector<Action> detailBar(Role role, const OrderFacts& order, double now);

// The title of the cancel button at the right of the detail's navigation bar, when the state has one.
std::optional<std::string> cancelTitle(Role role, std::string_view orderState);

// Cancelling the order's renewal rather than the order itself ("orderType" "1" of the cancel request).
bool cancelsRenewal(std::string_view orderState);

// The confirmation shown before a cancellation: the analytics event of the state (may be empty) and the message.
struct CancelConfirmation {
    std::string event;
    std::string message;
};
std::optional<CancelConfirmation> cancelConfirmation(Role role, const OrderFacts& order, double now);

// Phoning the other party from a detail: allowed, or the alert to show instead.
struct PhoneRule {
    bool allowed = false;
    std::string refusal;      // the alert's message when not allowed
    std::string shownEvent;   // reported after the press event
};
PhoneRule phoneRule(Role role, std::string_view orderState);

// The plate number is shown whole only while the car is about to be or is in the renter's hands (3 and 4).
bool showsWholePlate(std::string_view orderState);

// The "shown" analytics event of a list row's state (empty when none), and the events of a detail bar's state, one
// per button that reports its showing.
std::string listShownEvent(Role role, std::string_view orderState);
std::vector<std::string> detailBarShownEvents(Role role, std::string_view orderState);

// The comment flag of the party: its numeric value not 0. Absent or unreadable means not commented.
bool hasCommented(std::string_view commentType);

// Time gates. A time that does not read as "yyyy-MM-dd HH:mm:ss" counts as already reached.
// The deposit may be paid from 24 hours (20 days by the month) before pick-up on.
bool depositWindowOpen(std::string_view byCarTime, bool monthly, double now);
// The tip when the deposit window is not open yet.
std::string depositWindowTip(bool monthly);
// A renewal is offered while the return is more than an hour away, for a daily order.
bool renewalGateOpen(std::string_view backCarTime, std::string_view orderType, double now);
// A cancellation in states 2 and 3 costs a penalty from 24 hours before pick-up on.
bool insidePenaltyWindow(std::string_view byCarTime, double now);

// Countdowns of the lists: the states that count and the strip's label.
struct Countdown {
    std::vector<int> states;  // state codes whose rows count down while their seconds are above 0
    std::string label;
};
Countdown listCountdown(Role role);
// The seconds a row counts down from: its "expirationTime" read as a whole number, when it is a number above 0
// and the state is one that counts; else 0.
long long countdownSeconds(const Countdown& countdown, const OrderFacts& order);
// "mm:ss" with at least two digits each; minutes are not capped (6000 seconds: "100:00").
std::string formatTime(long long seconds);

// Seconds since 1970 of a Beijing-time text "yyyy-MM-dd HH:mm:ss"; nothing for any other form or a date that
// does not exist.
std::optional<double> beijingSeconds(std::string_view text);

}  // namespace mulan::orderstate
