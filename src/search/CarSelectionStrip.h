#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "search/CarPickerRules.h"

namespace mulan {

class SearchButton;

// The band of chosen brands and models in the pickers' multiple-choice mode: the hint "最多选择3种车型" while
// nothing is chosen, else one selected option per entry with a close button at its top-right corner (tag 200 plus
// the entry's index). Main thread only.
class CarSelectionStrip : public ui::ScrollView {
public:
    static constexpr double kHeight = 50;
    static constexpr int kFirstCloseTag = 200;

    explicit CarSelectionStrip(double width);
    std::string className() const override { return "CarSelectionStrip"; }

    // Lays the entries out (loadSelectedView).
    void load(const CarPickerRules::Selection& selection);
    // Runs with the entry index when a close button is tapped.
    std::function<void(std::size_t index)> onClose;

    std::shared_ptr<ui::Label> hint;
    std::array<std::shared_ptr<SearchButton>, CarPickerRules::Selection::kMost> items;
    std::array<std::shared_ptr<ui::Button>, CarPickerRules::Selection::kMost> closeButtons;
};

}  // namespace mulan
