#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace mulan {

// The owner's floating control for renters' one-key rent requests: the body "沐岚接单" with the icon in front of it.
// It only reports touches (on touch down): the icon through headClickBlock, the body through finishClickBlock;
// where it stands and whether it is open belong to its owner. Laid out for a frame of 113 × 51 points.
class QuickReceiveButton : public ui::View {
public:
    static constexpr double kWidth = 113;
    static constexpr double kHeight = 51;

    explicit QuickReceiveButton(const ui::Rect& frame);
    std::string className() const override { return "QuickReceiveButton"; }

    bool isOpen = false;  // slid open; the control never changes it itself
    std::function<void()> headClickBlock;
    std::function<void()> finishClickBlock;

    std::shared_ptr<ui::Button> bodyButton;
    std::shared_ptr<ui::Button> headButton;

    void headClickAction();
    void bodyClickAction();
};

}  // namespace mulan
