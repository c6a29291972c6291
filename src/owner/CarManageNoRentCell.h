#pragma once

#include <memory>
#include <string>

#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"

namespace mulan {

// The title-and-switch row of the owner's setting screens: the title in the row's text label at the left, the
// switch at the right. The screen sets the title, the switch's state and its action.
class CarManageNoRentCell : public ui::TableViewCell {
public:
    static constexpr double kTitleWidth = 120;
    explicit CarManageNoRentCell(const std::string& reuseIdentifier);
    std::string className() const override { return "CarManageNoRentCell"; }

    std::shared_ptr<ui::Switch> rentSwitch;

    void layoutSubviews() override;
    void tipsAlerts() {}
};

}  // namespace mulan
