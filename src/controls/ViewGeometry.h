#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace mulan {

// Frame shortcuts for views, in points of the view's frame in its superview's coordinates. Setters replace one
// part of the frame and keep the rest.
namespace ViewGeometry {

// The width of the screen, in points.
double screenWidth();

double x(const ui::View& view);
double y(const ui::View& view);
double width(const ui::View& view);
double height(const ui::View& view);
ui::Size size(const ui::View& view);
ui::Point origin(const ui::View& view);
void setX(ui::View& view, double x);
void setY(ui::View& view, double y);
void setWidth(ui::View& view, double width);
void setHeight(ui::View& view, double height);
void setSize(ui::View& view, ui::Size size);
void setOrigin(ui::View& view, ui::Point origin);

double bottom(const ui::View& view);  // y + height
double right(const ui::View& view);   // x + width
// Move the view so that its bottom (right) edge lies at the value; the size stays.
void setBottom(ui::View& view, double bottom);
void setRight(ui::View& view, double right);
ui::Point bottomLeft(const ui::View& view);
ui::Point bottomRight(const ui::View& view);
ui::Point topRight(const ui::View& view);

// Moves the view's centre by the offset.
void moveBy(ui::View& view, ui::Point delta);
// Multiplies width and height by the factor; the origin stays.
void scaleBy(ui::View& view, double factor);
// Shrinks the frame, keeping its proportions, to fit the size: first to the height when it is taller, then to
// the width when it is at least as wide. The origin stays.
void fitInSize(ui::View& view, ui::Size size);

// The view a class describes in its interface file. Views of this client build their own subviews, so the view
// is made by its default constructor.
template <class T>
std::shared_ptr<T> viewFromXib() {
    return std::make_shared<T>();
}

}  // namespace ViewGeometry
}  // namespace mulan
