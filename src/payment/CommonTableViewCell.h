#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

// A white 50-point row: an optional icon, a title at the left, a detail at the right and an arrow.
class CommonTableViewCell : public ui::TableViewCell {
public:
    explicit CommonTableViewCell(const std::string& reuseIdentifier);
    std::string className() const override { return "CommonTableViewCell"; }

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> detailLabel;
    std::shared_ptr<ui::ImageView> iconView;

    // Shows the named icon and moves the title to its right.
    void setImageValue(const std::string& imageName);
};

}  // namespace mulan
