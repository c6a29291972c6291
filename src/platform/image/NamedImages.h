#pragma once

#include <string_view>

#include "platform/image/Bitmap.h"

namespace mulan::platform {

// Size of the stand-in for a named picture whose artwork the bundle does not have, in points (at scale 2).
inline constexpr int kPlaceholderImagePoints = 40;

// A picture of the bundle by name, as the phone looks it up: in the bundle's "images" folder, "<name>@2x.png" at
// scale 2, then "<name>@3x.png" at scale 3, then "<name>.png" at scale 1. A name may carry its extension (".png",
// ".jpg", ".jpeg") or its scale ("<name>@2x.png"). A missing, unreadable or damaged file, or a name that would
// leave the folder, gives a transparent placeholder of kPlaceholderImagePoints square; the empty name gives
// nullptr. The image's `name` is the name asked for. A picture listed in the folder's "caps.json" ({"<name>":
// {"left": points, "top": points}}, by the name without scale or extension) comes stretchable with those caps.
// Loaded pictures are kept for the life of the platform services. Main thread only.
Image imageNamed(std::string_view name);

}  // namespace mulan::platform
