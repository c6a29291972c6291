/*
 * Implements the toolkit's fixed text metrics and line layout. glyphsOf turns runs into glyphs
 * that each keep their bytes, width and line height. layout cuts the glyphs into paragraphs at
 * "\n" and has wrap break each paragraph into spans of glyph indices, following the punctuation
 * rules in breakAllowedBefore. It then stacks the spans under the height and line limits, and the
 * last kept line goes through truncate when a truncating mode leaves text over. width and measure
 * are thin wrappers over layout.
 */
#include "platform/ui/TextMetrics.h"

#include <algorithm>

#include "platform/base/Utf16.h"

namespace mulan::ui::text {

namespace {

// One decoded character. Its UTF-8 bytes let a line's text be rebuilt exactly, and fontSize sizes
// the ellipsis when truncating.
struct Glyph {
    char32_t codePoint = 0;
    std::string bytes;
    double width = 0;
    double height = 0;
    double fontSize = 0;
};

constexpr char32_t kEllipsis = 0x2026;

bool isZeroWidth(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0x2060 || c == 0xFEFF;
}

// The ideographic space U+3000 counts as a space, like ' ' and tab.
bool isLineSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

std::vector<Glyph> glyphsOf(const std::vector<TextRun>& runs) {
    std::vector<Glyph> glyphs;
    for (const auto& run : runs) {
        for (std::size_t i = 0, n = 0; i < run.text.size(); i += n) {
            Glyph g;
            g.codePoint = utf16::decode(run.text, i, &n);
            g.bytes = run.text.substr(i, n);
            // "\n" stays in the sequence as a zero-width glyph but keeps its font's height.
            g.width = g.codePoint == '\n' ? 0 : characterWidth(g.codePoint, run.font);
            g.height = lineHeight(run.font);
            g.fontSize = run.font.size;
            glyphs.push_back(std::move(g));
        }
    }
    return glyphs;
}

using Span = std::pair<std::size_t, std::size_t>;  // [first, last) glyph indices

// Trimming is used only for a line's width, so spaces left at the end of a wrapped line take no
// room.
double spanWidth(const std::vector<Glyph>& g, Span s, bool trimTrailingSpaces) {
    std::size_t end = s.second;
    if (trimTrailingSpaces) {
        while (end > s.first && isLineSpace(g[end - 1].codePoint)) --end;
    }
    double w = 0;
    for (std::size_t i = s.first; i < end; ++i) w += g[i].width;
    return w;
}

// Punctuation that closes (，。、；：？！ and closing brackets and quotes, in their full-width and plain forms): a
// line never begins with one.
bool isClosingPunctuation(char32_t c) {
    switch (c) {
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F: case 0xFF01:
        case 0xFF09: case 0xFF3D: case 0xFF5D: case 0x3009: case 0x300B: case 0x300D: case 0x300F: case 0x3011:
        case 0x3015: case 0x3017: case 0x2019: case 0x201D: case 0x2026: case ',': case '.': case ';': case ':':
        case '?': case '!': case ')': case ']': case '}':
            return true;
        default:
            return false;
    }
}

// Punctuation that opens (brackets and quotes): a line never ends with one.
bool isOpeningPunctuation(char32_t c) {
    switch (c) {
        case 0xFF08: case 0xFF3B: case 0xFF5B: case 0x3008: case 0x300A: case 0x300C: case 0x300E: case 0x3010:
        case 0x3014: case 0x3016: case 0x2018: case 0x201C: case '(': case '[': case '{':
            return true;
        default:
            return false;
    }
}

// Whether a line may end before glyph i: after a space, on either side of a wide character (or anywhere when
// breaking by character), but never before closing punctuation nor after opening punctuation.
bool breakAllowedBefore(const std::vector<Glyph>& g, std::size_t i, bool byCharacter) {
    // Needs i ≥ 1; wrap only asks for i > start.
    const char32_t prev = g[i - 1].codePoint;
    const char32_t next = g[i].codePoint;
    if (isClosingPunctuation(next) || isOpeningPunctuation(prev)) return false;
    // In "ab cd" a break before 'c' is allowed because a space precedes it. In "中文。" no break is
    // allowed before '。'.
    return byCharacter || isLineSpace(prev) || isWide(prev) || isWide(next);
}

// Splits one paragraph [first, last) into lines no wider than maxWidth; the first line has `indent` less room.
void wrap(const std::vector<Glyph>& g, std::size_t first, std::size_t last, double fullWidth, double indent,
          bool byCharacter, std::vector<Span>& out) {
    double maxWidth = fullWidth - indent;
    std::size_t start = first;
    double width = 0;
    std::size_t breakAt = first;  // latest position where the current line may end
    for (std::size_t i = first; i < last; ++i) {
        if (i > start && breakAllowedBefore(g, i, byCharacter)) breakAt = i;
        // A line's first glyph is always kept even when too wide, so no line is empty and the loop
        // always advances. A space never starts a new line; it overhangs the edge instead.
        if (i > start && width + g[i].width > maxWidth + 1e-9 && !isLineSpace(g[i].codePoint)) {
            // The last place the line may end; a line with none (one long word, a run of punctuation) is cut where
            // it is full.
            const std::size_t end = breakAt > start ? breakAt : i;
            out.emplace_back(start, end);
            maxWidth = fullWidth;
            start = end;
            breakAt = start;
            width = 0;
            // Re-counts the glyphs carried onto the new line. With font size 10, maxWidth 30 and
            // "abc def", 'f' overflows at 35, the line is [0,4) "abc ", and width restarts at 10
            // for "de".
            for (std::size_t k = start; k < i; ++k) width += g[k].width;
        }
        width += g[i].width;
    }
    // The last line is always emitted. An empty paragraph gives an empty span, which becomes a
    // blank line.
    out.emplace_back(start, last);
}

std::string textOf(const std::vector<Glyph>& g, std::size_t first, std::size_t last) {
    std::string s;
    for (std::size_t i = first; i < last; ++i) s += g[i].bytes;
    return s;
}

double heightOf(const std::vector<Glyph>& g, Span s, double fallback) {
    double h = 0;
    for (std::size_t i = s.first; i < s.second; ++i) h = std::max(h, g[i].height);
    // An empty span (a blank line) takes the fallback height.
    return h > 0 ? h : fallback;
}

// Cuts glyphs off the line (at its end, start or middle) until it and an ellipsis fit.
TextLine truncate(const std::vector<Glyph>& g, Span s, double maxWidth, LineBreak mode) {
    std::vector<std::size_t> kept;
    for (std::size_t i = s.first; i < s.second; ++i) kept.push_back(i);
    // The ellipsis is measured in the system font at the size of the line's first glyph.
    const double ellipsis = s.first < g.size() ? characterWidth(kEllipsis, Font::system(g[s.first].fontSize)) : 0;
    auto widthOf = [&] {
        double w = ellipsis;
        for (auto i : kept) w += g[i].width;
        return w;
    };
    // The ellipsis is always counted. If even the ellipsis alone is too wide, every glyph goes and
    // the line is the ellipsis only.
    while (!kept.empty() && widthOf() > maxWidth + 1e-9) {
        if (mode == LineBreak::TruncateHead) {
            kept.erase(kept.begin());
        } else if (mode == LineBreak::TruncateMiddle) {
            // Each round removes the middle kept glyph: of 5 kept glyphs, the one at position 2.
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(kept.size() / 2));
        } else {
            kept.pop_back();
        }
    }
    // The ellipsis goes before every kept glyph for head, at the middle for middle, and after the
    // last for tail.
    const std::size_t cut = mode == LineBreak::TruncateHead ? 0 : mode == LineBreak::TruncateMiddle ? kept.size() / 2 : kept.size();
    TextLine line;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        if (k == cut) line.text += "\xE2\x80\xA6";
        line.text += g[kept[k]].bytes;
    }
    // This covers tail mode and any mode where nothing was kept; there the loop never reaches cut.
    if (cut == kept.size()) line.text += "\xE2\x80\xA6";
    line.width = widthOf();
    line.height = heightOf(g, s, 0);
    return line;
}

}  // namespace

