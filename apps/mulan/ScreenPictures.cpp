/*
 * fromEnvironment makes a keeper only when MULAN_PICTURES is non-empty. The constructor creates
 * the folder and ignores failure, which surfaces later as a failed write in keep.
 */
#include "mulan/ScreenPictures.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/base/Files.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenPicture.h"

namespace mulan::shell {

std::optional<ScreenPictures> ScreenPictures::fromEnvironment() {
    const char* folder = std::getenv("MULAN_PICTURES");
    if (!folder || !*folder) return std::nullopt;
    return ScreenPictures(folder);
}

ScreenPictures::ScreenPictures(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
}

bool ScreenPictures::keep() {
    // Lays out first so the picture shows pending changes; with no application it renders the
    // screen as it is.
    if (auto* app = ui::Application::find()) app->layoutIfNeeded();
    std::string picture = ui::svgPictureOfScreen();
    if (picture == last_) return true;
    char name[16];
    // count_ advances only for a new picture, so the files run 001.svg, 002.svg… without gaps;
    // from 1000 the name grows to four digits.
    std::snprintf(name, sizeof name, "%03d.svg", ++count_);
    using std::filesystem::perms;
    const auto mode = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
    last_ = std::move(picture);
    return platform::files::writeAtomically(folder_ / name, last_, mode);
}

}  // namespace mulan::shell
