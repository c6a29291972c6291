#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controls/Style.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace mulan {

// A multi-line text view that shows a placeholder while its text is empty. The placeholder is drawn in the
// placeholder colour and the view's font, the ones last given (before or after the placeholder text), from the top
// left of the rectangle inset 8 points on every side, where typed text begins, when a placeholder and a placeholder
// colour are both set and the text is empty. The view decides again after every change of its text, setText and a
// new placeholder text, and draws again only when the decision or the placeholder text changed; a new colour alone
// does not decide again (taking the colour away leaves a placeholder that is shown as it is).
class PlaceholderTextView : public ui::TextView {
public:
    static constexpr double kInset = 8;

    explicit PlaceholderTextView(const ui::Rect& frame = {});
    std::string className() const override { return "PlaceholderTextView"; }

    const std::optional<std::string>& placeholder() const { return placeholder_; }
    void setPlaceholder(std::optional<std::string> placeholder);
    const std::optional<ui::Color>& placeholderTextColor() const { return placeholderTextColor_; }
    void setPlaceholderTextColor(std::optional<ui::Color> color);
    void setText(std::string text) override;
    void setFont(const ui::Font& font) override;

    // Whether the placeholder is drawn now, and what was drawn.
    bool isPlaceholderShown() const { return shouldDrawPlaceholder_; }
    const std::shared_ptr<ui::Label>& placeholderLabel() const { return placeholderLabel_; }

    void layoutSubviews() override;

protected:
    void textDidChange() override;

private:
    void updateShouldDrawPlaceholder(bool placeholderChanged = false);
    void drawPlaceholder();
    // The placeholder's lines from the inset rectangle's top left, no taller than that rectangle.
    void placePlaceholder();

    std::optional<std::string> placeholder_;
    std::optional<ui::Color> placeholderTextColor_ = style::grey();
    std::shared_ptr<ui::Label> placeholderLabel_;
    bool shouldDrawPlaceholder_ = false;
};

}  // namespace mulan
