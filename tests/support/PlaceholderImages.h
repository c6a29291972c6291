#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/image/Bitmap.h"
#include "platform/image/NamedImages.h"

namespace mulan::test {

// A loader of named pictures that gives every name the bundle's stand-in for missing artwork (transparent,
// kPlaceholderImagePoints square at scale 2), for tests whose geometry is worked out on that size rather than on
// the shipped pictures.
inline platform::Image placeholderImageNamed(std::string_view name) {
    constexpr int pixels = platform::kPlaceholderImagePoints * 2;
    auto image = std::make_shared<platform::Bitmap>(pixels, pixels, 2.0);
    image->name = std::string(name);
    return image;
}

}  // namespace mulan::test
