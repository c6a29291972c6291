/*
 * Records drawing calls as data instead of pixels. GraphicsContext holds a current state, a stack
 * of saved states, a pending path and a list of shapes. Path calls only append elements to the
 * pending path. Each fill, stroke, clear, image or text call pushes one Shape stamped with a copy
 * of the current state, and fill and stroke also take the pending path and leave it empty.
 * DrawingView runs drawRect into a fresh context only while it is marked as needing display, and
 * keeps the recorded shapes until it is marked again.
 */
#include "platform/ui/Drawing.h"

namespace mulan::ui {

void GraphicsContext::saveGState() { saved_.push_back(state_); }

void GraphicsContext::restoreGState() {
    // A restore with nothing saved leaves the state as it is, so an extra restoreGState is
    // ignored.
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
}

void GraphicsContext::clipToRect(const ui::Rect& rect) {
    // With no clip yet, the rectangle becomes the clip; after that the clip can only shrink. Two
    // disjoint rectangles give the empty Rect (0, 0, 0, 0), which is still a clip, not the absence
    // of one.
    state_.clip = state_.clip ? state_.clip->intersection(rect) : rect;
}

void GraphicsContext::moveToPoint(Point point) {
    PathElement element;
    element.kind = PathElement::Kind::MoveTo;
    element.point = point;
    path_.push_back(element);
}

void GraphicsContext::addLineToPoint(Point point) {
    PathElement element;
    element.kind = PathElement::Kind::LineTo;
    element.point = point;
    path_.push_back(element);
}

void GraphicsContext::addLines(const std::vector<Point>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first point starts a new sub-path. Three points give MoveTo, LineTo, LineTo; an
        // empty list adds nothing.
        if (i == 0) {
            moveToPoint(points[i]);
        } else {
            addLineToPoint(points[i]);
        }
    }
}

void GraphicsContext::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    PathElement element;
    element.kind = PathElement::Kind::Arc;
    element.point = center;
    element.radius = radius;
    element.startAngle = startAngle;
    element.endAngle = endAngle;
    element.clockwise = clockwise;
    path_.push_back(element);
}

void GraphicsContext::addRect(const ui::Rect& rect) {
    PathElement element;
    element.kind = PathElement::Kind::Rect;
    element.rect = rect;
    path_.push_back(element);
}

void GraphicsContext::addRoundedRect(const ui::Rect& rect, double radius) {
    PathElement element;
    element.kind = PathElement::Kind::RoundedRect;
    element.rect = rect;
    element.radius = radius;
    path_.push_back(element);
}

void GraphicsContext::closePath() {
    PathElement element;
    element.kind = PathElement::Kind::Close;
    path_.push_back(element);
}

Shape GraphicsContext::shape(Shape::Kind kind) const {
    // Every part of the state is copied into the shape, so changes made after a shape is recorded
    // never alter it.
    Shape shape;
    shape.kind = kind;
    shape.fillColor = state_.fill;
    shape.strokeColor = state_.stroke;
    shape.fillGradient = state_.fillGradient;
    shape.strokeGradient = state_.strokeGradient;
    shape.lineWidth = state_.lineWidth;
    shape.lineCap = state_.lineCap;
    shape.lineJoin = state_.lineJoin;
    shape.shadow = state_.shadow;
    shape.clip = state_.clip;
    return shape;
}

void GraphicsContext::fillPath() {
    Shape filled = shape(Shape::Kind::FillPath);
    filled.path = std::move(path_);
    // A moved-from vector is valid but unspecified, so clearing it is what guarantees the next
    // path starts empty.
    path_.clear();
    shapes_.push_back(std::move(filled));
}

void GraphicsContext::strokePath() {
    Shape stroked = shape(Shape::Kind::StrokePath);
    stroked.path = std::move(path_);
    path_.clear();
    shapes_.push_back(std::move(stroked));
}

void GraphicsContext::fillRect(const ui::Rect& rect) {
    // The rectangle is filled on a path of its own: the pending path is set aside and then put
    // back. A path being built therefore survives fillRect, whereas fillPath consumes it.
    auto pending = std::move(path_);
    path_.clear();
    addRect(rect);
    fillPath();
    path_ = std::move(pending);
}

void GraphicsContext::strokeRect(const ui::Rect& rect) {
    auto pending = std::move(path_);
    path_.clear();
    addRect(rect);
    strokePath();
    path_ = std::move(pending);
}

void GraphicsContext::clearRect(const ui::Rect& rect) {
    // A cleared rectangle records only its rect and the state; the pending path is left untouched.
    Shape cleared = shape(Shape::Kind::ClearRect);
    cleared.rect = rect;
    shapes_.push_back(std::move(cleared));
}

void GraphicsContext::drawImage(const platform::Image& image, const ui::Rect& rect) {
    Shape drawn = shape(Shape::Kind::Image);
    drawn.image = image;
    drawn.rect = rect;
    shapes_.push_back(std::move(drawn));
}

void GraphicsContext::drawText(const std::string& text, const ui::Rect& rect, const Font& font) {
    Shape drawn = shape(Shape::Kind::Text);
    drawn.text = text;
    drawn.rect = rect;
    drawn.font = font;
    shapes_.push_back(std::move(drawn));
}

const std::vector<Shape>& DrawingView::drawing() {
    if (needsDisplay_) {
        // The flag is lowered before drawRect runs, so a setNeedsDisplay made during drawRect
        // keeps it raised and the next call draws again.
        needsDisplay_ = false;
        GraphicsContext context;
        drawRect(context, bounds());
        // The new shapes replace the previous drawing as a whole.
        drawing_ = context.shapes();
    }
    return drawing_;
}

}  // namespace mulan::ui
