#pragma once

#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/View.h"

namespace mulan::ui {

// An affine transform of a view about its centre: x' = a·x + c·y + tx, y' = b·x + d·y + ty, with x and y measured
// from the centre of the view's frame (a turn about another pivot is the turn about the centre plus a move).
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform rotation(double radians);
    static AffineTransform scale(double sx, double sy);
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    bool isIdentity() const { return *this == AffineTransform{}; }
    // The rotation part, in radians (from the positive x axis towards positive y).
    double angle() const;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This transform followed by `then`.
    AffineTransform concatenating(const AffineTransform& then) const;
    // The transform that undoes this one; the identity when this one flattens the plane (a scale of 0).
    AffineTransform inverted() const;
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

// A view's transform, kept with the view: its frame stays the untransformed rectangle, drawn and touched through
// the transform. visualFrame is the box that the transformed view covers in its superview.
void setTransform(View& view, const AffineTransform& transform);
AffineTransform transform(const View& view);
Rect visualFrame(const View& view);
// A point in the superview's coordinates as the untransformed frame places it, moved where the view's transform
// shows it; and back (the inverse, as a touch goes).
Point transformedPoint(const View& view, Point inSuperview);
Point untransformedPoint(const View& view, Point inSuperview);

// Records the animation; a kept "transform.rotation.z" or "transform.scale" leaves the view's transform at its end
// value (the rotation, or the scale on both axes).
void addLayerAnimation(View& view, const LayerAnimation& animation);
// The animations added to the view, oldest first.
std::vector<LayerAnimation> layerAnimations(const View& view);

}  // namespace mulan::ui
