/*
 * Works out the colour a gradient gives at a share of its line, and the colour a fill gives at a
 * point in its box. GradientFill maps the gradient's unit-square ends into the box, projects the
 * point onto that line and hands the share to LinearGradient::colorAt.
 */
#include "platform/ui/Gradient.h"

#include <algorithm>

namespace mulan::ui {

double LinearGradient::location(std::size_t index) const {
    if (index < locations.size()) return std::clamp(locations[index], 0.0, 1.0);
    // With fewer than two colours there is nothing to spread, so index 0 sits at 0.
    if (colors.size() < 2) return 0;
    // For example, three colours without locations sit at 0, 0.5 and 1.
    return static_cast<double>(index) / static_cast<double>(colors.size() - 1);
}

Color LinearGradient::colorAt(double share) const {
    if (colors.empty()) return Color::clear();
    share = std::clamp(share, 0.0, 1.0);
    if (share <= location(0)) return colors.front();
    for (std::size_t i = 1; i < colors.size(); ++i) {
        const double from = location(i - 1), to = location(i);
        if (share > to) continue;
        // Two stops at the same location make a hard edge, because t = 1 takes the later colour.
        const double t = to > from ? (share - from) / (to - from) : 1;
        const Color& a = colors[i - 1];
        const Color& b = colors[i];
        return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t,
                a.alpha + (b.alpha - a.alpha) * t, {}};
    }
    return colors.back();
}

Point GradientFill::start() const {
    return {box.x() + gradient.startPoint.x * box.width(), box.y() + gradient.startPoint.y * box.height()};
}

Point GradientFill::end() const {
    return {box.x() + gradient.endPoint.x * box.width(), box.y() + gradient.endPoint.y * box.height()};
}

Color GradientFill::colorAt(Point point) const {
    const Point from = start(), to = end();
    const double dx = to.x - from.x, dy = to.y - from.y, length = dx * dx + dy * dy;
    if (length <= 0) return gradient.colorAt(0);
    // The share is the projection divided by the squared length. From (0, 0) to (0, 100), the
    // point (30, 50) gives 5000 ÷ 10000 = 0.5, and colorAt clamps shares beyond the ends.
    return gradient.colorAt(((point.x - from.x) * dx + (point.y - from.y) * dy) / length);
}

}  // namespace mulan::ui
