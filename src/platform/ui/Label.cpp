/*
 * Keeps a label's text, either plain with one font and colour or as attributed runs, and turns it
 * into runs for text layout. Each setter that changes how the text lays out marks the layout as
 * needed. textLayout lays out within the bounds, with runs shrunk by fontScale for a single-line
 * label that shrinks to fit, while sizeThatFits measures the unscaled runs.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <limits>

namespace mulan::ui {

namespace {
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Only newlines are escaped, so the description stays on one line.
        if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}
}  // namespace

Label::Label(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

std::string Label::outlineDescription() const { return text_.empty() ? std::string() : quoted(text_); }

void Label::setText(std::string text) {
    text_ = std::move(text);
    runs_.clear();
    attributed_ = false;
    setNeedsLayout();
}

void Label::setAttributedText(std::vector<TextRun> runs) {
    runs_ = std::move(runs);
    attributed_ = true;
    text_.clear();
    // The plain text is the runs joined together, so the outline description and fontScale's empty
    // check also see attributed text.
    for (const auto& run : runs_) text_ += run.text;
    setNeedsLayout();
}

void Label::setFont(const Font& font) {
    font_ = font;
    setNeedsLayout();
}

void Label::setNumberOfLines(int lines) {
    numberOfLines_ = lines;
    setNeedsLayout();
}

void Label::setLineBreakMode(LineBreak mode) {
    lineBreak_ = mode;
    setNeedsLayout();
}

void Label::setParagraphStyle(const ParagraphStyle& style) {
    paragraph_ = style;
    setNeedsLayout();
}

std::vector<TextRun> Label::runsForLayout() const {
    if (attributed_) return runs_;
    return {TextRun{text_, font_, textColor_}};
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjustsFontSize_ = adjusts;
    setNeedsLayout();
}

void Label::setMinimumScaleFactor(double scale) {
    minimumScale_ = std::clamp(scale, 0.0, 1.0);
    setNeedsLayout();
}

double Label::fontScale() const {
    if (!adjustsFontSize_ || numberOfLines_ != 1 || text_.empty()) return 1;
    // Widths grow with the font size in the toolkit's metrics: the scale that fits is the ratio of the widths.
    const double natural = text::layout(runsForLayout(), {}).size.width;
    const double room = bounds().width();
    if (natural <= room || natural <= 0) return 1;
    // Text 200 points wide in 150 points scales by 0.75; with a minimum scale of 0.8 it stays at
    // 0.8 and overflows.
    return std::max(room / natural, minimumScale_);
}

std::vector<TextRun> Label::shownRuns() const {
    std::vector<TextRun> runs = runsForLayout();
    const double scale = fontScale();
    if (scale < 1) {
        // Every run shrinks by the same factor, which keeps their sizes in proportion.
        for (TextRun& run : runs) run.font.size *= scale;
    }
    return runs;
}

void Label::setTextGradient(std::optional<LinearGradient> gradient, std::optional<Rect> box) {
    gradient_ = std::move(gradient);
    gradientBox_ = box;
}

std::optional<GradientFill> Label::textGradient() const {
    if (!gradient_) return std::nullopt;
    // Without its own box, the gradient spans the label's bounds from a zero origin.
    return GradientFill{*gradient_, gradientBox_.value_or(Rect{0, 0, bounds().width(), bounds().height()})};
}

TextLayout Label::textLayout() const {
    TextLayoutOptions options;
    options.maxWidth = bounds().width();
    options.maxHeight = bounds().height();
    options.maxLines = numberOfLines_;
    options.lineBreak = lineBreak_;
    options.paragraph = paragraph_;
    return text::layout(shownRuns(), options);
}

Rect Label::textRectForBounds(const Rect& bounds, Size textSize) const {
    // The text rectangle keeps the full width and is centred vertically: 20 points of text in 44
    // start 12 points down.
    return {bounds.x(), bounds.y() + (bounds.height() - textSize.height) / 2, bounds.width(), textSize.height};
}

Size Label::sizeThatFits(Size size) const {
    TextLayoutOptions options;
    // A width of 0 or less means no wrap width; the height is never limited here.
    options.maxWidth = size.width > 0 ? size.width : std::numeric_limits<double>::infinity();
    options.maxLines = numberOfLines_;
    options.lineBreak = lineBreak_;
    options.paragraph = paragraph_;
    return text::layout(runsForLayout(), options).size;
}

}  // namespace mulan::ui
