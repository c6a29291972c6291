/*
 * Draws its text with a 1-point black stroke and moves the text rect flush to the top or bottom of
 * the bounds, one text height tall; middle keeps the base label's placement.
 */
#include "controls/CommonUILabel.h"

namespace mulan {

CommonUILabel::CommonUILabel(const ui::Rect& frame) : ui::Label(frame) {
    setTextStroke(ui::TextStroke{1, ui::Color::black()});
}

ui::Rect CommonUILabel::textRectForBounds(const ui::Rect& bounds, ui::Size textSize) const {
    switch (verticalAlignment_) {
        case VerticalAlignmentTop:
            return {bounds.x(), bounds.y(), bounds.width(), textSize.height};
        case VerticalAlignmentBottom:
            return {bounds.x(), bounds.maxY() - textSize.height, bounds.width(), textSize.height};
        case VerticalAlignmentMiddle:
            break;
    }
    return ui::Label::textRectForBounds(bounds, textSize);
}

}  // namespace mulan
