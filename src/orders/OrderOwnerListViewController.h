#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orders/OrderListScreen.h"
#include "orders/OrderOwnerDetailRefuseView.h"

namespace mulan {

class ApiAnswer;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// The owner's orders in three tabs (进行中, 已完成, 已取消), ten a page, narrowed to one plate from the title's
// filter; each row has the renter, income, span, state, the answer countdown and the buttons its state offers
// (accept, refuse with a reason, renewals, the return, comments, violations). It reloads on "ReloadOrderOwnerList".
class OrderOwnerListViewController : public OrderListScreen, public OrderOwnerDetailRefuseViewDelegate {
public:
    static constexpr int kFilterTitleTag = 200;

    OrderOwnerListViewController() : OrderListScreen(orderstate::Role::Owner) { setTitle("车主订单"); }
    std::string className() const override { return "OrderOwnerListViewController"; }

    std::vector<std::string> plateNumArray;
    std::vector<bool> colorArray;
    std::string selectPlateNum;
    std::shared_ptr<OrderOwnerDetailRefuseView> refuseView;

    std::shared_ptr<ui::Label> filterTitle;
    std::shared_ptr<ui::ImageView> filterArrow;
    std::shared_ptr<ui::View> filterOverlay;
    std::shared_ptr<ui::TableView> plateTable;

    // Signed out, nothing is asked for.
    void getOrderData(unsigned long index) override;
    void toggleFilter();
    void chooseFilterEntry(std::size_t index);
    void jumpToCommentVC(const std::string& orderId) override;
    void openRenterPage(long row);

    // The buttons' operations; the button's tag is the row. An action the role does not offer does nothing.
    void performAction(orderstate::Action action, ui::Button& button);
    void acceptOrderClicked(ui::Button& button);
    void refuseOrderClicked(ui::Button& button);
    void acceptReletOrderClicked(ui::Button& button);
    void refuseReletOrderClicked(ui::Button& button);
    void confirmBackCarClicked(ui::Button& button);
    void commentOrderClicked(ui::Button& button);
    void searchHitchClicked(ui::Button& button);

    void OrderOwnerDetailRefuseViewDidClickCancleButton(OrderOwnerDetailRefuseView& sheet) override;
    void OrderOwnerDetailRefuseViewDidClickRefuseButton(OrderOwnerDetailRefuseView& sheet) override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

protected:
    void registerOrderCell(ui::TableView& table) override;
    void didBuildList() override;
    std::string plateFilter() const override { return selectPlateNum; }
    bool morePagesAfter(std::size_t pageRows) const override;
    void didShowPage() override;

private:
    void didLoadPlates(const ApiAnswer& answer);
    // Tips the plates' failure once the list has answered, unless the page tells the same words.
    void tellPlateFailure();
    std::optional<std::string> plateFailure;  // the words of the plates' failure, not yet told
    bool listAnswered = false;
    void handle(const OrderListModel& order, const char* action, const char* target, const std::string& comment,
                const std::string& choice, const std::string& successTip);
    std::shared_ptr<ui::TableViewCell> plateCell(ui::TableView& table, const ui::IndexPath& path);
};

}  // namespace mulan
