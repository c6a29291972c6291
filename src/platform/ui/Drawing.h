#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/View.h"

namespace mulan::ui {

// One element of a path: a move, a straight line, an arc (angles in radians, as the phone measures them: from the
// positive x axis towards positive y), a rectangle, a rounded rectangle, or the closing of the current sub-path.
struct PathElement {
    enum class Kind { MoveTo, LineTo, Arc, Rect, RoundedRect, Close };
    Kind kind = Kind::MoveTo;
    Point point;  // MoveTo, LineTo; the centre of an Arc
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    bool clockwise = false;
    ui::Rect rect;  // Rect, RoundedRect
    friend bool operator==(const PathElement&, const PathElement&) = default;
};

// How a stroke ends and how its segments join.
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

// A shadow under what is drawn: its offset and blur (the platform's default colour).
struct Shadow {
    Size offset;
    double blur = 0;
    friend bool operator==(const Shadow&, const Shadow&) = default;
};

// What a drawing did, in order: each shape carries the context's state at that moment.
struct Shape {
    enum class Kind { FillPath, StrokePath, ClearRect, Image, Text };
    Kind kind = Kind::FillPath;
    std::vector<PathElement> path;  // FillPath, StrokePath
    ui::Rect rect;                  // ClearRect; where an Image or a Text is drawn
    Color fillColor;
    Color strokeColor;
    // A gradient that paints the fill or the stroke instead of its colour (a gradient layer cut to the shape).
    std::optional<GradientFill> fillGradient;
    std::optional<GradientFill> strokeGradient;
    double lineWidth = 1;
    LineCap lineCap = LineCap::Butt;
    LineJoin lineJoin = LineJoin::Miter;
    std::optional<Shadow> shadow;
    std::optional<ui::Rect> clip;  // the clipping rectangle in force, if any
    platform::Image image;
    std::string text;
    Font font;
};

// A drawing context that records what is drawn instead of colouring pixels, so that what a view drew can be read
// back shape by shape. State as on the phone: fill and stroke colour (black at first), line width (1), a clip, and
// a stack of saved states; the current path is emptied by every fill or stroke.
class GraphicsContext {
public:
    void saveGState();
    void restoreGState();

    // A colour set replaces a gradient set before it, and the other way round.
    void setFillColor(const Color& color) {
        state_.fill = color;
        state_.fillGradient.reset();
    }
    void setStrokeColor(const Color& color) {
        state_.stroke = color;
        state_.strokeGradient.reset();
    }
    // Fills or strokes with the gradient laid over `box` (in the drawing's coordinates), as a gradient layer of
    // that frame masked by what is filled or stroked.
    void setFillGradient(const LinearGradient& gradient, const ui::Rect& box) {
        state_.fillGradient = GradientFill{gradient, box};
    }
    void setStrokeGradient(const LinearGradient& gradient, const ui::Rect& box) {
        state_.strokeGradient = GradientFill{gradient, box};
    }
    void setLineWidth(double width) { state_.lineWidth = width; }
    void setLineCap(LineCap cap) { state_.lineCap = cap; }
    void setLineJoin(LineJoin join) { state_.lineJoin = join; }
    // A shadow for everything drawn after it (none: no shadow).
    void setShadow(std::optional<Shadow> shadow) { state_.shadow = shadow; }
    const Color& fillColor() const { return state_.fill; }
    const Color& strokeColor() const { return state_.stroke; }
    double lineWidth() const { return state_.lineWidth; }
    // Narrows the clip to the rectangle.
    void clipToRect(const ui::Rect& rect);

    // The current path.
    void moveToPoint(Point point);
    void addLineToPoint(Point point);
    void addLines(const std::vector<Point>& points);  // a move to the first, lines to the others
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(const ui::Rect& rect);
    void addRoundedRect(const ui::Rect& rect, double radius);
    void closePath();
    const std::vector<PathElement>& currentPath() const { return path_; }

    void fillPath();
    void strokePath();
    void fillRect(const ui::Rect& rect);
    void strokeRect(const ui::Rect& rect);
    void clearRect(const ui::Rect& rect);
    void drawImage(const platform::Image& image, const ui::Rect& rect);
    void drawText(const std::string& text, const ui::Rect& rect, const Font& font);

    const std::vector<Shape>& shapes() const { return shapes_; }

private:
    struct State {
        Color fill = Color::black();
        Color stroke = Color::black();
        std::optional<GradientFill> fillGradient;
        std::optional<GradientFill> strokeGradient;
        double lineWidth = 1;
        LineCap lineCap = LineCap::Butt;
        LineJoin lineJoin = LineJoin::Miter;
        std::optional<Shadow> shadow;
        std::optional<ui::Rect> clip;
    };
    Shape shape(Shape::Kind kind) const;

    State state_;
    std::vector<State> saved_;
    std::vector<PathElement> path_;
    std::vector<Shape> shapes_;
};

// A view that draws itself: drawRect runs into a recording context whenever the drawing is asked for after
// setNeedsDisplay (a new view needs display). The renderers and tests read drawing().
class DrawingView : public View {
public:
    using View::View;
    std::string className() const override { return "DrawingView"; }

    void setNeedsDisplay() { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }
    // The shapes of the last drawing, drawing again first when needed.
    const std::vector<Shape>& drawing();

protected:
    virtual void drawRect(GraphicsContext& context, const ui::Rect& rect) { (void)context, (void)rect; }

private:
    std::vector<Shape> drawing_;
    bool needsDisplay_ = true;
};

}  // namespace mulan::ui
