#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"

namespace mulan {

// A page control whose dots are pictures: "home_switching" for the current page, "home_switching_0" for the
// others, refreshed whenever the page or the number of pages changes.
class MyPageControl : public ui::PageControl {
public:
    static constexpr const char* kCurrentDot = "home_switching";
    static constexpr const char* kOtherDot = "home_switching_0";

    explicit MyPageControl(const ui::Rect& frame = {});
    std::string className() const override { return "MyPageControl"; }

    void setCurrentPage(long page) override;
    void layoutSubviews() override;

    // The dots, one per page, in order.
    std::vector<std::shared_ptr<ui::ImageView>> dots;

private:
    void updateDots();
};

}  // namespace mulan
