/*
 * Builds the settings row and fills its detail text. The constructor splits the screen width into
 * two labels with a 15-point outer margin and draws a faint divider in the row's last point.
 * updateContentViewWithDesc then changes only the right-hand label.
 */
#include "misc/SearchSettingTableViewCell.h"

#include "controls/Style.h"
#include "platform/ui/Application.h"

namespace mulan {

SearchSettingTableViewCell::SearchSettingTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(style::white());
    // Frames come from the screen width, not the cell's, so the row is assumed to be as wide as
    // the screen. For example, 375 gives labels spanning 15–187.5 and 187.5–360.
    const double width = ui::Application::shared().screenBounds().width();
    settingLabel = std::make_shared<ui::Label>(ui::Rect{15, 0, width / 2 - 15, kRowHeight});
    settingLabel->setFont(style::bodyFont());
    settingLabel->setTextColor(style::ink());
    contentView()->addSubview(settingLabel);
    searchDetailLabel = std::make_shared<ui::Label>(ui::Rect{width / 2, 0, width / 2 - 15, kRowHeight});
    searchDetailLabel->setFont(style::bodyFont());
    searchDetailLabel->setTextColor(style::grey());
    searchDetailLabel->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(searchDetailLabel);
    // The divider is 1 point high at y 43 inside the 44-point row, and runs from x 15 to the right
    // edge.
    auto line = std::make_shared<ui::View>(ui::Rect{15, kRowHeight - 1, width - 15, 1});
    line->setBackgroundColor(style::divider());
    line->setAlpha(0.2);
    contentView()->addSubview(line);
}

void SearchSettingTableViewCell::updateContentViewWithDesc(const std::optional<std::string>& desc) {
    // An absent desc writes an empty text, so a reused cell does not keep the previous row's
    // detail.
    searchDetailLabel->setText(desc.value_or(""));
}

}  // namespace mulan
