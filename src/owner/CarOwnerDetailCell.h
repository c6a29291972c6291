#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

namespace mulan {

// A card-style setting row: a white card with an icon on its left, the row's detail from 140 points on and, with
// type 2, an arrow. showAlertView explains automatic order acceptance over the whole window.
class CarOwnerDetailCell : public ui::TableViewCell {
public:
    static constexpr double kCardHeight = 55, kStripHeight = 5;
    static constexpr const char* kAlertTitle = "自动响应订单";
    static constexpr const char* kAlertText =
        "勾选后将默认接受在可租日期内的所有订单,平台将会为您省去确认流程,在租客支付租金后会短信通知您相关的订单信息!";

    explicit CarOwnerDetailCell(const std::string& reuseIdentifier);
    std::string className() const override { return "CarOwnerDetailCell"; }

    void setIcon(const ui::Image& icon);
    // 2 adds the arrow.
    void setType(int type);
    // The cover with the explanation box and its close button, on the key window.
    void showAlertView();

    int type = 0;
    std::shared_ptr<ui::View> cardView;
    std::shared_ptr<ui::ImageView> iconView, arrowView;
    std::shared_ptr<ui::Label> detailLabel;
    std::shared_ptr<ui::View> coverView;
};

}  // namespace mulan
