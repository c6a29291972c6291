#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/OrderModels.h"
#include "platform/ui/TableView.h"
#include "rules/OrderState.h"

namespace mulan::ui {
class Button;
class ImageView;
class Label;
}  // namespace mulan::ui

namespace mulan {

// One order of an order list: the countdown strip, then a white card with the car's picture and name, the state,
// the pick-up and return times and up to two action buttons.
class OrderListCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OrderCarListCellIdentifier";
    // What a button runs: its action and the button (its tag is the row).
    using Perform = std::function<void(orderstate::Action action, ui::Button& button)>;

    explicit OrderListCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "OrderListCell"; }

    // Fills the row; `stateText` is the list's text of the state, `countdown` the seconds shown (0: no strip) and
    // `countdownLabel` the strip's label. The buttons show the row's descriptors ("title") and run `perform` with the
    // action of the same place in `actions`; a descriptor without one runs nothing.
    void setOrderListModel(const OrderListModel& model, long row, const std::string& stateText,
                           const std::vector<orderstate::Action>& actions, long long countdown,
                           const std::string& countdownLabel, const Perform& perform);
    // Sets the button's title and, replacing what it ran before, `perform` with the action, when there is one.
    static void setButtonData(const nlohmann::json& descriptor, std::optional<orderstate::Action> action,
                              ui::Button& button, const Perform& perform);
    // The action at `index` of the row's actions, when there is one.
    static std::optional<orderstate::Action> actionAt(const std::vector<orderstate::Action>& actions,
                                                      std::size_t index);
    // "mm:ss" of the countdown.
    static std::string formatTime(long long seconds);

    std::shared_ptr<ui::View> timeView;
    std::shared_ptr<ui::Label> timeTitleLabel;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::ImageView> bgImageView;
    std::shared_ptr<ui::ImageView> imageHeader;
    std::shared_ptr<ui::Label> carName;
    std::shared_ptr<ui::Label> orderStateLabel;
    std::shared_ptr<ui::Label> byCarTimeLabel;
    std::shared_ptr<ui::Label> backCarTimeLabel;
    std::shared_ptr<ui::ImageView> bottomLine1;
    std::shared_ptr<ui::View> buttonArea;
    std::shared_ptr<ui::Button> cellButton;
    std::shared_ptr<ui::Button> cellButton1;
};

}  // namespace mulan
