#pragma once

#include <optional>
#include <string>

// When a renter may pick a car up and return it, as the precise search and the nearby entry screen propose it.
// Times are seconds since 1970 and every clock face is Beijing time, as the server's, whatever the phone's zone.
namespace mulan::RentTimeRule {

inline constexpr int kMinuteStep = 15;  // both wheels step by a quarter of an hour

// Minutes to the next quarter hour: 15 − (minute mod 15), so 1 to 15; a time on the quarter moves a whole quarter.
int minutesToNextQuarter(double now);

// The lower limit of a wheel and the time it starts at.
struct Wheel {
    double minimum = 0;
    double start = 0;
};
// Pick-up: at the earliest now + the quarter step + 1 hour (seconds are kept); the wheel starts at the chosen
// pick-up, else at now + 1 day + the quarter step.
Wheel pickUp(double now, std::optional<double> chosenPickUp);
// Return: at the earliest the chosen pick-up + 1 hour, or now + the quarter step + 2 hours without one; the wheel
// starts at the chosen return, else the chosen pick-up + 1 day, else its minimum + 2 days.
Wheel giveBack(double now, std::optional<double> chosenPickUp, std::optional<double> chosenReturn);

// A chosen time as a value label shows it: month and day, weekday and time on three lines
// ("05月20日\n星期五\n10:00").
std::string threeLineDate(double date);

}  // namespace mulan::RentTimeRule