// Everything at or above 0x10000, emoji included, is wide.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x10000;
}

double characterWidth(char32_t c, const Font& font) {
    if (isZeroWidth(c)) return 0;
    // At font size 16, '中' is 16 wide, 'a' is 8 and a combining mark is 0.
    return isWide(c) ? font.size : font.size / 2;
}

double lineHeight(const Font& font) { return font.size * 1.2; }

double width(std::string_view text, const Font& font) {
    // With the default options, maxWidth is infinite, so lines break only at "\n".
    return layout(text, font, TextLayoutOptions{}).size.width;
}

TextLayout layout(std::string_view text, const Font& font, const TextLayoutOptions& options) {
    return layout(std::vector<TextRun>{TextRun{std::string(text), font, std::nullopt}}, options);
}

TextLayout layout(const std::vector<TextRun>& runs, const TextLayoutOptions& options) {
    const auto g = glyphsOf(runs);
    TextLayout result;
    if (g.empty()) return result;
    // Blank lines take the height of the last run's font.
    const double fallbackHeight = runs.empty() ? 0 : lineHeight(runs.back().font);
    const bool byCharacter = options.lineBreak == LineBreak::CharWrap;

    std::vector<Span> spans;
    std::vector<std::size_t> paragraphEnd;  // for each span, the end of its paragraph
    std::vector<bool> opensParagraph;      // for each span, whether it is its paragraph's first line
    const ParagraphStyle& style = options.paragraph;
    // The loop runs while start ≤ g.size(), so "a\n" gives a second, empty paragraph.
    for (std::size_t start = 0; start <= g.size();) {
        std::size_t end = start;
        while (end < g.size() && g[end].codePoint != '\n') ++end;
        const std::size_t before = spans.size();
        wrap(g, start, end, options.maxWidth, style.firstLineHeadIndent, byCharacter, spans);
        for (std::size_t k = before; k < spans.size(); ++k) {
            paragraphEnd.push_back(end);
            opensParagraph.push_back(k == before);
        }
        if (end >= g.size()) break;
        start = end + 1;
    }

    const bool truncating = options.lineBreak == LineBreak::TruncateHead ||
                            options.lineBreak == LineBreak::TruncateTail ||
                            options.lineBreak == LineBreak::TruncateMiddle;
    double height = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        // An empty span takes the height of the span before it, so a blank line is as tall as the
        // line above it.
        const double h = heightOf(g, spans[k], k > 0 ? heightOf(g, spans[k - 1], fallbackHeight) : fallbackHeight);
        const double gap = k > 0 ? style.lineSpacing : 0;
        const double indent = opensParagraph[k] ? style.firstLineHeadIndent : 0;
        const bool lineLimit = options.maxLines > 0 && static_cast<int>(k) + 1 == options.maxLines;
        // True when the next line, with its spacing, would no longer fit. This line is then the
        // last one and may be truncated.
        const bool heightLimit = k + 1 < spans.size() && height + gap + h + style.lineSpacing +
                                                              heightOf(g, spans[k + 1], h) >
                                                          options.maxHeight + 1e-9;
        // The first line always counts, as on the phone.
        if (k > 0 && height + gap + h > options.maxHeight + 1e-9) break;
        const bool last = k + 1 == spans.size() || lineLimit || heightLimit;
        // Truncation applies only when text follows. The truncated line holds the rest of its own
        // paragraph, not the later paragraphs.
        if (last && k + 1 < spans.size() && truncating) {
            const Span rest{spans[k].first, paragraphEnd[k]};
            result.lines.push_back(truncate(g, rest, options.maxWidth - indent, options.lineBreak));
            result.lines.back().height = h;
        } else {
            result.lines.push_back(TextLine{textOf(g, spans[k].first, spans[k].second), spanWidth(g, spans[k], true), h});
        }
        result.lines.back().indent = indent;
        result.lines.back().top = height + gap;
        height += gap + h;
        if (last) break;
    }
    // The layout's width counts each line's indent.
    for (const auto& line : result.lines) result.size.width = std::max(result.size.width, line.indent + line.width);
    result.size.height = height;
    return result;
}

Size measure(std::string_view text, const Font& font, Size bounds, LineBreak lineBreak) {
    TextLayoutOptions options;
    // The bounds become the width and height limits; maxLines stays 0, so there is no line limit.
    options.maxWidth = bounds.width;
    options.maxHeight = bounds.height;
    options.lineBreak = lineBreak;
    return layout(text, font, options).size;
}

}  // namespace mulan::ui::text
