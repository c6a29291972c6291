#pragma once

#include "platform/image/Bitmap.h"

namespace mulan {

// Resizing of photos before they are shown or uploaded. Sizes are in points; a redrawn image has scale 1 (one
// pixel per point, fractional sizes rounded to whole pixels). A null image comes back as it is.
class ScaleImage {
public:
    // Scales by orientation, keeping the aspect ratio: unchanged when the image (its sides cut to whole points)
    // lies within width × height; otherwise a landscape image gets `width` and a portrait or square one gets
    // `height`, so the other side may exceed the bound (700 × 700 into 600 × 800 gives 800 × 800).
    static platform::Image scaleImage(const platform::Image& image, double width, double height);
    // Shorter side 640: unchanged when less than 640 wide, else scaled and cropped to keep its ratio.
    static platform::Image imageByScalingToMaxSize(const platform::Image& image);
    // Exactly width × height: scaled to cover it, centred and cut.
    static platform::Image imageByScalingAndCroppingForSourceImage(const platform::Image& image, double width,
                                                                   double height);
};

}  // namespace mulan
