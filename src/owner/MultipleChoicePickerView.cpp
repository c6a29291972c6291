/*
 * Builds the equipment sheet and keeps it in step with the caller's list. customView shares the
 * caller's vector, adds the tool bar and a table of the twelve kItems. Each row draws its mark
 * from whether the item is in chosenItems, and a tap adds or removes the item there and redraws
 * just that row. done hands the list to finishPicker before the base class closes the sheet, while
 * cancel closes it first and then calls cancelPicker. customView has to run before the table is
 * shown, because every cell reads chosenItems.
 */
#include "owner/MultipleChoicePickerView.h"

#include <algorithm>

#include "controls/Style.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

// Fixed frames inside a 44-high row: the mark at x 5 and the title from x 45, both 12 from the top
// and 20 high.
MultipleTableViewCell::MultipleTableViewCell(const std::string& reuseIdentifier) : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    markView = std::make_shared<ui::ImageView>(ui::Rect{5, 12, 20, 20});
    contentView()->addSubview(markView);
    titleLabel = std::make_shared<ui::Label>(ui::Rect{45, 12, 200, 20});
    titleLabel->setFont(style::bodyFont());
    titleLabel->setTextColor(style::secondaryText());
    contentView()->addSubview(titleLabel);
}

void MultipleTableViewCell::setItem(const std::string& title, bool chosen) {
    chosen_ = chosen;
    titleLabel->setText(title);
    markView->setImage(ui::imageNamed(chosen ? "rentTime_choose" : "rentTime_unchoose"));
}

void MultipleChoicePickerView::customView(std::shared_ptr<std::vector<std::string>> chosen,
                                          const std::string& pickerTitle) {
    // A null list is replaced by an empty one so that later reads can dereference chosenItems. A
    // given list is kept by pointer, so taps change the caller's own vector.
    chosenItems = chosen ? std::move(chosen) : std::make_shared<std::vector<std::string>>();
    toolsBarWithTitleItem(pickerTitle);
    // At 172 high the table shows about 3.9 rows of 44, so the twelve items scroll under the tool
    // bar.
    tableView = std::make_shared<ui::TableView>(ui::Rect{0, kToolbarHeight, screenWidth(), kTableHeight},
                                                ui::TableViewStyle::Grouped);
    tableView->registerCellFactory(MultipleTableViewCell::kReuseIdentifier, [](const std::string& id) {
        return std::make_shared<MultipleTableViewCell>(id);
    });
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    addSubview(tableView);
}

bool MultipleChoicePickerView::isChosen(const std::string& item) const {
    return std::ranges::find(*chosenItems, item) != chosenItems->end();
}

std::shared_ptr<ui::TableViewCell> MultipleChoicePickerView::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<MultipleTableViewCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(MultipleTableViewCell::kReuseIdentifier, path));
    // The row count is kItems.size(), so path.row here stays within 0 to 11.
    const std::string item = kItems[static_cast<std::size_t>(path.row)];
    cell->setItem(item, isChosen(item));
    return cell;
}

void MultipleChoicePickerView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    const std::string item = kItems[static_cast<std::size_t>(path.row)];
    // Toggle in tap order. With the list {"GPS导航"}, a tap on "天窗" gives {"GPS导航", "天窗"} and a
    // second tap removes it again. The list follows tap order, not kItems order.
    if (auto found = std::ranges::find(*chosenItems, item); found != chosenItems->end()) {
        chosenItems->erase(found);
    } else {
        chosenItems->push_back(item);
    }
    // Only the tapped row is redrawn. If no cell comes back, the row is drawn from chosenItems the
    // next time it is dequeued.
    if (auto cell = std::dynamic_pointer_cast<MultipleTableViewCell>(table.cellForRowAtIndexPath(path))) {
        cell->setItem(item, isChosen(item));
    }
}

void MultipleChoicePickerView::done(ui::BarButtonItem* sender) {
    // The list is handed over before the base class's done runs.
    if (finishPicker) finishPicker(*chosenItems);
    CustomActionSheetBase::done(sender);
}

void MultipleChoicePickerView::cancel(ui::BarButtonItem* sender) {
    CustomActionSheetBase::cancel(sender);
    if (cancelPicker) cancelPicker();
}

}  // namespace mulan
