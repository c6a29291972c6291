/*
 * Keeps a per-view affine transform and a list of layer animations as associated objects on the
 * view, and maps frames and points through the transform about the frame's centre;
 * addLayerAnimation may overwrite the stored transform with a kept animation's end value.
 */
#include "platform/ui/Transform.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace mulan::ui {

namespace {
// The keys are compared by address; these two distinct objects keep the transform and the
// animation list apart.
const char kTransformKey = 0;
const char kAnimationsKey = 0;
}  // namespace

AffineTransform AffineTransform::rotation(double radians) {
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    // Example: a quarter turn gives a 0, b 1, c -1 and d 0, taking (1, 0) to (0, 1).
    return {cosine, sine, -sine, cosine, 0, 0};
}

AffineTransform AffineTransform::scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

double AffineTransform::angle() const { return std::atan2(b, a); }

AffineTransform AffineTransform::concatenating(const AffineTransform& then) const {
    // Applying the result equals applying this transform and then `then` to the point.
    return {then.a * a + then.c * b,           then.b * a + then.d * b,
            then.a * c + then.c * d,           then.b * c + then.d * d,
            then.a * tx + then.c * ty + then.tx, then.b * tx + then.d * ty + then.ty};
}

AffineTransform AffineTransform::inverted() const {
    const double determinant = a * d - b * c;
    // A near-zero determinant, such as a zero scale, gives the identity instead of a division by
    // it.
    if (std::abs(determinant) < 1e-12) return {};
    const double ia = d / determinant, ib = -b / determinant, ic = -c / determinant, id = a / determinant;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

void setTransform(View& view, const AffineTransform& transform) {
    view.setAssociatedObject(&kTransformKey, std::make_shared<AffineTransform>(transform));
}

AffineTransform transform(const View& view) {
    auto stored = std::static_pointer_cast<AffineTransform>(view.associatedObject(&kTransformKey));
    return stored ? *stored : AffineTransform{};
}

Rect visualFrame(const View& view) {
    const AffineTransform t = transform(view);
    const Rect frame = view.frame();
    const Point centre = frame.center();
    const double hw = frame.width() / 2;
    const double hh = frame.height() / 2;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    // The box is the bounds of the four transformed corners: a 100 × 50 frame turned a quarter
    // gives a 50 × 100 box about the same centre.
    for (Point corner : {Point{-hw, -hh}, Point{hw, -hh}, Point{-hw, hh}, Point{hw, hh}}) {
        const Point p = t.apply(corner);
        minX = first ? p.x : std::min(minX, p.x);
        maxX = first ? p.x : std::max(maxX, p.x);
        minY = first ? p.y : std::min(minY, p.y);
        maxY = first ? p.y : std::max(maxY, p.y);
        first = false;
    }
    return {centre.x + minX, centre.y + minY, maxX - minX, maxY - minY};
}

Point transformedPoint(const View& view, Point inSuperview) {
    const AffineTransform t = transform(view);
    if (t.isIdentity()) return inSuperview;
    const Point centre = view.frame().center();
    // The point is moved relative to the frame's centre, so the transform turns and scales about
    // that centre.
    return centre + t.apply(inSuperview - centre);
}

Point untransformedPoint(const View& view, Point inSuperview) {
    const AffineTransform t = transform(view);
    if (t.isIdentity()) return inSuperview;
    const Point centre = view.frame().center();
    return centre + t.inverted().apply(inSuperview - centre);
}

void addLayerAnimation(View& view, const LayerAnimation& animation) {
    auto list = std::static_pointer_cast<std::vector<LayerAnimation>>(view.associatedObject(&kAnimationsKey));
    if (!list) {
        list = std::make_shared<std::vector<LayerAnimation>>();
        view.setAssociatedObject(&kAnimationsKey, list);
    }
    list->push_back(animation);
    // The animation is recorded whatever it is, but only a kept basic one changes the transform,
    // and it replaces the transform whole, so a kept scale discards an earlier rotation.
    if (!animation.keptAtEnd || animation.kind != LayerAnimation::Kind::Basic) return;
    if (animation.keyPath == "transform.rotation.z" || animation.keyPath == "transform.rotation") {
        setTransform(view, AffineTransform::rotation(animation.to));
    } else if (animation.keyPath == "transform.scale") {
        setTransform(view, AffineTransform::scale(animation.to, animation.to));
    }
}

std::vector<LayerAnimation> layerAnimations(const View& view) {
    auto list = std::static_pointer_cast<std::vector<LayerAnimation>>(view.associatedObject(&kAnimationsKey));
    return list ? *list : std::vector<LayerAnimation>{};
}

}  // namespace mulan::ui
