#pragma once

#include "platform/ui/Label.h"

namespace mulan {

// A label that places its text at the top, the middle or the bottom of its bounds and draws it with a 1-point
// black outline under the fill.
class CommonUILabel : public ui::Label {
public:
    enum VerticalAlignment { VerticalAlignmentTop = 0, VerticalAlignmentMiddle = 1, VerticalAlignmentBottom = 2 };

    explicit CommonUILabel(const ui::Rect& frame = {});
    std::string className() const override { return "CommonUILabel"; }

    VerticalAlignment verticalAlignment() const { return verticalAlignment_; }
    void setVerticalAlignment(VerticalAlignment alignment) { verticalAlignment_ = alignment; }

    ui::Rect textRectForBounds(const ui::Rect& bounds, ui::Size textSize) const override;

private:
    VerticalAlignment verticalAlignment_ = VerticalAlignmentMiddle;
};

}  // namespace mulan
