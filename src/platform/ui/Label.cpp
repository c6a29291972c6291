#include "platform/ui/Label.h"

#include <limits>

namespace mulan::ui {

namespace {
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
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

TextLayout Label::textLayout() const {
    TextLayoutOptions options;
    options.maxWidth = bounds().width();
    options.maxHeight = bounds().height();
    options.maxLines = numberOfLines_;
    options.lineBreak = lineBreak_;
    options.paragraph = paragraph_;
    return text::layout(runsForLayout(), options);
}

Rect Label::textRectForBounds(const Rect& bounds, Size textSize) const {
    return {bounds.x(), bounds.y() + (bounds.height() - textSize.height) / 2, bounds.width(), textSize.height};
}

Size Label::sizeThatFits(Size size) const {
    TextLayoutOptions options;
    options.maxWidth = size.width > 0 ? size.width : std::numeric_limits<double>::infinity();
    options.maxLines = numberOfLines_;
    options.lineBreak = lineBreak_;
    options.paragraph = paragraph_;
    return text::layout(runsForLayout(), options).size;
}

}  // namespace mulan::ui
