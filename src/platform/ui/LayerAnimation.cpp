/*
 * Computes an animation's active time: infinite repeats give infinity; otherwise one pass, doubled
 * when reversing, times the repeats (once when zero or less).
 */
#include "platform/ui/LayerAnimation.h"

#include <cmath>
#include <limits>

namespace mulan::ui {

double LayerAnimation::activeTime() const {
    if (std::isinf(repeatCount)) return std::numeric_limits<double>::infinity();
    const double once = duration * (autoreverses ? 2 : 1);
    return once * (repeatCount > 0 ? static_cast<double>(repeatCount) : 1.0);
}

}  // namespace mulan::ui
