#include "Utils/TextLayout.h"

#include <cmath>
#include <limits>

#include "platform/ui/Application.h"
#include "platform/ui/TextMetrics.h"

namespace mulan::textLayout {

float calculateTextHeight(std::string_view text, double width, double fontSize) {
    const double height = ui::text::measure(text, ui::Font::system(fontSize), {width, 100000}).height;
    // Narrowed to a float upwards: a float a hair below the lines' height would leave the last line out of a label
    // sized exactly to it.
    float narrowed = static_cast<float>(height);
    if (narrowed < height) narrowed = std::nextafter(narrowed, std::numeric_limits<float>::infinity());
    return narrowed;
}

float calculateTextWidth(std::string_view text, double fontSize, std::int32_t height) {
    const ui::Size bounds{std::numeric_limits<float>::max(), static_cast<double>(height)};
    return static_cast<float>(ui::text::measure(text, ui::Font::system(fontSize), bounds).width);
}

unsigned currentResolution() {
    const ui::Screen& screen = ui::Application::shared().screen();
    if (!screen.isPhone || screen.scale <= 0) return 3;
    const double pixels = screen.size.height * screen.scale;
    if (pixels <= 960) return 1;
    if (pixels == 1136) return 2;
    if (pixels > 1344) return 4;
    return 3;
}

bool isRunningOniPhone4() { return currentResolution() == 1; }

}  // namespace mulan::textLayout
