#pragma once

#include <functional>
#include <memory>

#include "platform/base/RunLoop.h"
#include "platform/ui/Button.h"

namespace mulan {

// The layout of buttons that stack their picture above their title: after the platform's own layout the picture
// touches the top edge, centred, and the title spans the button's width `gap` points below the picture, centred.
namespace VerticalButton {
void layoutSubviews(ui::Button& button, double gap);
}

// A button that runs a block once a burst of taps has settled: every tap (touch up inside) cancels the pending run
// and schedules it again 0.2 seconds later. Its picture stands above its title, 12 points apart.
class BlockButton : public ui::Button {
public:
    static constexpr double kClickDelay = 0.2;
    static constexpr double kTitleGap = 12;

    explicit BlockButton(const ui::Rect& frame = {});
    ~BlockButton() override;
    std::string className() const override { return "BlockButton"; }

    using ClickActionBlock = std::function<void(BlockButton& button)>;
    ClickActionBlock clickActionBlock;
    void setClickActionBlock(ClickActionBlock block) { clickActionBlock = std::move(block); }

    void layoutSubviews() override;

private:
    void scheduleClick();
    platform::Timer pendingClick_;
};

// A button with its picture above its title, 5 points apart.
class JXVerticalButton : public ui::Button {
public:
    static constexpr double kTitleGap = 5;
    using ui::Button::Button;
    std::string className() const override { return "JXVerticalButton"; }
    void layoutSubviews() override;
};

// A button with a picture of a set size on the left and its title to the right of it.
class UIButtonLeftIconAndRightTitle : public ui::Button {
public:
    using ui::Button::Button;
    std::string className() const override { return "UIButtonLeftIconAndRightTitle"; }

    double iconWidth = 0;
    double iconHeight = 0;
    double imageAndTitleSpacing = 0;
    void setIconWidth(double width);
    void setIconHeight(double height);
    void setImageAndTitleSpacing(double spacing);

    // Picture at (spacing, centred vertically, iconWidth × iconHeight); title from 2 × spacing + iconWidth to the
    // right edge less the spacing, the button's full height.
    void layoutSubviews() override;
};

}  // namespace mulan
