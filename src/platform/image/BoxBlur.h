#pragma once

#include "platform/image/Bitmap.h"

namespace mulan::platform {

// A box filter over the four 8-bit channels of an image: every output pixel is the mean, rounded to the nearest
// value, of the `boxSide` × `boxSide` square centred on it, each channel on its own. Pixels beyond the edges count as
// the nearest edge pixel. The result keeps the source's size and scale. An even side is made odd by adding one; a
// side below 1 gives an unchanged copy; a side above 32767 counts as 32767; an empty source gives nullptr. Safe on any thread.
Image boxBlurred(const Bitmap& image, int boxSide);

}  // namespace mulan::platform
