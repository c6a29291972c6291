/*
 * Builds the two row kinds shared by the brand and model pickers: a full-width button for the
 * no-limit choice and a reusable cell showing a name.
 */
#include "search/CarPickerViews.h"

#include "controls/Style.h"
#include "platform/ui/Label.h"

namespace mulan::CarPickerViews {

std::shared_ptr<ui::Button> noLimitRow(const ui::Rect& frame, const std::string& title) {
    auto row = std::make_shared<ui::Button>(frame);
    row->setBackgroundColor(ui::Color::whiteColor());
    // The four leading spaces indent the left-aligned title from the edge.
    row->setTitle("    " + title);
    row->setTitleColor(ui::Color::black());
    row->titleLabel()->setFont(style::titleFont());
    row->setContentHorizontalAlignment(ui::ContentAlignment::Left);
    auto line = std::make_shared<ui::View>(ui::Rect{0, frame.height() - 0.5, frame.width(), 0.5});
    line->setBackgroundColor(style::rule());
    // The rule ignores touches so that a tap on it still reaches the button.
    line->setUserInteractionEnabled(false);
    row->addSubview(line);
    return row;
}

std::shared_ptr<ui::TableViewCell> nameCell(ui::TableView& table, const std::string& identifier,
                                            const std::string& name) {
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    // Selection style and font are set only on a new cell; a reused cell keeps them and only gets
    // the new name.
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
        cell->textLabel()->setFont(style::titleFont());
    }
    cell->textLabel()->setText(name);
    return cell;
}

}  // namespace mulan::CarPickerViews
