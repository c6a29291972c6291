#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableView.h"

namespace mulan {

// A settings-style row: a left and a right label, and a deposit icon that setTextLabelFrame shows. The cell always
// spans the screen's width, whatever the table gives it.
class PersonInfoCell : public ui::TableViewCell {
public:
    // initWithStyle:reuseIdentifier:
    PersonInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "PersonInfoCell"; }

    std::shared_ptr<ui::ImageView> dePositImageView;
    std::shared_ptr<ui::Label> leftLabel;
    std::shared_ptr<ui::Label> rightLabel;

    // Keeps the given x, y and height; the width is the screen's.
    void setFrame(const ui::Rect& frame) override;
    // Shows the deposit icon and moves the left text right of it.
    void setTextLabelFrame();
};

}  // namespace mulan
