#pragma once

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Geometry.h"

namespace mulan::test {

// What a screen picture (the toolkit's SVG) shows of tables and texts, read back from the picture itself: tests
// judge what a person would see, not what the views hold.
namespace picture {

struct Extent {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// A table's separator line: from x1 to x2 at height y.
struct Line {
    double x1 = 0, x2 = 0, y = 0;
    std::string colour;  // "#rrggbb"
};

// A drawn text piece, the band of its glyphs and the colour it is painted in.
struct Text {
    std::string text;
    Extent box;
    std::string colour;  // "#rrggbb"
};

inline std::string attribute(const std::string& tag, const std::string& name) {
    const std::string key = " " + name + "=\"";
    const auto at = tag.find(key);
    if (at == std::string::npos) return {};
    const auto start = at + key.size();
    return tag.substr(start, tag.find('"', start) - start);
}

inline double number(const std::string& tag, const std::string& name) {
    return std::strtod(attribute(tag, name).c_str(), nullptr);
}

// Every element `<NAME …>` of the picture whose data-kind is `kind`, as its opening tag.
inline std::vector<std::string> tagsOfKind(const std::string& svg, const std::string& name, const std::string& kind) {
    std::vector<std::string> tags;
    for (auto at = svg.find("<" + name + " "); at != std::string::npos; at = svg.find("<" + name + " ", at + 1)) {
        const std::string tag = svg.substr(at, svg.find('>', at) - at + 1);
        if (attribute(tag, "data-kind") == kind) tags.push_back(tag);
    }
    return tags;
}

inline std::vector<Line> separators(const std::string& svg) {
    std::vector<Line> lines;
    for (const auto& tag : tagsOfKind(svg, "line", "separator")) {
        lines.push_back({number(tag, "x1"), number(tag, "x2"), number(tag, "y1"), attribute(tag, "stroke")});
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.y < b.y; });
    return lines;
}

// The extent of each path of that kind ("disclosure", "checkmark"), from its points.
inline std::vector<Extent> marks(const std::string& svg, const std::string& kind) {
    std::vector<Extent> found;
    static const std::regex point(R"(([-0-9.]+) ([-0-9.]+))");
    for (const auto& tag : tagsOfKind(svg, "path", kind)) {
        const std::string d = attribute(tag, "d");
        constexpr double kFar = std::numeric_limits<double>::max();
        Extent e{kFar, kFar, -kFar, -kFar};
        for (std::sregex_iterator it(d.begin(), d.end(), point), end; it != end; ++it) {
            const double x = std::stod((*it)[1]);
            const double y = std::stod((*it)[2]);
            e = {std::min(e.left, x), std::min(e.top, y), std::max(e.right, x), std::max(e.bottom, y)};
        }
        found.push_back(e);
    }
    return found;
}

// Every text piece with its glyph band (data-box), in drawing order.
inline std::vector<Text> texts(const std::string& svg) {
    std::vector<Text> found;
    static const std::regex piece(
        R"re((<(?:tspan|text) [^>]*data-box="([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)"[^>]*>)([^<]*)<)re");
    for (std::sregex_iterator it(svg.begin(), svg.end(), piece), end; it != end; ++it) {
        const double x = std::stod((*it)[2]);
        const double y = std::stod((*it)[3]);
        found.push_back({(*it)[6], {x, y, x + std::stod((*it)[4]), y + std::stod((*it)[5])}, attribute((*it)[1], "fill")});
    }
    return found;
}

// The first text piece holding `part`, if any.
inline const Text* textHolding(const std::vector<Text>& all, const std::string& part) {
    for (const auto& text : all) {
        if (text.text.find(part) != std::string::npos) return &text;
    }
    return nullptr;
}

// The first mark lying wholly within `box` (screen coordinates), if any.
inline const Extent* markWithin(const std::vector<Extent>& all, const ui::Rect& box) {
    for (const auto& mark : all) {
        if (mark.left >= box.minX() && mark.right <= box.maxX() && mark.top >= box.minY() &&
            mark.bottom <= box.maxY()) {
            return &mark;
        }
    }
    return nullptr;
}

// Whether the picture shows a disclosure arrow in `row` (screen coordinates) at its right end, 15 points in, with
// each text holding one of `parts` ending before it.
inline ::testing::AssertionResult arrowAfterTexts(const std::string& svg, const ui::Rect& row,
                                                  std::initializer_list<std::string> parts) {
    const auto arrows = marks(svg, "disclosure");
    const Extent* arrow = markWithin(arrows, row);
    if (!arrow) return ::testing::AssertionFailure() << "no arrow in the row";
    if (arrow->right != row.maxX() - 16.5) return ::testing::AssertionFailure() << "the arrow ends at " << arrow->right;
    const auto all = texts(svg);
    for (const auto& part : parts) {
        const Text* text = textHolding(all, part);
        if (!text) return ::testing::AssertionFailure() << "no text " << part;
        if (text->box.right >= arrow->left) {
            return ::testing::AssertionFailure() << part << " reaches " << text->box.right << ", the arrow " << arrow->left;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace picture
}  // namespace mulan::test
