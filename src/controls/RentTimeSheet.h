#pragma once

#include <functional>
#include <memory>

#include "Utils/RentTimeRule.h"

namespace mulan {

class DatePickerViewActionSheet;
namespace ui {
class View;
}

// The pick-up or return sheet of the search screens: a Beijing-time wheel stepping by a quarter hour within the
// rule's limits, sliding in at the bottom of `parent`. `chosen` receives the confirmed time (whole minutes); `gone`
// runs whenever the sheet goes away (confirmed, cancelled or a tap beside it).
std::shared_ptr<DatePickerViewActionSheet> showRentTimeSheet(const std::shared_ptr<ui::View>& parent, bool pickUp,
                                                            const RentTimeRule::Wheel& wheel,
                                                            std::function<void(double date)> chosen,
                                                            std::function<void()> gone);

}  // namespace mulan
