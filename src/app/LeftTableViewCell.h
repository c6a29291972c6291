#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableView.h"

namespace mulan {

// One row of the side menu: an icon, a title, a grey tip text at the right end and a red dot after the title.
class LeftTableViewCell : public ui::TableViewCell {
public:
    // initWithStyle:reuseIdentifier:
    LeftTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "LeftTableViewCell"; }

    std::shared_ptr<ui::ImageView> iconImage;
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::Label> tipLabel;
    std::shared_ptr<ui::ImageView> redPointImageView;

    // Puts the dot 5 points after the title's measured text.
    void showPointFrame();
};

}  // namespace mulan
