/*
 * Builds and fills a bill row: a heading-font name with a small date below it on the left, and the
 * amount in the cell's own right-hand detail label. configWithModel takes the amount's text and
 * its kind (income, expense or other) from walletrules and colours the amount by that kind.
 */
#include "payment/PaymentDetailsCell.h"

#include "controls/Style.h"
#include "payment/WalletRules.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"

namespace mulan {

PaymentDetailsCell::PaymentDetailsCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Value1, reuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = ui::Application::shared().screenBounds().width();
    // Both labels are sized from the screen width, not the cell's, and start 15 points in: the
    // name at y 15, the date at y 40.
    nameLabel = std::make_shared<ui::Label>(ui::Rect{15, 15, width - 20, 20});
    nameLabel->setFont(style::headingFont());
    nameLabel->setTextColor(style::noteText());
    contentView()->addSubview(nameLabel);
    dateLabel = std::make_shared<ui::Label>(ui::Rect{15, 40, width - 20, 15});
    dateLabel->setFont(style::smallFont());
    dateLabel->setTextColor(style::ink());
    contentView()->addSubview(dateLabel);
    detailTextLabel()->setFont(style::figureFont());
}

void PaymentDetailsCell::configWithModel(const BillRecordModel& entry) {
    nameLabel->setText(entry.billName.value_or(""));
    dateLabel->setText(walletrules::billDateText(entry.createTime));
    const auto amount = walletrules::billAmount(entry);
    detailTextLabel()->setText(amount.text);
    switch (amount.kind) {
    case walletrules::BillKind::Income: detailTextLabel()->setTextColor(style::accent()); break;
    case walletrules::BillKind::Expense: detailTextLabel()->setTextColor(style::brand()); break;
    // Every kind sets a colour, so a reused cell never keeps the colour of the bill it showed
    // before.
    case walletrules::BillKind::Other: detailTextLabel()->setTextColor(ui::Color::black()); break;
    }
}

}  // namespace mulan
