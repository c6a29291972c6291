#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mulan {

// The state of a car's in-car device ("obdState").
enum ObdState { ObdStateInReview = 0, ObdStateShipped = 1, ObdStateActive = 2, ObdStateNotInstalled = 3 };

namespace jxbot {

// A device state text read by its leading integer; absent or not a number reads 0.
int obdStateValue(const std::optional<std::string>& obdState);

// What the application screen shows, chosen once from the delivery address and the device state.
enum class BindScreenState {
    AddressForm,   // no address yet, whatever the state says
    Waiting,       // applied: the service reviews and ships
    Activate,      // shipped: scan the device's code
    NotInstalled,  // the owner is referred to the online service
    Other,         // an address with any other state: only the top panel
};
BindScreenState bindScreenState(const std::optional<std::string>& jxbotLocation,
                                const std::optional<std::string>& obdState);

// The bottom button's title and its action code (0 save the address, 1 scan, 2 back, 3 online service); none for
// a screen without a bottom button.
struct BindButton {
    std::string title;
    int tag = 0;
};
std::optional<BindButton> bindButton(BindScreenState state);

// How many of the four steps (fill in, review, delivery, activation) are reached: 1 without an address, 3 with an
// address and a shipped device, else 2.
int reachedSteps(const std::optional<std::string>& jxbotLocation, const std::optional<std::string>& obdState);

// The delivery address form and its checks, in their order; the first that fails names its tip and the field to
// focus (None: the area picker opens instead).
struct AddressForm {
    std::string name, phone, area, detail;
};
enum class AddressField { None, Name, Phone, Detail };
struct AddressProblem {
    std::string tip;
    AddressField field = AddressField::None;
};
std::optional<AddressProblem> checkAddress(const AddressForm& form);
// The address sent: the area directly followed by the detail.
std::string joinedAddress(const AddressForm& form);

// The statistics screen's month title on opening, from today's "yyyyMMdd": "2026年03月" (leading zero kept).
std::string openingMonthTitle(const std::string& today);
// After a month was picked: "2026年3月" (the month as the picker lists it).
std::string pickedMonthTitle(int year, const std::string& month);
// The picker's years: 2014 to the current year; a clock before 2014 lists the current year alone.
std::vector<int> statisticsYears(int currentYear);
// A figure of the statistics as shown: the text read as a single-precision number, two decimals; "0.00" for a
// missing or non-numeric figure.
std::string figureText(const std::optional<std::string>& figure);
// The dial's font size: 40 on 320-point-wide screens, else 60.
double totalCostFontSize(double screenWidth);

}  // namespace jxbot
}  // namespace mulan
