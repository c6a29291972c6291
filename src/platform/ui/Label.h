#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Gradient.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/View.h"

namespace mulan::ui {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

// An outline drawn around each glyph, under its fill.
struct TextStroke {
    double width = 1;
    Color color = Color::black();
};

// A read-only text: plain (one font and colour) or attributed (runs with their own font and colour). It lays its
// text out with the toolkit's text metrics within its bounds, up to numberOfLines lines (0: any number). A label
// takes no touches unless told to.
//
// A one-line label that adjusts its font to fit its width draws a text wider than its bounds in smaller fonts, all
// by the same scale: the largest that fits, but not below its minimum scale factor (0: no lower limit); below
// that the text is cut as its line break mode says. Its size that fits is still the text's size in its own fonts.
class Label : public View {
public:
    explicit Label(const Rect& frame = {});
    std::string className() const override { return "Label"; }
    std::string outlineDescription() const override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // Runs replace the plain text; text() is then their concatenation. Runs without a colour take textColor.
    const std::vector<TextRun>& attributedText() const { return runs_; }
    void setAttributedText(std::vector<TextRun> runs);
    bool isAttributed() const { return attributed_; }

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    LineBreak lineBreakMode() const { return lineBreak_; }
    void setLineBreakMode(LineBreak mode);

    // Line spacing and first-line indent of every paragraph of the text.
    const ParagraphStyle& paragraphStyle() const { return paragraph_; }
    void setParagraphStyle(const ParagraphStyle& style);

    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return minimumScale_; }
    void setMinimumScaleFactor(double scale);
    // The scale the text is drawn at: 1, or less while it is shrunk to fit.
    double fontScale() const;
    // The runs as drawn: the attributed runs, or the plain text in the label's font and colour, in fonts scaled by
    // fontScale().
    std::vector<TextRun> shownRuns() const;

    // Text that takes a gradient's colours instead of its own, as a gradient layer masked by the text: the
    // gradient is laid over `box` (in the label's coordinates; its bounds when none is given), so that a text
    // shows the colours at its place in that box. None: the text's own colours.
    void setTextGradient(std::optional<LinearGradient> gradient, std::optional<Rect> box = std::nullopt);
    // The gradient as laid over its box, if any.
    std::optional<GradientFill> textGradient() const;

    const std::optional<TextStroke>& textStroke() const { return stroke_; }
    void setTextStroke(std::optional<TextStroke> stroke) { stroke_ = std::move(stroke); }

    // The lines as shown in the current bounds.
    TextLayout textLayout() const;
    // Where the laid-out text of that size goes within the bounds: centred vertically, across the full width.
    virtual Rect textRectForBounds(const Rect& bounds, Size textSize) const;
    // The text's size within `size` (a width of 0 or less: unbounded).
    Size sizeThatFits(Size size) const override;

private:
    std::vector<TextRun> runsForLayout() const;

    std::string text_;
    std::vector<TextRun> runs_;
    Font font_ = Font::system(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    LineBreak lineBreak_ = LineBreak::TruncateTail;
    int numberOfLines_ = 1;
    bool attributed_ = false;
    bool adjustsFontSize_ = false;
    double minimumScale_ = 0;
    std::optional<LinearGradient> gradient_;
    std::optional<Rect> gradientBox_;
    std::optional<TextStroke> stroke_;
    ParagraphStyle paragraph_;
};

}  // namespace mulan::ui
