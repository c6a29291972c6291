#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace mulan::ui {

// The toolkit's text metrics: a fixed approximation of the system font, so that every layout sum is reproducible.
//  - A wide character (CJK ideographs and punctuation, kana, hangul, full-width forms, emoji and other characters
//    outside the basic plane) is one font size wide; a zero-width character (combining marks, joiners, variation
//    selectors) is 0 wide; every other character, space included, is half the font size. Bold changes nothing.
//  - A line is 1.2 × the largest font size on it high.
//  - Word wrapping breaks after a space and on either side of a wide character; a word longer than the line is
//    broken between characters. Spaces at the end of a wrapped line do not count to its width. "\n" ends a line.
//  - As Chinese text is set, no line begins with closing punctuation (，。、；：？！…, closing brackets and quotes)
//    nor ends with an opening bracket or quote: the character before it goes to the next line with it. Character
//    wrapping keeps the same rule.
//  - A paragraph style adds its line spacing between two lines and indents each paragraph's first line, which
//    then has that much less room.
//  - Nothing is rounded.

enum class LineBreak { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

// A stretch of text in one font (and, for labels, one colour).
struct TextRun {
    std::string text;
    Font font;
    std::optional<Color> color;
};

// How the lines of a paragraph sit: extra space between two lines, and the indent of each paragraph's first line
// (a paragraph ends at "\n").
struct ParagraphStyle {
    double lineSpacing = 0;
    double firstLineHeadIndent = 0;
    bool operator==(const ParagraphStyle&) const = default;
};

struct TextLayoutOptions {
    double maxWidth = std::numeric_limits<double>::infinity();
    double maxHeight = std::numeric_limits<double>::infinity();  // only whole lines that fit are kept
    int maxLines = 0;                                             // 0: no limit
    LineBreak lineBreak = LineBreak::WordWrap;
    ParagraphStyle paragraph;
};

struct TextLine {
    std::string text;
    double width = 0;   // of the text, without the indent
    double height = 0;
    double indent = 0;  // where the text starts, right of the layout's left edge
    double top = 0;     // where the line's box starts, below the layout's top
};

struct TextLayout {
    std::vector<TextLine> lines;
    Size size;  // the widest line (with its indent) and the sum of the line heights and the spaces between them
};

namespace text {

bool isWide(char32_t codePoint);
double characterWidth(char32_t codePoint, const Font& font);
double lineHeight(const Font& font);
// The width of the text on one unbounded line (the widest line when it holds "\n").
double width(std::string_view text, const Font& font);
TextLayout layout(const std::vector<TextRun>& runs, const TextLayoutOptions& options);
TextLayout layout(std::string_view text, const Font& font, const TextLayoutOptions& options);
// The size of the text laid out within `bounds` (word wrapped unless `lineBreak` says otherwise).
Size measure(std::string_view text, const Font& font, Size bounds, LineBreak lineBreak = LineBreak::WordWrap);

}  // namespace text
}  // namespace mulan::ui
