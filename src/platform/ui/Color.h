#pragma once

#include <string>

namespace mulan::ui {

// A colour with components from 0 to 1, or a pattern made of a named bundle image (dimming backgrounds).
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
    std::string patternImage;  // non-empty: the colour tiles this bundle image

    static Color rgb(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a, {}}; }
    static Color white(double w, double a = 1.0) { return {w, w, w, a, {}}; }
    static Color pattern(std::string imageName) { return {0, 0, 0, 1, std::move(imageName)}; }

    static Color clear() { return {}; }
    static Color black() { return white(0); }
    static Color whiteColor() { return white(1); }
    static Color darkGray() { return white(1.0 / 3); }
    static Color gray() { return white(0.5); }
    static Color lightGray() { return white(2.0 / 3); }
    static Color redColor() { return {1, 0, 0, 1, {}}; }
    static Color blueColor() { return {0, 0, 1, 1, {}}; }
    // The phone's hairline grey (a picker's selection lines).
    static Color systemSeparator() { return rgb(200, 199, 204); }
    // The dimming the platform lays behind an alert or a sheet it presents.
    static Color dimmingCover() { return white(0, 0.4); }
    // The map's invented town plan: its ground, blocks, parks and main roads.
    static Color mapGround() { return rgb(250, 249, 246); }
    static Color mapBlock() { return rgb(236, 232, 223); }
    static Color mapPark() { return rgb(214, 234, 200); }
    static Color mapMainRoad() { return rgb(252, 236, 178); }

    bool isClear() const { return alpha <= 0 && patternImage.empty(); }
    // Components compared on the 0-255 scale, so that rgb(51, 51, 51) equals white(0.2).
    friend bool operator==(const Color& a, const Color& b);
};

// "#rrggbb", "#rrggbbaa" when not opaque, "clear", or "pattern(name)".
std::string toString(const Color& color);

// A system font of a size, regular or bold.
struct Font {
    double size = 17;
    bool bold = false;

    static Font system(double size) { return {size, false}; }
    static Font boldSystem(double size) { return {size, true}; }
    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace mulan::ui
