#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The rent-date calendar. The opener sets its title, modes, the car and the block that receives the chosen date
// and time; the calendar closes itself before it calls the block.
class CalendarHomeViewController : public AbsViewController {
public:
    // The chosen date ("yyyy-MM-dd") and the chosen date and time ("yyyy-MM-dd HH:mm").
    using CalendarBlock = std::function<void(const std::string& date, const std::string& dateTime)>;

    CalendarHomeViewController() = default;
    std::string className() const override { return "CalendarHomeViewController"; }
    void viewDidLoad() override {
        setTitle(calendartitle);
        AbsViewController::viewDidLoad();
    }

    std::string calendartitle;
    int calendarSelectetType = 0;  // 0: a date, then a time
    std::optional<CarDetailModel> receiveCarModel;
    int calendarEnterType = 0;  // 0: from the car detail
    int indexRow = 0;           // 1: the pick-up time is chosen
    int notRentToDay = 0;       // days shown
    std::optional<std::string> toDateforString;
    CalendarBlock calendarblock;
};

}  // namespace mulan
