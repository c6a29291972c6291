#pragma once

#include "platform/ui/Control.h"

namespace mulan::ui {

// A row of dots, one per page, the current one highlighted. A tap on the right half of the row moves to the next
// page, on the left half to the previous one, and sends ValueChanged; setting the current page sends nothing.
// Dots are 7 points wide and 9 points apart; the control is 37 points high.
class PageControl : public Control {
public:
    static constexpr double kDotSize = 7;
    static constexpr double kDotSpacing = 9;
    static constexpr double kHeight = 37;

    explicit PageControl(const Rect& frame = {});
    std::string className() const override { return "PageControl"; }
    std::string outlineDescription() const override;

    long numberOfPages() const { return pages_; }
    void setNumberOfPages(long pages);
    // Kept between 0 and the last page. Every change of page or of the number of pages passes through
    // setCurrentPage, so a control that draws its own dots refreshes them there.
    long currentPage() const { return current_; }
    virtual void setCurrentPage(long page);
    const Color& pageIndicatorTintColor() const { return tint_; }
    void setPageIndicatorTintColor(const Color& color) { tint_ = color; }
    const Color& currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(const Color& color) { currentTint_ = color; }

    // The size the dots of that many pages need.
    static Size sizeForNumberOfPages(long pages);
    Size sizeThatFits(Size size) const override;

protected:
    void endTracking(const Touch& touch, bool inside) override;

private:
    long pages_ = 0;
    long current_ = 0;
    Color tint_ = Color::rgb(255, 255, 255, 0.5);
    Color currentTint_ = Color::whiteColor();
};

}  // namespace mulan::ui
