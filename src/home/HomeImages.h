#pragma once

#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace mulan::home {

// The address of a picture path of the service's web host: the host followed directly by the path.
std::string webAddress(const std::optional<std::string>& path);
// A tile's picture: "default-carImage" now, the server's picture when it arrives (kept when it never does).
void loadTileImage(ui::Button& button, const std::optional<std::string>& path);
// Shows a tile's built-in picture (none for a null name); a picture still coming for its earlier scene is dropped.
void showBuiltInTile(ui::Button& button, const char* builtIn);
// A picture view's server picture over the named placeholder.
void loadImage(ui::ImageView& imageView, const std::optional<std::string>& path, const char* placeholder);

}  // namespace mulan::home
