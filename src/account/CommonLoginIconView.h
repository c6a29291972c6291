#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace mulan {

// A small icon for a login form row: a 24-point icon 8 points from the left and top, and a one-point line at the
// view's right edge level with it.
class CommonLoginIconView : public ui::View {
public:
    explicit CommonLoginIconView(const ui::Rect& frame = {});
    std::string className() const override { return "CommonLoginIconView"; }

    void createViews();
    // Shows the client's picture of that name.
    void setIconName(const std::string& name);

    std::shared_ptr<ui::ImageView> iconView;
    std::shared_ptr<ui::ImageView> lineView;
};

}  // namespace mulan
