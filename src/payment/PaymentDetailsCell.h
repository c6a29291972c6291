#pragma once

#include <memory>
#include <string>

#include "Services/Models/PaymentModels.h"
#include "platform/ui/TableView.h"

namespace mulan::ui {
class Label;
}

namespace mulan {

// A bill: its name and date at the left, the signed amount at the right (income orange, expense blue).
class PaymentDetailsCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "PayMentCellIdentify";
    explicit PaymentDetailsCell(const std::string& reuseIdentifier);
    std::string className() const override { return "PaymentDetailsCell"; }

    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Label> dateLabel;

    void configWithModel(const BillRecordModel& entry);
};

}  // namespace mulan
