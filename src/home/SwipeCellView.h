#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace mulan::ui {
class ImageView;
class Label;
}  // namespace mulan::ui

namespace mulan {

// A car card for a page of a carousel: the car's picture over the whole card with a shadow strip along its
// bottom, the car type, the place and the daily rent in white over it. The card is laid out for the frame it is made
// with; whoever places it fills its picture and labels.
class SwipeCellView : public ui::View {
public:
    static constexpr int kRentTag = 100;

    explicit SwipeCellView(const ui::Rect& frame);
    std::string className() const override { return "SwipeCellView"; }

    std::shared_ptr<ui::ImageView> carImageView;
    std::shared_ptr<ui::ImageView> bgImageView;  // the shadow strip
    std::shared_ptr<ui::Label> labelType;
    std::shared_ptr<ui::ImageView> addressImageView;
    std::shared_ptr<ui::Label> labelAddr;
    std::shared_ptr<ui::Label> rentLabel;
    std::shared_ptr<ui::ImageView> moneyImg;
    std::shared_ptr<ui::Label> unitLabel;
};

}  // namespace mulan
