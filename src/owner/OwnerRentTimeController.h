#pragma once

#include <string>

#include "owner/TimeWindowViewController.h"

namespace mulan {

// The hours of the day in which renters may pick up and return a car ("取还车时间"); the opener hands over the
// shared car record.
class OwnerRentTimeController : public TimeWindowViewController {
public:
    OwnerRentTimeController();
    std::string className() const override { return "OwnerRentTimeController"; }
};

}  // namespace mulan
