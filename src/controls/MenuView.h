#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace mulan {

// A column of choice buttons, 44 points each, the first one chosen (white on blue) at the start. A tap tells
// clickBlock the chosen index, then gives the tapped button the chosen look and the others the plain one.
class MenuView : public ui::View {
public:
    static constexpr double kRowHeight = 44;
    static constexpr int kFirstTag = 100;

    MenuView(const ui::Rect& frame, std::vector<std::string> titles);
    std::string className() const override { return "MenuView"; }

    std::vector<std::string> titles;
    std::vector<std::shared_ptr<ui::Button>> buttons;  // tag 100 + i for title i
    std::function<void(long index)> clickBlock;
    void setClickBlock(std::function<void(long index)> block) { clickBlock = std::move(block); }

private:
    void choose(ui::Button& tapped);
};

}  // namespace mulan
