#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace mulan::ui {

// A linear gradient as a gradient layer describes one: colours at locations from 0 to 1 (evenly spread when no
// locations are given) along the line from startPoint to endPoint, both in the unit square of the box the gradient
// fills ((0, 0) its top left corner, (1, 1) its bottom right). Top to bottom unless said. Before the first location
// the first colour shows, after the last the last one.
struct LinearGradient {
    std::vector<Color> colors;
    std::vector<double> locations;
    Point startPoint{0.5, 0};
    Point endPoint{0.5, 1};

    // Where the colour at `index` sits along the line, from 0 to 1.
    double location(std::size_t index) const;
    // The colour at a share of the line (clamped to 0…1); clear for a gradient without colours.
    Color colorAt(double share) const;
    friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

// A gradient laid over a box, in the coordinates of the view that draws with it: what the gradient's unit square
// stands for.
struct GradientFill {
    LinearGradient gradient;
    Rect box;

    Point start() const;
    Point end() const;
    // The colour the fill gives a point: its share along the line from start() to end().
    Color colorAt(Point point) const;
    friend bool operator==(const GradientFill&, const GradientFill&) = default;
};

}  // namespace mulan::ui
