#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/TableView.h"

namespace mulan::ui {
class Button;
class Switch;
}  // namespace mulan::ui

namespace mulan {

// A row of the order screens: a title on the left, a detail on the right, and the decorations the price rows use
// (a discount badge after the title, an arrow, a red dot for the error line, a tip button that explains the row).
class OrderCommitCell : public ui::TableViewCell {
public:
    explicit OrderCommitCell(const std::string& reuseIdentifier);
    std::string className() const override { return "OrderCommitCell"; }

    int type = 0;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> detailLabel;
    std::shared_ptr<ui::Button> discountButton;
    std::shared_ptr<ui::ImageView> arrowImv;
    std::shared_ptr<ui::View> redDotImageView;
    std::shared_ptr<ui::Button> tipsButton;
    std::string tipMessage;

    // Places the tip button after "租车押金" (true) or "送车上门" (false).
    void setTipButtonFrame(bool afterDeposit);
    // An alert with the row's tip and "知道了".
    void tipsAlerts();
    void layoutSubviews() override;
};

// The delivery switch row: its title, a tip button after it and the switch, which calls carDoorBlock on each change.
class OrderCarDoorSelectCell : public ui::TableViewCell {
public:
    explicit OrderCarDoorSelectCell(const std::string& reuseIdentifier);
    std::string className() const override { return "OrderCarDoorSelectCell"; }

    void setCarDoorTitle(const std::string& title);
    void isCarDoorClick();
    // The service's terms; a trusteeship car ("1") adds the service hours.
    void tipsAlerts();
    static std::string tipText(const std::string& isTrusteeship);
    void layoutSubviews() override;

    std::string carDoorTitle;
    std::function<void()> carDoorBlock;
    std::shared_ptr<ui::Switch> isDoorSwitch;
    std::string isTrusteeship;
    std::shared_ptr<ui::Label> carDoorLabel;
    std::shared_ptr<ui::Button> tipsButton;
};

}  // namespace mulan
