#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

// Pieces the brand and model pickers share.
namespace mulan::CarPickerViews {

// The white 44-point row "    不限品牌" / "    不限车型" with a thin line below; the whole row is a button.
std::shared_ptr<ui::Button> noLimitRow(const ui::Rect& frame, const std::string& title);
// A plain row showing a name at 16 points with grey selection highlight.
std::shared_ptr<ui::TableViewCell> nameCell(ui::TableView& table, const std::string& identifier,
                                            const std::string& name);

}  // namespace mulan::CarPickerViews
