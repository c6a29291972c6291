#include "platform/ui/Transform.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace mulan::ui {

namespace {
const char kTransformKey = 0;
const char kAnimationsKey = 0;
}  // namespace

AffineTransform AffineTransform::rotation(double radians) {
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

AffineTransform AffineTransform::scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

double AffineTransform::angle() const { return std::atan2(b, a); }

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

void addLayerAnimation(View& view, const LayerAnimation& animation) {
    auto list = std::static_pointer_cast<std::vector<LayerAnimation>>(view.associatedObject(&kAnimationsKey));
    if (!list) {
        list = std::make_shared<std::vector<LayerAnimation>>();
        view.setAssociatedObject(&kAnimationsKey, list);
    }
    list->push_back(animation);
    if (animation.keptAtEnd && animation.keyPath == "transform.rotation.z") {
        setTransform(view, AffineTransform::rotation(animation.to));
    }
}

std::vector<LayerAnimation> layerAnimations(const View& view) {
    auto list = std::static_pointer_cast<std::vector<LayerAnimation>>(view.associatedObject(&kAnimationsKey));
    return list ? *list : std::vector<LayerAnimation>{};
}

}  // namespace mulan::ui
