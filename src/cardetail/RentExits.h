#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "cardetail/CarDetailRules.h"

namespace mulan {

class AbsViewController;

// Where the rent decision leads from a car screen: the login, the renter's documents, the state page, the alerts
// about the own car and the licence, or the daily or monthly order with the car and its dates.
struct RentExits {
    CarDetailModel car;
    std::vector<double> allDayNotRentDates, partTimeNotRentDates;
    std::optional<std::string> preBackCarTime;
    bool isLongRent = false;

    // Goes where `step` leads, pushing over `from`.
    void perform(AbsViewController& from, CarDetailRules::RentStep step) const;
    void jumpToRentAuthVC(AbsViewController& from) const;
    void jumpAtuthTipVC(AbsViewController& from) const;
    void jumpCommitOrder(AbsViewController& from) const;
};

}  // namespace mulan
