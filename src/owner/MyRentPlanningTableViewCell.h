#pragma once

#include <memory>
#include <string>

#include "Services/Models/SearchModels.h"
#include "platform/ui/TableView.h"

namespace mulan::ui {
class ImageView;
class Label;
class View;
}  // namespace mulan::ui

namespace mulan {

// A rent plan on the list's vertical timeline: the publishing day in a badge, the span, the idle days and, when
// anyone has viewed the car, how many did. The line above the badge is hidden on the first row, the one below on
// the last; the first row has a line along its top, the last a bottom line across the whole width.
class MyRentPlanningTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MyRentPlanningTableViewCell";
    static constexpr double kHeight = 72;

    explicit MyRentPlanningTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "MyRentPlanningTableViewCell"; }

    // loadData:withAtRow:andDataCount:
    void loadData(const RentPlanningModel& plan, long withAtRow, long andDataCount);

    std::shared_ptr<ui::ImageView> dateBadge;
    std::shared_ptr<ui::Label> publishLabel, spanLabel, idleLabel, viewersLabel;
    std::shared_ptr<ui::View> lineAbove, lineBelow, topSeparator, bottomSeparator;
};

}  // namespace mulan
