#pragma once

#include "platform/image/Bitmap.h"

namespace mulan::platform {

// Geometry here is in pixels of the bitmaps involved. Resampling is bilinear when enlarging and widens to an area
// average when reducing, on premultiplied colour, so transparent edges do not darken.

// The whole image resampled to pixelWidth × pixelHeight, with the given scale; nullptr for an empty source or a
// size that is not positive or too large.
Image scaledImage(const Bitmap& image, int pixelWidth, int pixelHeight, double scale = 1.0);

// The part of the image inside the rectangle (clipped to the image), keeping its scale; nullptr when nothing of
// the image lies inside.
Image croppedImage(const Bitmap& image, int x, int y, int width, int height);

// A copy of the image made stretchable with these caps in points (see Bitmap), sharing nothing with the original;
// nullptr for nullptr.
Image stretchableImage(const Image& image, double capLeft, double capTop);

// The image drawn at pixelWidth × pixelHeight keeping its caps (a plain scaling when it has none), with the image's
// scale; nullptr as for scaledImage. Where the target is smaller than the capped parts, they shrink together.
Image stretchedImage(const Bitmap& image, int pixelWidth, int pixelHeight);

// Draws `image` stretched over the rectangle (x, y, width, height) of `canvas`, composed over what is there
// (source over). The rectangle may be fractional and may reach outside the canvas: what falls outside is cut off.
void drawImage(Bitmap& canvas, const Bitmap& image, double x, double y, double width, double height);

}  // namespace mulan::platform
