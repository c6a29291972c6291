#pragma once

#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace mulan {

// The personal centre's head-picture row: the caption at the left, the picture as a 75-point circle at the right.
class PersonHeadImageCell : public ui::TableViewCell {
public:
    using ui::TableViewCell::TableViewCell;
    std::string className() const override { return "PersonHeadImageCell"; }
    void layoutSubviews() override;
};

// The personal centre's nickname row: the caption and a right-aligned field of at most 10 characters.
class PersonNickNameCell : public ui::TableViewCell {
public:
    PersonNickNameCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "PersonNickNameCell"; }
    std::shared_ptr<ui::TextField> nickTextFiled;
    void layoutSubviews() override;
};

}  // namespace mulan
