#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

// A text option of the search forms: grey on "transmission" normally, blue on "transmission_click" when selected.
// Its look follows the selected state only; pressing it shows nothing of its own. The screen decides what a tap
// means.
class SearchButton : public ui::Button {
public:
    explicit SearchButton(const ui::Rect& frame);
    std::string className() const override { return "SearchButton"; }

    // Shown exactly while the button is selected; optional, supplied by the user.
    std::shared_ptr<ui::ImageView> selectedView;

protected:
    void stateChanged() override;
};

// A tile with a picture, a small caption at the bottom and a tick in its top-right corner; the tick shows exactly
// while the tile is selected, and the caption takes the title colour of the state (blue when selected).
class CarTypeButton : public ui::Button {
public:
    explicit CarTypeButton(const ui::Rect& frame);
    std::string className() const override { return "CarTypeButton"; }

    // Puts the text into the caption.
    void setTitle(const std::string& text);

    std::string title;
    std::shared_ptr<ui::ImageView> selectedView;
    std::shared_ptr<ui::Label> customTitleLabel;

protected:
    void stateChanged() override;
    void layoutSubviews() override;
};

}  // namespace mulan
