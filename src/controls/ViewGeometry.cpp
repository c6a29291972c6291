/*
 * Reads and writes parts of a view's frame. Every getter reads frame(), and every setter builds a
 * whole new frame and passes it once to setFrame. The edge setters go through setX and setY and
 * keep the size. moveBy works through the centre, and scaleBy and fitInSize go through setSize and
 * keep the origin.
 */
#include "controls/ViewGeometry.h"

#include "platform/ui/Application.h"

namespace mulan::ViewGeometry {

// It reads the shared application's screen bounds, so the result is the same whatever view is
// being laid out.
double screenWidth() { return ui::Application::shared().screenBounds().width(); }

double x(const ui::View& view) { return view.frame().x(); }
double y(const ui::View& view) { return view.frame().y(); }
double width(const ui::View& view) { return view.frame().width(); }
double height(const ui::View& view) { return view.frame().height(); }
ui::Size size(const ui::View& view) { return view.frame().size; }
ui::Point origin(const ui::View& view) { return view.frame().origin; }

// Each setter copies the untouched half from the current frame before it replaces the frame.
void setOrigin(ui::View& view, ui::Point origin) { view.setFrame({origin, view.frame().size}); }
void setSize(ui::View& view, ui::Size size) { view.setFrame({view.frame().origin, size}); }
void setX(ui::View& view, double x) { setOrigin(view, {x, view.frame().y()}); }
void setY(ui::View& view, double y) { setOrigin(view, {view.frame().x(), y}); }
void setWidth(ui::View& view, double width) { setSize(view, {width, view.frame().height()}); }
void setHeight(ui::View& view, double height) { setSize(view, {view.frame().width(), height}); }

double bottom(const ui::View& view) { return view.frame().maxY(); }
double right(const ui::View& view) { return view.frame().maxX(); }
// For example, height 40 and bottom 100 give y = 60.
void setBottom(ui::View& view, double bottom) { setY(view, bottom - view.frame().height()); }
void setRight(ui::View& view, double right) { setX(view, right - view.frame().width()); }
ui::Point bottomLeft(const ui::View& view) { return {view.frame().minX(), view.frame().maxY()}; }
ui::Point bottomRight(const ui::View& view) { return {view.frame().maxX(), view.frame().maxY()}; }
ui::Point topRight(const ui::View& view) { return {view.frame().maxX(), view.frame().minY()}; }

// It works on the centre, so the move keeps the size even if the frame and centre use different
// anchors.
void moveBy(ui::View& view, ui::Point delta) { view.setCenter(view.center() + delta); }

void scaleBy(ui::View& view, double factor) {
    setSize(view, {view.frame().width() * factor, view.frame().height() * factor});
}

// For example, a 200×100 frame fitted into 100×100: the height 100 is not greater than 100, so the
// first step is skipped. The width 200 ≥ 100 gives factor 0.5 and a result of 100×50.
void fitInSize(ui::View& view, ui::Size size) {
    double w = view.frame().width();
    double h = view.frame().height();
    // A zero height or width skips its step, so there is no division by zero. With a positive
    // target, each factor is at most 1, so the frame only shrinks.
    if (h != 0 && h > size.height) {
        const double factor = size.height / h;
        w *= factor;
        h *= factor;
    }
    // This test uses >= where the height uses >, so a width equal to the target gives factor 1 and
    // no change.
    if (w != 0 && w >= size.width) {
        const double factor = size.width / w;
        w *= factor;
        h *= factor;
    }
    setSize(view, {w, h});
}

}  // namespace mulan::ViewGeometry
