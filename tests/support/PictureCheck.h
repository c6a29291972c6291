#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mulan::test::pictures {

// Looks at a screen picture (the toolkit's SVG) as a person would: the picture is drawn without its texts by
// rsvg-convert, and each text is held against what lies under it. It flags
//  - a text whose colour stands out too little from what is under it (WCAG contrast ratio under a floor; a
//    placeholder or the title of a disabled button has a lower floor),
//  - a text drawn over a picture that does not hold all of it (an icon), or over another text,
//  - a picture drawn over part of a text,
//  - a text that runs out of its view,
//  - a bundle picture drawn as its missing-artwork box,
//  - a pill (a small rounded box of one colour, as a tag or a badge is drawn) with no words on it, or with words
//    that run out of it,
//  - a translucent sheet or list whose own texts lie over texts of the screen under it (they read through),
//  - a small picture (an icon) drawn at several times its own size,
//  - two tips (dark rounded boxes holding a light text) over each other,
//  - a text cut with an ellipsis in a view narrower than the room its parent leaves it,
//  - a picture drawn at proportions far from its own (a squashed icon, a bar made into a square),
//  - a small picture repeated as a pattern behind a view,
//  - an empty frame (a bordered box, or a picture that is only a frame or a plate, as a button's, down to a small
//    pill) holding neither words nor a picture,
//  - an icon whose opaque ground of one colour, around the shape it draws, shows as a box on what is under it (a
//    pin on a white square over a map),
//  - a text cut by the screen's left or right edge, part of it shown (a wheel's "10" that reads "1").
// Texts, views and missing pictures are found by the data- attributes the toolkit writes into its pictures.
// A picture standing in for a remote one still on its way (data-awaiting, wherever it is drawn) is judged by none
// of these, nor is a text read against it: the picture to come is what a person will see there, so what is flagged
// does not depend on how soon pictures come.

struct Rgb {
    double red = 0, green = 0, blue = 0;  // 0…1
};

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double area() const { return width > 0 && height > 0 ? width * height : 0; }
    Box intersection(const Box& other) const;
    bool contains(const Box& other, double slack) const;
};

double relativeLuminance(Rgb colour);
double contrastRatio(Rgb a, Rgb b);

inline constexpr double kTextFloor = 1.5;
inline constexpr double kFaintTextFloor = 1.25;  // placeholders and disabled titles

enum class FlagKind {
    Contrast,
    OverPicture,
    UnderPicture,
    OverText,
    Cut,
    MissingArtwork,
    EmptyPill,
    PillText,
    SeeThrough,
    BlownUp,
    TwoTips,
    Narrow,
    Squashed,
    Tiled,
    EmptyFrame,
    Ground,
    OffScreen
};
const char* name(FlagKind kind);

struct Flag {
    FlagKind kind;
    std::string text;     // the text flagged, or the missing picture's name
    std::string details;  // the ratio and colours, the other text, the view…
};

// The picture drawn without its texts, as RGBA rows; empty when rsvg-convert could not draw it.
struct Raster {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};
Raster renderWithoutTexts(const std::string& svg, std::string& error);

// Every flag of one picture; `error` says why the picture could not be looked at (then no flags).
std::vector<Flag> check(const std::string& svg, std::string& error);

// "KIND "TEXT" REASON" lines (blank lines and # comments aside): a flag of that kind on that text is accepted.
struct Allowance {
    FlagKind kind;
    std::string text;
    std::string reason;
    int line = 0;
};
std::optional<std::vector<Allowance>> readAllowances(const std::filesystem::path& file, std::string& error);

}  // namespace mulan::test::pictures
