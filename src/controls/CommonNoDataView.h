#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace mulan::ui {
class Button;
}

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

    // Tells a failed load instead of an empty list: the picture, the failure's text and the button "重新加载",
    // which calls `retry`. Used once per view, like showNoDataViewWithText.
    void showFailureWithText(const std::string& text, std::function<void()> retry);

    // The same in a band too low for the picture (72 points): the failure's text over "重新加载", centred in the
    // band's width.
    void showCompactFailureWithText(const std::string& text, std::function<void()> retry);
    static std::shared_ptr<CommonNoDataView> compactFailure(const ui::Rect& frame, const std::string& text,
                                                            std::function<void()> retry);

    // Removes every empty-list view from `parent`; with `show`, adds a new one as wide as the screen and as high as
    // `parent`, with the text and an empty sub-text.
    static void showIn(ui::View& parent, bool show, const std::string& text);
    // Removes every empty-list view from `parent` and adds, as showIn does, one that tells a failed load; with
    // `top`, it begins that far down `parent`, under what stays shown above it (a notice), and fills the rest.
    static void showFailureIn(ui::View& parent, const std::string& text, std::function<void()> retry,
                              double top = 0);

    static constexpr const char* kRetryTitle = "重新加载";
    std::shared_ptr<ui::Button> retryButton;  // the failure's button; none in an empty-list view

private:
    void addRetryButton(double top, std::function<void()> retry);
};

}  // namespace mulan
