#pragma once

#include <memory>
#include <string>

#include "platform/ui/Control.h"

namespace mulan::ui {
class View;
}

namespace mulan {

// The header of a month of bills or of withdrawal records: the month's title ("本月" for the current one) on a grey
// strip with a light rule along its bottom, as a button tagged 100 plus the section, whose tap folds or unfolds the
// month.
std::shared_ptr<ui::View> monthSectionHeader(double width, const std::string& title, long section, const void* target,
                                             ui::Control::Action action);

}  // namespace mulan
