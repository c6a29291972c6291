#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/CustomActionSheetBase.h"
#include "platform/ui/TableView.h"

namespace mulan {

// A row of the equipment sheet: the item's title after its mark, chosen or not.
class MultipleTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MultipleChoiceCellIdentifier";

    explicit MultipleTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "MultipleTableViewCell"; }

    void setItem(const std::string& title, bool chosen);
    bool isChosen() const { return chosen_; }

    std::shared_ptr<ui::ImageView> markView;
    std::shared_ptr<ui::Label> titleLabel;

private:
    bool chosen_ = false;
};

// The bottom sheet of the twelve car equipment items, any number of them chosen. It works on the caller's own list:
// a tap adds or removes the item there at once, so the list holds the changes after "完成" and "取消" alike.
class MultipleChoicePickerView : public CustomActionSheetBase,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static constexpr std::array<const char*, 12> kItems{"GPS导航", "倒车雷达", "行车记录仪", "外接MP3", "USB接口", "儿童座椅",
                                                        "行车落锁", "车窗防夹", "定速巡航", "自动泊车", "天窗", "真皮座椅"};
    static constexpr double kTableHeight = 172, kRowHeight = 44;

    explicit MultipleChoicePickerView(const ui::Rect& frame) : CustomActionSheetBase(frame) {}
    std::string className() const override { return "MultipleChoicePickerView"; }

    // customView:pickerTitle: — the tool bar with the title and the table of the items over `chosen`.
    void customView(std::shared_ptr<std::vector<std::string>> chosen, const std::string& pickerTitle);
    void done(ui::BarButtonItem* sender) override;
    void cancel(ui::BarButtonItem* sender) override;

    std::shared_ptr<std::vector<std::string>> chosenItems;
    std::shared_ptr<ui::TableView> tableView;
    std::function<void(const std::vector<std::string>& chosen)> finishPicker;
    std::function<void()> cancelPicker;

    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(kItems.size()); }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    bool isChosen(const std::string& item) const;
};

}  // namespace mulan
