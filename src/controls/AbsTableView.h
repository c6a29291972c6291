#pragma once

#include <any>
#include <memory>
#include <vector>

#include "platform/ui/TableView.h"

namespace mulan {

// A plain table base with three empty lists, without separators, background or scroll indicators.
class AbsTableView : public ui::TableView {
public:
    // initWithFrame:style:
    AbsTableView(const ui::Rect& frame, ui::TableViewStyle style);
    std::string className() const override { return "AbsTableView"; }

    std::vector<std::any> dataIconArray;
    std::vector<std::any> dataArray;
    std::vector<std::any> imageDataArray;
};

}  // namespace mulan
