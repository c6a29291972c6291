#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace mulan {

// The card that asks the renter, after publishing a need, to complete the profile: one row per missing item (its
// logo, title and arrow) in a white box over a dimmed screen, and a close button under the box. A tapped row runs
// the block with its title; both the row and the close button fade the card out in kFadeDuration and remove it.
class OptimizeInfoTipsView : public ui::View {
public:
    static constexpr double kFadeDuration = 0.3;
    static constexpr double kBoxWidth = 310;

    // initWithFrame:titleArr:logoArr:
    OptimizeInfoTipsView(const ui::Rect& frame, std::vector<std::string> titleArr, const std::vector<std::string>& logoArr);
    std::string className() const override { return "OptimizeInfoTipsView"; }

    void setBlock(std::function<void(const std::string& title)> handler) { block = std::move(handler); }
    void ctrClick(long tag);
    void cancelBtnClick();

    std::vector<std::string> titleArrs;
    std::function<void(const std::string& title)> block;
    std::shared_ptr<ui::View> box;
    std::shared_ptr<ui::View> cancelButton;

private:
    void fadeAway();
};

}  // namespace mulan
