#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

// The add-car wizard's four-step indicator: a circle, a number and a caption per step on a line; the steps up to
// the current one are marked, the later ones shown inactive.
class AddCarTopView : public ui::View {
public:
    static constexpr double kHeight = 90;
    static constexpr std::array<const char*, 4> desArray{"上传车辆", "完善信息", "信息审核", "审核通过"};
    static constexpr std::array<const char*, 4> numberArray{"1", "2", "3", "4"};

    explicit AddCarTopView(const ui::Rect& frame);
    std::string className() const override { return "AddCarTopView"; }

    std::array<std::shared_ptr<ui::ImageView>, 4> circleViews;
    std::array<std::shared_ptr<ui::Label>, 4> numberLabels;
    std::array<std::shared_ptr<ui::Label>, 4> captionLabels;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::View> progressLineView;
    int currentStep = 0;

    void configureProgressView();
    // Marks steps 1 to n (1, 2 or 3) as done; other values change nothing.
    void updateTopTips(int step);

private:
    double centreX(std::size_t index) const;
};

}  // namespace mulan
