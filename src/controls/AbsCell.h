#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableView.h"

namespace mulan {

// A table cell without selection highlight whose background is a white card inset 15 points on either side.
class AbsCell : public ui::TableViewCell {
public:
    // initWithStyle:reuseIdentifier:
    AbsCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "AbsCell"; }

    std::shared_ptr<ui::View> bgView;  // (15, 0, screen width − 30, the cell's height when made)
};

}  // namespace mulan
