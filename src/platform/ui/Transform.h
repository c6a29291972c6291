#pragma once

#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/View.h"

namespace mulan::ui {

// An affine transform of a view about its centre: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform rotation(double radians);
    static AffineTransform scale(double sx, double sy);
    bool isIdentity() const { return *this == AffineTransform{}; }
    // The rotation part, in radians (from the positive x axis towards positive y).
    double angle() const;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

// A view's transform, kept with the view: its frame stays the untransformed rectangle, and visualFrame gives the
// box that the transformed view covers on screen (hit-testing uses the untransformed frame).
void setTransform(View& view, const AffineTransform& transform);
AffineTransform transform(const View& view);
Rect visualFrame(const View& view);

// Records the animation; a kept "transform.rotation.z" sets the view's transform to that rotation.
void addLayerAnimation(View& view, const LayerAnimation& animation);
// The animations added to the view, oldest first.
std::vector<LayerAnimation> layerAnimations(const View& view);

}  // namespace mulan::ui
