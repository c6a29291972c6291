#pragma once

#include <string>

#include "platform/ui/View.h"

namespace mulan {

// The empty-list placeholder that list screens lay over an empty list: the "default-nodata" picture with a main
// text and a smaller sub-text under it, on a clear background.
class CommonNoDataView : public ui::View {
public:
    // initWithFrame: a clear view without subviews.
    explicit CommonNoDataView(const ui::Rect& frame);
    std::string className() const override { return "CommonNoDataView"; }

    // Adds the picture and the two labels; every call adds a new set, so a view is filled once.
    void showNoDataViewWithText(const std::string& text, const std::string& subtext);

    // Removes every empty-list view from `parent`; with `show`, adds a new one as wide as the screen and as high as
    // `parent`, with the text and an empty sub-text.
    static void showIn(ui::View& parent, bool show, const std::string& text);
};

}  // namespace mulan
