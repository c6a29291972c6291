/*
 * Intersects rectangles and formats geometry as text for outlines and test messages. Every number
 * goes through formatNumber, so points, sizes and rectangles all print alike.
 */
#include "platform/ui/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace mulan::ui {

Rect Rect::intersection(const Rect& o) const {
    const double x0 = std::max(minX(), o.minX());
    const double y0 = std::max(minY(), o.minY());
    const double x1 = std::min(maxX(), o.maxX());
    const double y1 = std::min(maxY(), o.maxY());
    // Rectangles that only touch, or do not overlap, give the empty default Rect at (0, 0), not a
    // zero-width strip along the shared edge.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string formatNumber(double value) {
    // Small negatives such as -0.004 would print "-0.00"; they are made 0 first.
    if (std::abs(value) < 0.005) value = 0;  // no "-0"
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    // "%.2f" always prints a decimal point, so the loop below strips only decimal zeros, then the
    // bare point goes: 12.50 gives "12.5", 10.00 gives "10", and 0 gives "0".
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string toString(const Rect& rect) {
    return "(" + formatNumber(rect.x()) + ", " + formatNumber(rect.y()) + ", " + formatNumber(rect.width()) + ", " +
           formatNumber(rect.height()) + ")";
}

std::ostream& operator<<(std::ostream& out, const Point& point) {
    return out << "(" << formatNumber(point.x) << ", " << formatNumber(point.y) << ")";
}

std::ostream& operator<<(std::ostream& out, const Size& size) {
    return out << formatNumber(size.width) << " x " << formatNumber(size.height);
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) { return out << toString(rect); }

}  // namespace mulan::ui
