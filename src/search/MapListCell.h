#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

// A row of a map screen's place list: the name over the address, and a check mark at the right (hidden at first).
class MapListCell : public ui::TableViewCell {
public:
    explicit MapListCell(const std::string& identifier);
    std::string className() const override { return "MapListCell"; }
    void updateContentViewsWithName(const std::string& name, const std::string& addr);
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Label> addrLabel;
    std::shared_ptr<ui::ImageView> chooseImageView;
};

}  // namespace mulan
