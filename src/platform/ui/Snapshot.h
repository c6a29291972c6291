#pragma once

#include "platform/image/Bitmap.h"
#include "platform/ui/View.h"

namespace mulan::ui {

// Draws a view and what lies inside it into a new bitmap of the view's size at `scale` pixels per point, as the
// phone draws a view's layer into an image, simplified: back to front, every shown view fills its rectangle with its
// background colour (its opacity times that of its ancestors) and an image view draws its image stretched over its
// bounds. Pattern colours, text, borders and rounded corners are not drawn; nothing outside the bitmap is. Hidden
// views and views with an opacity below 0.01 are skipped, the drawn view itself included. An empty view gives
// nullptr. Main thread only (it reads the view tree).
platform::Image snapshotOfView(const View& view, double scale = 1);

}  // namespace mulan::ui
